// Texts of DXF records as kernel texts: the target every kind the loader
// builds itself places into, the header values they fall back on, and the
// layout shared by single-line texts, attributes, multi-line texts,
// dimensions and leaders. A kernel text starts at its base point on its
// baseline; the DXF alignments are turned into that base point here, from
// the measured width of the laid-out strokes. Heights below the baseline
// and of lower-case letters follow the common reader's font measurements
// (a third and two thirds of the capital height).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/cadbridge/dxf_record.h"
#include "geometry/as_pt.h"

class Dxf_Builder;
class Dxf_Shape_Files;
class MB_Block;
class MB_Drawable;
class MB_Drawing;
class MB_Text;

// Sizes of a dimension style: of the text and of the arrow heads, each to
// be multiplied by the scale.
struct Dxf_Dim_Style {
  double text = 2.5;   // DIMTXT
  double arrow = 2.5;  // DIMASZ
  double scale = 1.0;  // DIMSCALE
  int decimals = 2;    // DIMDEC: of a measurement shown
  int line_color = 0;  // DIMCLRD: colour number of dimension and leader lines
  int extension_color = 0;  // DIMCLRE: colour number of extension lines
  int text_color = 0;       // DIMCLRT: colour number of dimension texts
  bool text_above = false;  // DIMTAD: the text stands above the dimension line, not on it
  // DIMTIH: a text between the extension lines stands level, not along the
  // dimension line (unless the file gives neither: see Dxf_Header::read).
  bool text_level = true;
  double gap = 0.625;  // DIMGAP: room about the text (a negative one asks for a box; its size counts)
  // DIMBLK, DIMLDRBLK: the handles (upper case) of the block records of the
  // arrow heads of dimension lines and of leaders; empty for the closed
  // filled one.
  std::string arrow_block;
  std::string leader_arrow_block;
  // DIMSAH: the ends take arrows of their own, DIMBLK1 and DIMBLK2 (the
  // handles of their block records, as above) in place of DIMBLK.
  bool separate_arrows = false;
  std::string end_arrow_blocks[2];
  // The handle of the arrow block of the first (0) or second (1) end.
  const std::string& arrow_block_at(int end) const { return separate_arrows ? end_arrow_blocks[end] : arrow_block; }
  // DIMEXO, DIMEXE: how far an extension line starts from the point it
  // comes from, and how far it runs on past the dimension line.
  double extension_offset = 0.625;
  double extension_beyond = 1.25;
  // DIMSE1, DIMSE2: the first and second extension lines are left out;
  // DIMSD1, DIMSD2: the halves of the dimension line towards the first and
  // second, with their arrows.
  bool no_extension[2] = {false, false};
  bool no_line[2] = {false, false};
  // DIMZIN, -1 where neither the header nor the style gives it (trailing
  // zeros are then left out); DIMDSEP; DIMPOST, "<>" standing for the
  // measurement (a text without it is a suffix).
  int zeros = -1;
  char separator = '.';
  std::string post;
};

// Drawing-wide values of the header that texts and dimensions fall back on,
// and the dimension styles of the tables.
struct Dxf_Header {
  double text_size = 2.5;                           // $TEXTSIZE
  Dxf_Dim_Style dim;                                // $DIMTXT, $DIMASZ, $DIMSCALE, $DIMDEC, $DIMGAP, $DIMCLR*
  std::map<std::string, Dxf_Dim_Style> dim_styles;  // by upper-case name
  // The names of the block records (BLOCK_RECORD) by upper-case handle, for
  // the records that name a block by its record's handle.
  std::map<std::string, std::string> block_names;
  // The name of the block whose record has the handle; empty for none.
  std::string block_name(const std::string& handle) const;
  // The names of the layers (LAYER) in the order of the table, which the
  // layer traits of proxy graphics index.
  std::vector<std::string> layer_names;
  // $DWGCODEPAGE: the code page of the big fonts the styles name when the
  // fonts do not tell their own; 0 when the header names none.
  unsigned code_page = 0;
  // $MEASUREMENT: the drawing's units are metric (the standard patterns
  // its hatches name without their lines are the metric ones).
  bool metric = false;
  // $ACADVER: the release the file was written for ("AC1024" for 2010);
  // empty when the header names none.
  std::string version;
  // Reads the variables from the HEADER section's record. A drawing that
  // leaves DIMTIH out takes the program's initial value: level texts in
  // imperial drawings, along the line in metric ones ($MEASUREMENT).
  void read(const Dxf_Record& header);
  // Adds the style of a DIMSTYLE record.
  void add_dim_style(const Dxf_Record& record);
  // The named style; the header's values for a name not known.
  const Dxf_Dim_Style& dim_style(const std::string& name) const;
  // The style a dimension or leader record names (group 3), with the
  // variables the record overrides (extended data "DSTYLE" of the
  // application ACAD, each variable named by its DIMSTYLE group code).
  Dxf_Dim_Style dim_style_of(const Dxf_Record& record) const;
};

// Where the entities of one record go: the block being defined or the
// drawing, with the layer and colour the record gives.
struct Dxf_Text_Look;

class Dxf_Target {
 public:
  Dxf_Target(MB_Drawing& drawing, Dxf_Builder& builder, const Dxf_Header& header)
      : drawing_(drawing), builder_(builder), header_(header) {}

  MB_Drawing& drawing() { return drawing_; }
  Dxf_Builder& builder() { return builder_; }
  const Dxf_Header& header() const { return header_; }
  MB_Block* block() const { return block_; }
  void block(MB_Block* b) { block_ = b; }
  // Appends the entity with the layer and colour of `from`; a colour of 0 or
  // more (0x00BBGGRR) replaces the record's, kLayerColor gives it its
  // layer's (a part of BYLAYER colour of an entity of its own colour).
  static constexpr int64_t kLayerColor = -2;
  void place(MB_Drawable* entity, const Dxf_Record& from, int64_t color = -1);
  // The groups of `from` that place reads, the first of each code. A record
  // that places many entities (a multiline's elements and joins, a
  // multileader's lines, a multi-line text's runs) places them from this,
  // so that each costs no walk over all its groups.
  static Dxf_Record placing(const Dxf_Record& from);
  // The insert whose attributes follow, or null, and the layer its record
  // names: an attribute on layer 0 draws on the insert's layer, one of
  // BYBLOCK colour or line type takes the insert's, as the block's objects
  // do, and it hides with the insert. An array's attributes are drawn in
  // each of its `cells` (where each lies from the first, as
  // Dxf_Builder::cells_for gives them).
  void attributes_of(const MB_Drawable* insert, const std::string& layer,
                     const std::vector<As_Vec>* cells = nullptr) {
    owner_ = insert;
    owner_layer_ = layer;
    owner_cells_ = insert ? cells : nullptr;
  }
  // Counts a record of `kind` that was left out, and why.
  void skip(const std::string& kind) { ++skipped_[kind]; }
  const std::map<std::string, size_t>& skipped() const { return skipped_; }
  // Counts a record drawn otherwise than its kind asks, and how.
  void note(const std::string& what) { ++noted_[what]; }
  const std::map<std::string, size_t>& noted() const { return noted_; }
  size_t placed() const { return placed_; }
  // The width dxf_text_width gives a text of the look, remembered: the same
  // words recur throughout a drawing.
  double width(const std::string& gbk, const Dxf_Text_Look& look);
  // The height of the lower-case letters of the style's font, of its
  // capital height: a TrueType face's own, else kDxfXHeight; remembered.
  double x_height(const std::string& style);
  // The name of a style like `style` drawing in another font: the font
  // file an MTEXT font switch names, found as a STYLE record's font is
  // found. Made in the drawing once per pair; `style` itself for no font.
  std::string font_style(const std::string& style, const std::string& font);
  // The columns after the first of a multi-line text set in columns, as
  // versions before 2018 write them: multi-line texts of their own, whose
  // handles the first names, each as wide as the first's columns (its own
  // reference width spans them all).
  void column_texts(const std::vector<std::string>& handles, double width);
  // The width of the column a text of this handle holds; 0 for a text no
  // other names as its column.
  double column_width(const std::string& handle) const;
  // The text styles of the file by handle (group 5 of a STYLE record), for
  // the records that name their style by handle; `fallback` for a handle
  // not known.
  void style_handle(const std::string& handle, const std::string& name) { style_handles_.emplace(handle, name); }
  std::string style_of_handle(const std::string& handle, const std::string& fallback) const {
    auto it = style_handles_.find(handle);
    return it != style_handles_.end() ? it->second : fallback;
  }
  // The shape files of the file's style table (dxf_shape.h).
  Dxf_Shape_Files& shape_files();

 private:
  MB_Drawing& drawing_;
  Dxf_Builder& builder_;
  const Dxf_Header& header_;
  MB_Block* block_ = nullptr;
  const MB_Drawable* owner_ = nullptr;
  std::string owner_layer_;
  const std::vector<As_Vec>* owner_cells_ = nullptr;
  // Attribute copies made for the cells of arrays, and how many may be.
  static constexpr size_t kMaxCellCopies = size_t(1) << 18;
  size_t cell_copies_ = 0;
  std::map<std::string, size_t> skipped_;
  std::map<std::string, size_t> noted_;
  size_t placed_ = 0;
  std::unordered_map<std::string, double> widths_;
  std::unordered_map<std::string, double> x_heights_;
  std::map<std::pair<std::string, std::string>, std::string> font_styles_;
  std::unordered_map<std::string, double> column_widths_;  // by handle in capitals
  std::map<std::string, std::string> style_handles_;
  std::shared_ptr<Dxf_Shape_Files> shape_files_;
};

// How a text stands against its anchor.
enum class Dxf_Halign { kLeft, kCenter, kRight };
enum class Dxf_Valign { kTop, kLowerMiddle, kUpperMiddle, kBaseline, kBottom };

constexpr double kDxfDescender = 1.0 / 3.0;  // below the baseline, of the height
constexpr double kDxfXHeight = 2.0 / 3.0;    // lower-case letters of shape fonts, of the height
constexpr double kDxfStrokeGap = 0.2;        // underline and overline off the text, of the height

// Whether a text's characters follow each other along a line or down a
// column: as its style says (single-line texts), or set so whatever the
// style (a multi-line text's drawing direction).
enum class Dxf_Text_Flow { kByStyle, kLines, kColumns };

struct Dxf_Text_Look {
  std::string style;
  double height = 2.5;
  double width = 1.0;    // width factor
  double oblique = 0.0;  // radians
  Dxf_Text_Flow flow = Dxf_Text_Flow::kByStyle;
};

// A text in the look's style and flow, at (0, 0) and angle 0.
std::unique_ptr<MB_Text> dxf_new_text(MB_Drawing& drawing, const std::string& gbk, const Dxf_Text_Look& look);
// How far the text's strokes reach from its base: to their right edge, or
// down to their foot for a vertical style; 0 for none.
double dxf_text_width(MB_Text& text);
// Whether the text's style sets its characters in a column, each below the
// one before.
bool dxf_vertical(const MB_Text& text);
// Puts the text's base at (x, y) of the frame at `origin` turned by `angle`;
// the text is left without a display, as loaded entities are.
void dxf_frame_text(MB_Text& text, const As_Pt& origin, double angle, double x, double y);
// The left end of a line of `width` against its anchor.
double dxf_line_start(Dxf_Halign h, double width);
// The anchor's height in a layout whose lines have baselines from
// `first_baseline` down to `last_baseline`, the first of capital height `cap`
// and lower-case letters `x_height` of that.
double dxf_anchor_y(Dxf_Valign v, double first_baseline, double cap, double last_baseline, double x_height);

// The bit of an attribute definition's flags (group 70) that makes it
// constant: its inserts carry no attribute for it.
constexpr int kDxfAttributeConstant = 2;

// The font file a TrueType family names, as the kernel's fonts know it: a
// family named in Chinese (or another script) is a CJK face.
std::string dxf_family_font(const std::string& family);

// TEXT, ATTRIB and ATTDEF records (an attribute definition shows its tag,
// or in a block, when constant, its value); invisible attributes are
// counted as skipped.
void dxf_add_text(const Dxf_Record& record, Dxf_Target& target);
// A text style of the drawing made for each STYLE record, its fonts mapped
// to what is installed as the kernel maps them. A TrueType style may name
// its face by family alone, in its program's data (1001 "ACAD", then 1000).
void dxf_add_style(const Dxf_Record& record, Dxf_Target& target);
// The style a text of a style the file lacks draws in (any case), when the
// file has it.
constexpr char kDxfStandardStyle[] = "Standard";
// The font of a style that names none.
constexpr char kDxfDefaultFont[] = "txt.shx";
