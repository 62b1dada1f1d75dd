// Single-line texts, attributes and text styles of DXF records, and the
// layout the other text-bearing kinds share.
#include "exchange/cadbridge/dxf_text.h"

#include <dxflib/dl_attributes.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "database/entities/mb_line.h"
#include "database/entities/mb_text.h"
#include "database/entities/mb_text_style.h"
#include "database/fonts/mb_font_library.h"
#include "database/mb_drawing.h"
#include "database/mb_names.h"
#include "database/mb_resource.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_encoding.h"
#include "exchange/cadbridge/dxf_guard.h"
#include "exchange/cadbridge/dxf_mtext.h"
#include "exchange/cadbridge/dxf_ocs.h"
#include "exchange/cadbridge/dxf_shape.h"
#include "geometry/as_rect.h"
#include "geometry/as_tran.h"
#include "qm_file.h"

namespace {

// Bits of the attribute flags (group 70) and of the text generation flags
// (group 71).
constexpr int kAttributeInvisible = 1;
// The kinds of attribute (group 71 of the attribute's own subclass): a
// multi-line attribute or multi-line constant definition has either bit.
constexpr int kSingleLineAttribute = 1;
constexpr int kMultiLineAttribute = 2 | 4;
constexpr std::string_view kAttributeSubclass = "AcDbAttribute";
constexpr int kBackwards = 2;
constexpr int kUpsideDown = 4;
constexpr int kMaxDecimals = 8;
constexpr size_t kMaxRememberedWidths = 1 << 16;
// Bits of a STYLE record's flags: an entry for a shape file, not a style;
// a style whose characters stand in a column.
constexpr int kShapeFileEntry = 1;
constexpr int kVerticalStyle = 4;
// Horizontal justification codes of TEXT (group 72).
enum Text_Halign { kHLeft = 0, kHCenter = 1, kHRight = 2, kHAligned = 3, kHMiddle = 4, kHFit = 5 };
// Vertical justification codes (group 73; 74 for attributes).
enum Text_Valign { kVBaseline = 0, kVBottom = 1, kVMiddle = 2, kVTop = 3 };

As_Pt point_of(const Dxf_Record& r, int x_code, const As_Pt& fallback) {
  if (!r.has(x_code)) return fallback;
  return As_Pt(r.real(x_code, 0.0), r.real(x_code + 10, 0.0), r.real(x_code + 20, 0.0));
}

// A font file name of a STYLE record as the kernel's font cache knows it:
// a bare name is a shape font.
std::string font_file(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
  if (name.empty() || name.find('.') != std::string::npos) return name;
  return name + ".shx";
}

// The installed TrueType face that draws a style whose shape font the
// kernel's fonts folder lacks: a sans-serif face of about the cap height and
// width of the usual Latin shape fonts (txt, simplex, romans, gbenor), where
// the kernel's own shape font, made for kanji, draws Latin small and narrow.
// It is the face GDI gives a Latin face it lacks (CreateFontA).
constexpr char kLatinStandIn[] = "DejaVuSans.ttf";

bool is_shape_font(const std::string& file) {
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == "shx" || ext == "shp";
}

bool in_fonts_folder(const std::string& file) {
  return qm_is_regular_file(qm_map_path(g_system_resource.font_path(file.c_str()).c_str()).c_str());
}

// Whether a font file is a TrueType (or OpenType) font's.
bool names_truetype(const std::string& file) {
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = file.substr(dot + 1);
  return mb_same_name(ext.c_str(), "ttf") || mb_same_name(ext.c_str(), "ttc") || mb_same_name(ext.c_str(), "otf");
}

// Whether a TrueType font the file names is neither installed nor in the
// fonts folder: the kernel's own fallback face draws it.
bool missing_truetype(const std::string& file) {
  char installed[MAX_PATH];
  return names_truetype(file) && QmGdiFindFontFile(file.c_str(), installed, sizeof installed) == 0 &&
         !in_fonts_folder(file);
}

// The main font of a style of the file (a font file name): the shape font it
// names when the fonts folder has it, or when the folder has the big font it
// names (a big font draws only beside a shape font); else the installed
// Latin stand-in; else the name, which the kernel's own fallback draws.
std::string style_font(const std::string& font, const std::string& big) {
  if (!is_shape_font(font) || in_fonts_folder(font) || (!big.empty() && in_fonts_folder(big))) return font;
  char installed[MAX_PATH];
  return QmGdiFindFontFile(kLatinStandIn, installed, sizeof installed) > 0 ? kLatinStandIn : font;
}

// The kernel's CJK TrueType font, which draws CJK faces it cannot name.
constexpr char kCjkFontFile[] = "simsun.ttf";

// The family a STYLE record's program data names: the first string after
// its "ACAD" application name, without the spaces about it; empty without
// one.
std::string acad_family(const Dxf_Record& r) {
  bool acad = false;
  for (const Dxf_Group& g : r.groups) {
    if (g.code == kXdataApplication) acad = g.value == std::string_view(kXdataAcad);
    if (acad && g.code == kXdataString) {
      const size_t first = g.value.find_first_not_of(" \t"), last = g.value.find_last_not_of(" \t");
      return first == std::string::npos ? std::string() : std::string(g.value.substr(first, last - first + 1));
    }
  }
  return std::string();
}

// Whether a font name without an extension is a shape font's: one in the
// fonts folder, or one of the standard Latin shape fonts.
bool names_shape_font(const std::string& name) {
  static const char* const kStandard[] = {"txt",     "monotxt", "simplex", "complex", "italic", "romans", "romand",
                                          "romanc",  "romant",  "isocp",   "isoct",   "gdt",    "gothice", "scripts"};
  if (name.find('.') != std::string::npos) return false;
  for (const char* s : kStandard) {
    if (mb_same_name(name.c_str(), s)) return true;
  }
  return in_fonts_folder(name + ".shx");
}

std::string upper_case(std::string s) {
  for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

// An angle of degrees in (-180, 180], as radians.
double normalised_radians(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a > 180.0) a -= 360.0;
  if (a <= -180.0) a += 360.0;
  return a * kDxfDegree;
}

// A run of a single-line text drawn with a line over or under it, by byte
// offsets of the text as drawn.
struct Stroke_Run {
  size_t from, to;
  bool over;
};

// The shape number of the first of the standard fonts' symbols.
constexpr int kFirstFontSymbol = 127;

// The printable character a "%%nnn" code of this number stands for, as the
// kernel's text takes it; empty for a control character or a number past
// one byte. Numbers 127 to 129 are the degree, plus-minus and diameter
// signs of the standard shape fonts, as old drawings write them.
std::string numbered_character(int n) {
  static const char* const kFontSymbols[] = {"%%d", "%%p", "%%c"};
  if (n >= kFirstFontSymbol && n < kFirstFontSymbol + int(std::size(kFontSymbols)))
    return kFontSymbols[n - kFirstFontSymbol];
  if (n >= ' ' && n < 0x7F) return std::string(1, char(n));
  if (n < 0xA0 || n > 0xFF) return std::string();
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\U+%04X", unsigned(n));
  return escape;
}

// A single-line text as the kernel draws it: "%%u" and "%%o" switch the
// underline and overline on and off (taken out, each run kept), "%%nnn"
// becomes character nnn; the kernel's own codes ("%%%", "%%c", "%%d",
// "%%p") stay. "^ " is a caret; the other caret codes name control
// characters, which one line does not draw.
std::string single_line(const std::string& s, std::vector<Stroke_Run>& runs) {
  std::string out;
  size_t open[2] = {std::string::npos, std::string::npos};  // under, over
  auto toggle = [&](bool over) {
    size_t& from = open[over];
    if (from == std::string::npos) {
      from = out.size();
    } else {
      if (out.size() > from) runs.push_back(Stroke_Run{from, out.size(), over});
      from = std::string::npos;
    }
  };
  auto digit = [&s](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c >= 0x81 && i + 1 < s.size() ? 2 : 1;  // a double-byte character whole
    const int caret = c == kDxfCaret && i + 1 < s.size() ? dxf_caret_code(s[i + 1]) : kDxfNotCaretCode;
    if (caret != kDxfNotCaretCode) {
      if (caret == kDxfCaret) out += kDxfCaret;
      i += 2;
      continue;
    }
    if (c != '%' || i + 2 >= s.size() || s[i + 1] != '%') {
      out.append(s, i, n);
      i += n;
      continue;
    }
    const char k = s[i + 2];
    if (k == 'u' || k == 'U' || k == 'o' || k == 'O') {
      toggle(k == 'o' || k == 'O');
    } else if (digit(i + 2) && digit(i + 3) && digit(i + 4)) {
      out += numbered_character(std::atoi(s.substr(i + 2, 3).c_str()));
      i += 2;
    } else {
      out.append(s, i, 3);
    }
    i += 3;
  }
  for (bool over : {false, true}) {
    if (open[over] != std::string::npos) toggle(over);
  }
  return out;
}

}  // namespace

void Dxf_Header::read(const Dxf_Record& header) {
  const std::string_view* name = nullptr;
  bool level_given = false;
  for (const Dxf_Group& g : header.groups) {
    if (g.code == 9) {
      name = &g.value;
      continue;
    }
    if (name && *name == "$DIMDEC" && g.code == 70) dim.decimals = std::clamp(dxf_integer(g.value), 0, kMaxDecimals);
    if (name && *name == "$DIMCLRD" && g.code == 70) dim.line_color = dxf_integer(g.value);
    if (name && *name == "$DIMCLRE" && g.code == 70) dim.extension_color = dxf_integer(g.value);
    if (name && *name == "$DIMCLRT" && g.code == 70) dim.text_color = dxf_integer(g.value);
    if (name && *name == "$DIMTAD" && g.code == 70) dim.text_above = dxf_integer(g.value) != 0;
    if (name && *name == "$DIMPOST" && g.code == 1) dim.post = std::string(g.value);
    if (name && g.code == 70) {
      if (*name == "$DIMZIN") dim.zeros = dxf_integer(g.value);
      if (*name == "$DIMDSEP" && dxf_integer(g.value) > ' ' && dxf_integer(g.value) < 127)
        dim.separator = char(dxf_integer(g.value));
      if (*name == "$DIMSE1") dim.no_extension[0] = dxf_integer(g.value) != 0;
      if (*name == "$DIMSE2") dim.no_extension[1] = dxf_integer(g.value) != 0;
      if (*name == "$DIMSD1") dim.no_line[0] = dxf_integer(g.value) != 0;
      if (*name == "$DIMSD2") dim.no_line[1] = dxf_integer(g.value) != 0;
      if (*name == "$DIMSAH") dim.separate_arrows = dxf_integer(g.value) != 0;
    }
    if (name && *name == "$DIMTIH" && g.code == 70) {
      dim.text_level = dxf_integer(g.value) != 0;
      level_given = true;
    }
    if (name && *name == "$DWGCODEPAGE" && g.code == 3) code_page = Dxf_Text_Codec::code_page_number(g.value);
    if (name && *name == "$ACADVER" && g.code == 1) version = std::string(g.value);
    if (name && *name == "$MEASUREMENT" && g.code == 70) metric = dxf_integer(g.value) == kDxfMetric;
    if (!name || g.code != 40) continue;
    const double v = dxf_real(g.value);
    if (*name == "$DIMGAP") dim.gap = std::fabs(v);
    if (*name == "$DIMEXO" && std::isfinite(v)) dim.extension_offset = v;
    if (*name == "$DIMEXE" && std::isfinite(v)) dim.extension_beyond = v;
    if (v <= 0.0) continue;
    if (*name == "$TEXTSIZE") text_size = v;
    if (*name == "$DIMTXT") dim.text = v;
    if (*name == "$DIMASZ") dim.arrow = v;
    if (*name == "$DIMSCALE") dim.scale = v;
  }
  if (!level_given) dim.text_level = !metric;
}

namespace {

// Sets the variable of a dimension style of the DIMSTYLE group code, if
// drawing takes it; sizes of 0 or less leave theirs.
void set_dim_variable(Dxf_Dim_Style& s, int code, std::string_view value) {
  switch (code) {
    case kDimTextHeightCode:
    case kDimArrowSizeCode:
    case kDimScaleCode: {
      const double v = dxf_real(value);
      if (!(v > 0.0)) return;
      (code == kDimTextHeightCode ? s.text : code == kDimArrowSizeCode ? s.arrow : s.scale) = v;
      return;
    }
    case kDimGapCode: s.gap = std::fabs(dxf_real(value)); return;
    case kDimExtensionOffsetCode:
    case kDimExtensionBeyondCode: {
      const double v = dxf_real(value);
      if (std::isfinite(v)) (code == kDimExtensionOffsetCode ? s.extension_offset : s.extension_beyond) = v;
      return;
    }
    case kDimSeparateArrowsCode: s.separate_arrows = dxf_integer(value) != 0; return;
    case kDimArrow1BlockCode:
    case kDimArrow2BlockCode:
      s.end_arrow_blocks[code == kDimArrow2BlockCode] = dxf_upper(std::string(value));
      return;
    case kDimDecimalsCode: s.decimals = std::clamp(dxf_integer(value), 0, kMaxDecimals); return;
    case kDimLineColorCode: s.line_color = dxf_integer(value); return;
    case kDimExtensionColorCode: s.extension_color = dxf_integer(value); return;
    case kDimTextColorCode: s.text_color = dxf_integer(value); return;
    case kDimTextAboveCode: s.text_above = dxf_integer(value) != 0; return;
    case kDimTextInsideLevelCode: s.text_level = dxf_integer(value) != 0; return;
    case kDimArrowBlockCode: s.arrow_block = dxf_upper(std::string(value)); return;
    case kDimLeaderArrowCode: s.leader_arrow_block = dxf_upper(std::string(value)); return;
    case kDimNoExtension1Code:
    case kDimNoExtension2Code: s.no_extension[code == kDimNoExtension2Code] = dxf_integer(value) != 0; return;
    case kDimNoLine1Code:
    case kDimNoLine2Code: s.no_line[code == kDimNoLine2Code] = dxf_integer(value) != 0; return;
    case kDimZerosCode: s.zeros = dxf_integer(value); return;
    case kDimSeparatorCode:
      if (dxf_integer(value) > ' ' && dxf_integer(value) < 127) s.separator = char(dxf_integer(value));
      return;
    case kDimPostCode: s.post = std::string(value); return;
    default: return;
  }
}

}  // namespace

void Dxf_Header::add_dim_style(const Dxf_Record& r) {
  const std::string name = upper_case(r.text(2));
  if (name.empty() || dim_styles.count(name)) return;
  // Each value as the header gives it unless the style sets its own.
  Dxf_Dim_Style s = dim;
  for (const Dxf_Group& g : r.groups) set_dim_variable(s, g.code, g.value);
  dim_styles.emplace(name, s);
}

Dxf_Dim_Style Dxf_Header::dim_style_of(const Dxf_Record& r) const {
  Dxf_Dim_Style s = dim_style(r.text(3));
  // Pairs of a 1070 group naming the variable by its DIMSTYLE group code and
  // a group of its value, between "{" and "}" after "DSTYLE".
  const std::vector<Dxf_Group>& g = r.groups;
  bool in_style = false;
  for (size_t k = 0; k < g.size(); ++k) {
    if (g[k].code == kXdataString && g[k].value == "DSTYLE") in_style = true;
    if (!in_style) continue;
    if (g[k].code == kXdataControl && g[k].value == "}") break;
    if (g[k].code == kXdataInteger && k + 1 < g.size()) {
      set_dim_variable(s, dxf_integer(g[k].value), g[k + 1].value);
      ++k;  // the value, read with its name
    }
  }
  return s;
}

std::string Dxf_Header::block_name(const std::string& handle) const {
  auto it = block_names.find(dxf_upper(handle));
  return it != block_names.end() ? it->second : std::string();
}

const Dxf_Dim_Style& Dxf_Header::dim_style(const std::string& name) const {
  auto it = dim_styles.find(upper_case(name));
  return it != dim_styles.end() ? it->second : dim;
}

namespace {

// The groups place reads: the layer, colours, line weight and line type, and
// the insertion point and extrusion that lay a text in its plane.
constexpr int kPlacingCodes[] = {6, 8, 10, 20, 30, 62, 210, 220, 230, 370, 420};

}  // namespace

Dxf_Record Dxf_Target::placing(const Dxf_Record& from) {
  Dxf_Record out{from.type, {}};
  for (int code : kPlacingCodes) {
    if (const std::string_view* v = from.find(code)) out.groups.push_back(Dxf_Group{code, *v});
  }
  return out;
}

void Dxf_Target::place(MB_Drawable* entity, const Dxf_Record& from, int64_t color) {
  // Texts lie in the plane of their extrusion: a single-line text's points
  // are the plane's; a multi-line text's insertion point is the world's and
  // its lines are laid out in the plane about it.
  const bool single = from.type == "TEXT" || from.type == "ATTRIB" || from.type == "ATTDEF";
  if (single || from.type == "MTEXT") {
    const Dxf_Ocs ocs = Dxf_Ocs::of(from);
    if (!ocs.world() && single) entity = ocs.place(entity);
    if (!ocs.world() && !single)
      entity = ocs.place_about(entity, As_Pt(from.real(10, 0.0), from.real(20, 0.0), from.real(30, 0.0)));
  }
  const bool attribute = owner_ && !block_ && from.type == "ATTRIB";
  std::string layer = from.text(8, "0");
  if (attribute && layer == "0") layer = owner_layer_;
  const bool by_layer = color == kLayerColor;
  const DL_Attributes attributes(layer, by_layer ? kDxfByLayer : from.integer(62, kDxfByLayer),
                                 by_layer ? -1 : from.integer(420, -1), from.integer(370, -1), from.text(6, "BYLAYER"));
  const auto put = [&](MB_Drawable* e) {
    builder_.place_in(e, attributes, block_);
    if (attribute) {
      // Inside a block the objects' inheritance resolves these with the block.
      const MB_General& given = owner_->general();
      MB_General& g = e->general();
      if (from.integer(420, -1) < 0 && from.integer(62, kDxfByLayer) == kDxfByBlock) {
        g.color(given.color());
        g.display_color(given.color());
      }
      if (dxf_upper(from.text(6, "BYLAYER")) == "BYBLOCK") g.line_type(given.line_type());
      // They belong to the insert: hidden with it.
      if (owner_->flag() == 0) e->flag(0);
    }
    if (color >= 0) {
      e->general().color(int32_t(color));
      e->general().display_color(int32_t(color));
    }
    ++placed_;
  };
  put(entity);
  // The file places an array's attributes for its first cell. Their copies
  // are bounded as the arrays' cells are: past that, the first cell only.
  if (owner_ && owner_cells_ && from.type == "ATTRIB") {
    if (cell_copies_ + owner_cells_->size() > kMaxCellCopies) {
      note("array attributes drawn in the first cell only");
      return;
    }
    cell_copies_ += owner_cells_->size();
    for (size_t k = 1; k < owner_cells_->size(); ++k) {
      MB_Object* made = nullptr;
      if (!entity->copy_to(made) || !made || !made->is_drawable()) {
        delete made;
        continue;
      }
      MB_Drawable* cell = static_cast<MB_Drawable*>(made);
      cell->translate(translate_transf((*owner_cells_)[k]));
      put(cell);
    }
  }
}

double Dxf_Target::width(const std::string& gbk, const Dxf_Text_Look& look) {
  std::string key = look.style;
  key += '\0';
  key += gbk;
  for (double v : {look.height, look.width, look.oblique}) key.append(reinterpret_cast<const char*>(&v), sizeof v);
  key += char('0' + static_cast<int>(look.flow));
  auto it = widths_.find(key);
  if (it != widths_.end()) return it->second;
  // Bounded: a drawing of ever new words starts the memory afresh.
  if (widths_.size() >= kMaxRememberedWidths) widths_.clear();
  std::unique_ptr<MB_Text> text = dxf_new_text(drawing_, gbk, look);
  const double w = dxf_text_width(*text);
  widths_.emplace(std::move(key), w);
  return w;
}

void Dxf_Target::column_texts(const std::vector<std::string>& handles, double width) {
  if (!(width > 0.0) || !std::isfinite(width)) return;
  for (const std::string& h : handles) {
    if (column_widths_.size() >= kMaxRememberedWidths) return;
    column_widths_[dxf_upper(h)] = width;
  }
}

double Dxf_Target::column_width(const std::string& handle) const {
  auto it = column_widths_.find(dxf_upper(handle));
  return it == column_widths_.end() ? 0.0 : it->second;
}

double Dxf_Target::x_height(const std::string& style) {
  auto it = x_heights_.find(style);
  if (it != x_heights_.end()) return it->second;
  if (x_heights_.size() >= kMaxRememberedWidths) x_heights_.clear();
  Dxf_Text_Look look;
  look.style = style;
  look.height = 1.0;
  std::unique_ptr<MB_Text> x = dxf_new_text(drawing_, "x", look);
  double ratio = kDxfXHeight;
  const MB_Font_Library* font = x->text_style().font_lib();
  if (font && font->is_ttf_font()) {
    x->build_draw();
    const double top = x->rect().lt().y() - x->base_pos().y();
    if (x->draw_node() && top > 0.0 && top <= 1.0) ratio = top;
  }
  x_heights_.emplace(style, ratio);
  return ratio;
}

std::unique_ptr<MB_Text> dxf_new_text(MB_Drawing& drawing, const std::string& gbk, const Dxf_Text_Look& look) {
  auto text = std::make_unique<MB_Text>(As_Pt(0.0, 0.0, 0.0), MB_String(gbk.c_str()));
  // A style the file lacks: its STANDARD, as DXF readers take it; a file
  // without a style table has the STANDARD every DXF reader assumes, of the
  // default shape font.
  if (!text->init_text_style(drawing, look.style.c_str())) {
    if (!drawing.find_text_style(kDxfStandardStyle)) {
      drawing.text_style_list().add_tail(new MB_Text_Style(kDxfStandardStyle, style_font(kDxfDefaultFont, "").c_str(),
                                                           nullptr, 0.0, 1.0, 0.0, 0.0, 0, 0));
    }
    text->init_text_style(drawing, kDxfStandardStyle);
  }
  MB_Text_Style& s = text->text_style();
  s.height(look.height);
  s.width_scale(look.width);
  s.oblique_angle(look.oblique);
  s.angle(0.0);
  if (look.flow == Dxf_Text_Flow::kLines) s.font_style(s.font_style() & ~MB_Text_Style::kVertical);
  if (look.flow == Dxf_Text_Flow::kColumns) s.font_style(s.font_style() | MB_Text_Style::kVertical);
  return text;
}

double dxf_text_width(MB_Text& text) {
  As_Rect extent;
  if (!text.stroke_extent(extent)) return 0.0;
  const As_Pt& base = text.base_pos();
  const double along = dxf_vertical(text) ? base.y() - extent.rb().y() : extent.rb().x() - base.x();
  return std::max(0.0, along);
}

bool dxf_vertical(const MB_Text& text) {
  return (text.text_style().font_style() & MB_Text_Style::kVertical) != 0;
}

void dxf_frame_text(MB_Text& text, const As_Pt& origin, double angle, double x, double y) {
  const double c = std::cos(angle), s = std::sin(angle);
  text.base_pos(As_Pt(origin.x() + x * c - y * s, origin.y() + x * s + y * c, origin.z()));
  text.text_style().angle(angle);
  // Loaded entities have no display until the caller builds it; the one
  // made for measuring stood elsewhere.
  text.draw_node(nullptr);
  text.edit_rect() = As_Rect(text.base_pos(), text.base_pos());
}

double dxf_line_start(Dxf_Halign h, double width) {
  switch (h) {
    case Dxf_Halign::kCenter:
      return -width / 2;
    case Dxf_Halign::kRight:
      return -width;
    default:
      return 0.0;
  }
}

double dxf_anchor_y(Dxf_Valign v, double first_baseline, double cap, double last_baseline, double x_height) {
  switch (v) {
    case Dxf_Valign::kTop:
      return first_baseline + cap;
    case Dxf_Valign::kLowerMiddle:
      return (first_baseline + cap * x_height + last_baseline) / 2;
    case Dxf_Valign::kUpperMiddle:
      return (first_baseline + cap + last_baseline) / 2;
    case Dxf_Valign::kBottom:
      return last_baseline - cap * kDxfDescender;
    default:
      return last_baseline;
  }
}

namespace {

// A text of a vertical style is a column hanging from its base, centred
// across it, `length` long. Left puts the column's top at the anchor,
// centre and middle its middle, right its foot; an aligned or fitted text
// stands midway between its points (the anchor), along the line through
// them, at its own size. The vertical justification has no say: the
// column has no baseline.
void add_column(std::unique_ptr<MB_Text> text, const Dxf_Record& r, const As_Pt& anchor, int h, double length,
                double angle, Dxf_Target& target) {
  const double top = h == kHLeft ? 0.0 : h == kHRight ? length : length / 2;  // above the anchor
  dxf_frame_text(*text, anchor, angle, 0.0, top);
  target.place(text.release(), r);
}

}  // namespace

void dxf_add_text(const Dxf_Record& record, Dxf_Target& target) {
  // The multi-line text newer attributes embed reuses the codes of the
  // attribute's own alignment point and sizes.
  Dxf_Record r, embedded;
  record.split_embedded(r, embedded);
  const bool attribute = r.type == "ATTRIB" || r.type == "ATTDEF";
  // A definition standing alone shows its tag, hidden or not; in a block it
  // is the template of its inserts' attributes, except a constant one, which
  // has no attribute and draws its value with the block.
  const bool tag = r.type == "ATTDEF" && !(target.block() && (r.integer(70, 0) & kDxfAttributeConstant));
  if (attribute && !tag && (r.integer(70, 0) & kAttributeInvisible)) {
    target.skip("invisible " + r.type);
    return;
  }
  // An attribute's own subclass reuses group 71 for its kind: a multi-line
  // one draws the text its embedded object holds.
  const auto subclass = std::find_if(r.groups.begin(), r.groups.end(), [](const Dxf_Group& g) {
    return g.code == kDxfSubclassMarker && g.value.substr(0, kAttributeSubclass.size()) == kAttributeSubclass;
  });
  // The first group 71 in [from, to), as a number.
  auto integer_71 = [](std::vector<Dxf_Group>::const_iterator from, std::vector<Dxf_Group>::const_iterator to,
                       int fallback) {
    const auto g = std::find_if(from, to, [](const Dxf_Group& x) { return x.code == 71; });
    return g == to ? fallback : dxf_integer(g->value);
  };
  const int kind = integer_71(subclass, r.groups.end(), kSingleLineAttribute);
  if (!tag && (kind & kMultiLineAttribute) && !dxf_mtext_string(embedded).empty()) {
    Dxf_Mtext_Frame frame = dxf_mtext_frame(embedded, Dxf_Record(), target);
    if (!embedded.has(7)) frame.style = r.text(7, "Standard");
    if (!embedded.has(40)) frame.height = r.real(40, 0.0);
    dxf_place_mtext(dxf_mtext_string(embedded), frame, r, target);
    return;
  }
  std::vector<Stroke_Run> runs;
  const std::string string = single_line(tag ? r.text(2) : r.text(1), runs);
  if (string.empty()) return;
  Dxf_Text_Look look;
  look.style = r.text(7, "Standard");
  look.height = r.real(40, 0.0) > 0.0 ? r.real(40, 0.0) : target.header().text_size;
  // Measured upright: a slant widens the strokes, not the text.
  std::unique_ptr<MB_Text> text = dxf_new_text(target.drawing(), string, look);
  text->text_style().oblique_angle(normalised_radians(r.real(51, 0.0)));

  const As_Pt p1 = point_of(r, 10, As_Pt(0.0, 0.0, 0.0));
  const As_Pt p2 = point_of(r, 11, p1);
  const int h = r.integer(72, kHLeft);
  const int v = r.integer(attribute ? 74 : 73, kVBaseline);
  double width = r.real(41, 1.0) > 0.0 ? r.real(41, 1.0) : 1.0;
  double height = look.height;
  double angle = r.real(50, 0.0) * kDxfDegree;
  As_Pt origin = h == kHLeft && v == kVBaseline ? p1 : p2;
  Dxf_Halign halign = h == kHRight ? Dxf_Halign::kRight : h == kHLeft ? Dxf_Halign::kLeft : Dxf_Halign::kCenter;
  Dxf_Valign valign = v == kVTop      ? Dxf_Valign::kTop
                      : v == kVMiddle ? Dxf_Valign::kUpperMiddle
                      : v == kVBottom ? Dxf_Valign::kBottom
                                      : Dxf_Valign::kBaseline;
  if (h == kHMiddle) valign = Dxf_Valign::kLowerMiddle;
  // Only a text not at its left end needs its width measured.
  const double natural = h == kHLeft ? 0.0 : target.width(string, look);
  // Aligned and fitted texts stand on the middle of their two points,
  // along the line from the first to the second.
  const bool between = h == kHAligned || h == kHFit;
  const double dx = p2.x() - p1.x(), dy = p2.y() - p1.y(), length = std::hypot(dx, dy);
  if (between) {
    origin = As_Pt((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2, p1.z());
    if (length > 1e-9) angle = std::atan2(dy, dx);
  }
  if (dxf_vertical(*text)) {
    // A column runs down its frame: along the points, a quarter turn less.
    add_column(std::move(text), r, origin, between ? kHCenter : h, natural,
               between && length > 1e-9 ? angle + qm_pi / 2 : angle, target);
    if (!runs.empty()) target.note("lines over or under a vertical text left out");
    return;
  }
  if (between) {
    // Stretched between the two points.
    valign = Dxf_Valign::kBaseline;
    if (length > 1e-9 && natural > 1e-9) {
      const double stretch = length / natural;
      if (h == kHFit) {
        width = stretch;
      } else {
        width = 1.0;
        height *= stretch;
      }
    }
  }
  const double line = natural * width * height / look.height;
  double x = dxf_line_start(halign, line);
  double y = -dxf_anchor_y(valign, -height, height, -height, target.x_height(look.style)) - height;
  // Mirrored about the anchor. The kernel's text mirrors along its line
  // through a negative width; upside down is that turned half a turn.
  const int flags = integer_71(r.groups.begin(), subclass, 0);
  const bool backwards = (flags & kBackwards) != 0, upside_down = (flags & kUpsideDown) != 0;
  if (backwards) x = -x;
  if (upside_down) y = -y;
  if (backwards != upside_down) width = -width;
  text->text_style().width_scale(width);
  text->text_style().height(height);
  dxf_frame_text(*text, origin, angle, x, y);
  if (upside_down) text->text_style().angle(angle + qm_pi);
  // The lines of the stroked runs, at the run's place along the text as the
  // text's width and turn take it.
  const As_Pt base = text->base_pos();
  const double turn = text->text_style().angle(), c = std::cos(turn), s = std::sin(turn);
  const double scale = width * height / look.height;
  auto at = [&](double along, double up) {
    return As_Pt(base.x() + along * scale * c - up * s, base.y() + along * scale * s + up * c, base.z());
  };
  target.place(text.release(), r);
  for (const Stroke_Run& run : runs) {
    const std::string upto = string.substr(0, run.to), part = string.substr(run.from, run.to - run.from);
    const double end = target.width(upto, look), start = end - target.width(part, look);
    const double up = run.over ? height * (1 + kDxfStrokeGap) : -height * kDxfStrokeGap;
    target.place(new MB_Line(at(start, up), at(end, up)), r);
  }
}

std::string Dxf_Target::font_style(const std::string& style, const std::string& font) {
  if (font.empty()) return style;
  const auto key = std::make_pair(style, font);
  auto it = font_styles_.find(key);
  if (it != font_styles_.end()) return it->second;
  const MB_Text_Style* base = drawing_.find_text_style(style.c_str());
  if (!base) base = drawing_.find_text_style(kDxfStandardStyle);
  const std::string named = font_file(font);
  const MB_Font_Library* big = base ? base->big_font_lib() : nullptr;
  const std::string big_file = big && big->file_name() ? big->file_name() : std::string();
  const std::string file = style_font(named, big_file);
  const std::string name = (base ? std::string(base->name().ascii()) : style) + "|" + named;
  if (!drawing_.find_text_style(name.c_str())) {
    if (file != named) note("MTEXT font " + named + ", not installed, drawn with " + file);
    if (missing_truetype(file)) note("MTEXT font " + file + ", not installed, drawn with the fallback face");
    drawing_.text_style_list().add_tail(new MB_Text_Style(
        name.c_str(), file.c_str(), big_file.empty() ? nullptr : big_file.c_str(), base ? base->height() : 0.0,
        base ? base->width_scale() : 1.0, base ? base->oblique_angle() : 0.0, 0.0, 0, 0));
  }
  font_styles_.emplace(key, name);
  return name;
}

std::string dxf_family_font(const std::string& family) {
  const bool ascii =
      std::all_of(family.begin(), family.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? family + ".ttf" : kCjkFontFile;
}

void dxf_add_style(const Dxf_Record& r, Dxf_Target& target) {
  MB_Drawing& drawing = target.drawing();
  const std::string name = r.text(2);
  if (r.integer(70, 0) & kShapeFileEntry) {
    target.shape_files().add(font_file(r.text(3)));
    return;
  }
  if (name.empty()) return;
  if (r.has(5)) target.style_handle(dxf_upper(r.text(5)), name);
  if (drawing.find_text_style(name.c_str())) return;
  std::string given = font_file(r.text(3));
  if (given.empty()) {
    // Some writers name the style's shape font there instead ("txt").
    const std::string family = acad_family(r);
    if (!family.empty()) given = names_shape_font(family) ? font_file(family) : dxf_family_font(family);
  }
  const std::string named = given.empty() ? kDxfDefaultFont : given;
  const std::string big = font_file(r.text(4));
  const std::string font = style_font(named, big);
  if (font != named) target.note("STYLE of " + named + ", not installed, drawn with " + font);
  if (missing_truetype(font)) target.note("STYLE of " + font + ", not installed, drawn with the fallback face");
  MB_Text_Style* style =
      new MB_Text_Style(name.c_str(), font.c_str(), big.empty() ? nullptr : big.c_str(),
                        r.real(40, 0.0), r.real(41, 1.0) > 0.0 ? r.real(41, 1.0) : 1.0,
                        normalised_radians(r.real(50, 0.0)), 0.0, 0, 0);
  style->drawing_code_page(mb_double_byte_code_page(target.header().code_page));
  // A TrueType font has no vertical form: its style draws level whatever
  // its flag says, as the program that wrote it shows it.
  if (r.integer(70, 0) & kVerticalStyle) {
    if (names_truetype(named)) {
      target.note("vertical STYLE of a TrueType font drawn level");
    } else {
      style->font_style(style->font_style() | MB_Text_Style::kVertical);
    }
  }
  drawing.text_style_list().add_tail(style);
}


