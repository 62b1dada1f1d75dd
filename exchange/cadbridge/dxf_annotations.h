// The kinds the loader builds from the records themselves, after dxflib has
// made the layers, blocks and geometry: text styles, single-line and
// multi-line texts, attributes, dimensions and leaders. Each record goes
// where it stands (the block being defined, or model space; paper space is
// skipped as the builder skips it), with its own layer and colour.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_text.h"

class Dxf_Builder;
class MB_Block;
class MB_Drawing;

// An arrow head with its tip at `tip`, pointing away from `from`: the
// block `block` (drawn for a unit arrow pointing along x at its base point)
// inserted at the tip, scaled by `size`; where no block of the name is
// defined (or none is named), a filled one. A colour of 0 or more
// (0x00BBGGRR) replaces the record's.
void dxf_add_arrow(const As_Pt& tip, const As_Pt& from, double size, const Dxf_Record& record, Dxf_Target& target,
                   int64_t color = -1, const std::string& block = std::string());
// DIMENSION: its geometry block inserted; without one (or naming a missing
// or empty block) its definition points and text drawn plainly.
void dxf_add_dimension(const Dxf_Record& record, Dxf_Target& target);
// ACAD_TABLE: its anonymous geometry block inserted as a block reference
// (groups 2, 10, 41 to 43 and 50); a table naming a missing or empty block
// is skipped and counted.
void dxf_add_table(const Dxf_Record& record, Dxf_Target& target);
// LEADER: the line (or a spline through its vertices) with its arrow head;
// its text is an MTEXT record of its own.
void dxf_add_leader(const Dxf_Record& record, Dxf_Target& target);
// MESH: the outline of each face, projected onto the drawing's plane.
void dxf_add_mesh(const Dxf_Record& record, Dxf_Target& target);
// MULTILEADER: each leader line with its arrow head and landing, and the
// text content.
void dxf_add_mleader(const Dxf_Record& record, Dxf_Target& target);
// MPOLYGON: its fill as a hatch's, and its boundary.
void dxf_add_mpolygon(const Dxf_Record& record, Dxf_Target& target);
// HELIX: the spline it carries, seen from above.
void dxf_add_helix(const Dxf_Record& record, Dxf_Target& target);
// TOLERANCE: the feature control frame its string describes, its boxes
// with their text and symbols.
void dxf_add_tolerance(const Dxf_Record& record, Dxf_Target& target);
// A record of a kind no pass draws (a custom entity's proxy, an object of
// a program whose class the reader lacks) drawn from the proxy graphics it
// carries, as a reader without the class shows it. False, nothing placed,
// for a record that carries none or none a reader can draw.
bool dxf_add_proxy_graphics(const Dxf_Record& record, Dxf_Target& target);
// The most entities one record's proxy graphics make; the commands past
// them are left out and counted.
constexpr size_t kDxfMaxProxyEntities = size_t(1) << 16;

// WIPEOUT: a mask solid over its boundary, covering what lies beneath it
// with the background colour; its outline (a run of segments, the first
// vertex repeated) into `frame`. False for a record without a boundary.
bool dxf_add_wipeout(const Dxf_Record& record, Dxf_Target& target, std::vector<As_Pt>& frame);
// Moves the entity last placed into the target's block (or model space) to
// just after `under`, to its head for null.
void dxf_draw_after(Dxf_Target& target, MB_Drawable* under);

// The multiline styles of a file (objects after the entities), by handle
// and by upper-case name: the flags and each element's colour.
struct Dxf_Mline_Style {
  int flags = 0;
  int fill_color = kDxfByLayer;  // ACI
  std::vector<int> colors;       // ACI, per element
};
class Dxf_Mline_Styles {
 public:
  void add(const Dxf_Record& style);
  // The style a multiline names by handle (340), else by name (2).
  const Dxf_Mline_Style* find(const Dxf_Record& mline) const;

 private:
  std::map<std::string, Dxf_Mline_Style> by_handle_, by_name_;
};
// A multiline: a polyline per element of its style, through the points the
// record gives each element, with the style's fill, caps and mitres.
void dxf_add_mline(const Dxf_Record& record, Dxf_Target& target, const Dxf_Mline_Styles& styles);

class Dxf_Annotations {
 public:
  Dxf_Annotations(MB_Drawing& drawing, Dxf_Builder& builder);

  // Reads every record of the guarded text.
  void read(const std::string& guarded_text);

  // Records made into entities, by kind, and the entities made.
  const std::map<std::string, size_t>& converted() const { return converted_; }
  size_t entity_count() const { return target_.placed(); }
  // Records (or parts of them) left out, by kind and reason.
  const std::map<std::string, size_t>& skipped() const { return target_.skipped(); }
  // Records drawn in a simpler form, by how.
  const std::map<std::string, size_t>& noted() const { return target_.noted(); }

 private:
  void record(const Dxf_Record& r);
  // Whether the record lies in paper space and is left out for it.
  bool left_out_as_paper(const Dxf_Record& r) {
    return target_.builder().leaves_out(r.integer(kDxfPaperSpaceCode, 0) == 1, target_.block() != nullptr);
  }
  // Read on the first multiline, from the whole text.
  const Dxf_Mline_Styles& mline_styles();

  MB_Drawing& drawing_;
  Dxf_Header header_;
  Dxf_Target target_;
  std::string section_;
  const std::string* text_ = nullptr;
  std::unique_ptr<Dxf_Mline_Styles> mline_styles_;
  bool discarding_ = false;
  std::map<std::string, size_t> converted_;
  // Blocks whose definition was read: a later one of the name is left out.
  std::set<const MB_Block*> defined_;
  // The outlines of the wipeouts and images, drawn after everything when the
  // drawing's wipeout or raster settings (objects after the entities) ask
  // for them: wipeout frames only when asked, image frames unless told not.
  struct Frame {
    Dxf_Record record;
    MB_Block* block;
    std::vector<As_Pt> points;
    bool image;
  };
  std::vector<Frame> frames_;
  bool show_wipeout_frames_ = false;
  bool show_image_frames_ = true;
  // Draw order (SORTENTSTABLE records): the sort handle of each entity
  // that has one, by its own handle; the lists (the model space, blocks)
  // that have a table; and the handle of the record each object of the
  // model space or a block was placed for by this pass, and of each record
  // of the geometry pass.
  bool ordered_ = false;  // the file holds a draw order table
  std::unordered_map<uint64_t, uint64_t> sort_handles_;
  std::vector<MB_Object_List*> sorted_lists_;
  std::unordered_map<const MB_Object*, uint64_t> handle_of_;
  std::unordered_map<uint64_t, uint64_t> handle_of_record_;  // by the key of a record the geometry pass placed
  void read_sort_table(const Dxf_Record& r);
  // Gives the objects of `list` after `tail` (all, for null) the handle.
  void mark_after(const MB_Object_List& list, const MB_Object* tail, uint64_t handle);
  void sort_by_table(MB_Object_List& list);
  // Where a wipeout goes among what the geometry pass placed: after the
  // entity of the last record before it that placed one; at the head of its
  // block or model space when no record before it did.
  MB_Drawable* under_ = nullptr;
  // The records of the kinds the geometry pass makes, counted as it counts
  // them.
  Dxf_Record_Counter records_;
};
