// TOLERANCE records: feature control frames. The string (group 1) holds
// rows separated by "^J" and the boxes of a row separated by "%%v"; a
// geometric symbol is written "{\Fgdt;X}", X a letter of the symbol font
// the writer drew with. The frame stands with the middle of its first
// row's left side at the insertion point (10), its rows running along the
// x-axis direction (11, in the world) in the plane of the extrusion. Text
// is the dimension style's text height (DIMTXT times DIMSCALE) in the
// drawing's standard style, centred in its row's height of twice that, with
// the style's gap (DIMGAP) before and after what a box holds. The boxes take
// the colour of dimension lines (DIMCLRD), texts and symbols that of
// dimension texts (DIMCLRT); of BYBLOCK the record's own, of BYLAYER its layer's. Without the
// symbol font the symbols are drawn as line work of our own, a text height
// tall; an empty box is left out.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/entities/mb_circle.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_text.h"
#include "database/entities/mb_text_style.h"
#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_ocs.h"

namespace {

// A row's height, of the text height.
constexpr double kRowHeight = 2.0;
// The room a symbol takes along the row, of the text height.
constexpr double kSymbolAdvance = 1.25;
// The height of a modifier's letter in its circle, of the text height.
constexpr double kModifierLetter = 0.6;
// Bounds of one record: boxes and symbols past these are left out.
constexpr size_t kMaxBoxes = 4096;
constexpr size_t kMaxSymbols = 4096;

constexpr char kRowBreak[] = "^j";  // as starts_with_nocase compares, lower case
constexpr char kBoxBreak[] = "%%v";
constexpr char kSymbolFont[] = "{\\fgdt;";

// A piece of a box: a run of text, or a symbol (its letter).
struct Piece {
  std::string text;
  char symbol = 0;
};
typedef std::vector<Piece> Box;

bool starts_with_nocase(const std::string& s, size_t at, const char* what) {
  for (size_t k = 0; what[k]; ++k) {
    if (at + k >= s.size()) return false;
    const char c = s[at + k];
    if (char(c >= 'A' && c <= 'Z' ? c + 32 : c) != what[k]) return false;
  }
  return true;
}

// The boxes of each row.
std::vector<std::vector<Box>> parse(const std::string& s) {
  std::vector<std::vector<Box>> rows(1, std::vector<Box>(1));
  size_t boxes = 1, symbols = 0;
  for (size_t i = 0; i < s.size();) {
    Box& box = rows.back().back();
    if (starts_with_nocase(s, i, kRowBreak) || starts_with_nocase(s, i, kBoxBreak)) {
      if (++boxes > kMaxBoxes) break;
      if (s[i] == '^') rows.emplace_back();
      rows.back().emplace_back();
      i += s[i] == '^' ? 2 : 3;
      continue;
    }
    if (starts_with_nocase(s, i, kSymbolFont)) {
      // Each letter up to the closing brace is a symbol.
      i += sizeof kSymbolFont - 1;
      for (; i < s.size() && s[i] != '}'; ++i) {
        if (++symbols <= kMaxSymbols) box.push_back(Piece{std::string(), s[i]});
      }
      if (i < s.size()) ++i;
      continue;
    }
    if (box.empty() || box.back().symbol) box.push_back(Piece());
    box.back().text += s[i++];
  }
  return rows;
}

// Draws in the frame's own coordinates: x along the rows from the insertion
// point, y up.
class Frame_Out {
 public:
  Frame_Out(const Dxf_Record& r, Dxf_Target& target, double height)
      : target_(target), from_(Dxf_Target::placing(r)), ocs_(Dxf_Ocs::of(r)), h_(height) {
    at_ = As_Pt(r.real(10, 0.0), r.real(20, 0.0), r.real(30, 0.0));
    const As_Vec x(r.real(11, 1.0), r.real(21, 0.0), r.real(31, 0.0));
    angle_ = x.x() * x.x() + x.y() * x.y() + x.z() * x.z() > 1e-24 ? ocs_.plane_angle(x) : 0.0;
    look_.style = kDxfStandardStyle;
    look_.height = height;
  }

  double h() const { return h_; }
  // The colour of what is drawn next (-1: the record's own).
  void pen(int64_t color) { color_ = color; }
  // A point of the frame, in its plane about the insertion point.
  As_Pt point(double x, double y) const {
    const double c = std::cos(angle_), s = std::sin(angle_);
    return As_Pt(at_.x() + x * c - y * s, at_.y() + x * s + y * c, at_.z());
  }
  void lines(std::initializer_list<As_Pt> frame_points) {
    MB_Lines* l = new MB_Lines(int(frame_points.size()));
    int k = 0;
    for (const As_Pt& p : frame_points) l->points()[k++] = point(p.x(), p.y());
    put(l);
  }
  void circle(double x, double y, double radius) { put(new MB_Circle(point(x, y), radius)); }
  // An arc about (x, y) from `from` to `to` counter-clockwise, angles of
  // the frame.
  void arc(double x, double y, double radius, double from, double to) {
    put(new MB_Arc(point(x, y), radius, from + angle_, to + angle_));
  }
  double width(const std::string& text, double height) {
    Dxf_Text_Look look = look_;
    look.height = height;
    return target_.width(text, look);
  }
  // A text of `height` with its base at (x, y).
  void text(const std::string& s, double x, double y, double height) {
    Dxf_Text_Look look = look_;
    look.height = height;
    std::unique_ptr<MB_Text> t = dxf_new_text(target_.drawing(), s, look);
    dxf_frame_text(*t, at_, angle_, x, y);
    put(t.release());
  }

 private:
  void put(MB_Drawable* e) { target_.place(ocs_.place_about(e, at_), from_, color_); }

  Dxf_Target& target_;
  Dxf_Record from_;
  Dxf_Ocs ocs_;
  As_Pt at_;
  double angle_ = 0.0;
  double h_;
  int64_t color_ = -1;
  Dxf_Text_Look look_;
};

As_Pt xy(double x, double y) { return As_Pt(x, y, 0.0); }

// An arrow head at (x, y) pointing along `angle`, of `size`.
void arrow_head(Frame_Out& out, double x, double y, double angle, double size) {
  const double a = angle + qm_pi - 0.4, b = angle + qm_pi + 0.4;
  out.lines({xy(x + size * std::cos(a), y + size * std::sin(a)), xy(x, y),
             xy(x + size * std::cos(b), y + size * std::sin(b))});
}

// The symbol of a letter of the symbol font, centred at (x, y), a text
// height tall; a letter of no symbol is drawn as itself.
void symbol(Frame_Out& out, char letter, double x, double y) {
  const double u = out.h() / 2;  // half the symbol's size
  auto p = [&](double fx, double fy) { return xy(x + fx * u, y + fy * u); };
  const double slant = 0.35;  // run of a slanted stroke per half height
  switch (letter) {
    case 'j':  // position: a circle with a cross reaching past it
      out.circle(x, y, 0.7 * u);
      out.lines({p(-1, 0), p(1, 0)});
      out.lines({p(0, -1), p(0, 1)});
      return;
    case 'r':  // concentricity
      out.circle(x, y, 0.9 * u);
      out.circle(x, y, 0.45 * u);
      return;
    case 'i':  // symmetry: three bars, the middle one longest
      out.lines({p(-1, 0), p(1, 0)});
      out.lines({p(-0.55, 0.5), p(0.55, 0.5)});
      out.lines({p(-0.55, -0.5), p(0.55, -0.5)});
      return;
    case 'f':  // parallelism
      out.lines({p(-0.6 - slant, -1), p(-0.6 + slant, 1)});
      out.lines({p(0.2 - slant, -1), p(0.2 + slant, 1)});
      return;
    case 'b':  // perpendicularity
      out.lines({p(-1, -1), p(1, -1)});
      out.lines({p(0, -1), p(0, 1)});
      return;
    case 'a':  // angularity
      out.lines({p(0.9, 0.6), p(-1, -1), p(1, -1)});
      return;
    case 'g':  // cylindricity: a circle between two slanted lines
      out.circle(x, y, 0.6 * u);
      out.lines({p(-1 - slant, -1), p(-0.4 + slant, 1)});
      out.lines({p(0.4 - slant, -1), p(1 + slant, 1)});
      return;
    case 'c':  // flatness: a parallelogram
      out.lines({p(-1, -0.5), p(0.5, -0.5), p(1, 0.5), p(-0.5, 0.5), p(-1, -0.5)});
      return;
    case 'e':  // circularity
      out.circle(x, y, 0.9 * u);
      return;
    case 'u':  // straightness
      out.lines({p(-1, 0), p(1, 0)});
      return;
    case 'd':  // profile of a surface: a half circle closed by its base
      out.arc(x, y - 0.5 * u, u, 0.0, qm_pi);
      out.lines({p(-1, -0.5), p(1, -0.5)});
      return;
    case 'k':  // profile of a line: the half circle alone
      out.arc(x, y - 0.5 * u, u, 0.0, qm_pi);
      return;
    case 'h':  // circular runout: a slanted arrow
      out.lines({p(-0.6, -1), p(0.6, 1)});
      arrow_head(out, x + 0.6 * u, y + u, std::atan2(2.0, 1.2), 0.7 * u);
      return;
    case 't':  // total runout: two slanted arrows on a base
      out.lines({p(-1, -1), p(-0.2, 1)});
      out.lines({p(0.2, -1), p(1, 1)});
      out.lines({p(-1, -1), p(0.2, -1)});
      arrow_head(out, x - 0.2 * u, y + u, std::atan2(2.0, 0.8), 0.6 * u);
      arrow_head(out, x + u, y + u, std::atan2(2.0, 0.8), 0.6 * u);
      return;
    case 'n':  // diameter: a circle struck through
      out.circle(x, y, 0.75 * u);
      out.lines({p(-1, -1), p(1, 1)});
      return;
    case 'm':
    case 'l':
    case 's':
    case 'p': {  // modifiers: the capital letter in a circle
      out.circle(x, y, u);
      const std::string s(1, char(letter - 32));
      const double height = kModifierLetter * out.h();
      out.text(s, x - out.width(s, height) / 2, y - height / 2, height);
      return;
    }
    default: {
      const std::string s(1, letter);
      out.text(s, x - out.width(s, out.h()) / 2, y - out.h() / 2, out.h());
      return;
    }
  }
}

}  // namespace

void dxf_add_tolerance(const Dxf_Record& r, Dxf_Target& target) {
  const Dxf_Dim_Style style = target.header().dim_style_of(r);
  const double h = style.text * style.scale, gap = style.gap * style.scale;
  const std::vector<std::vector<Box>> rows = parse(r.text(1));
  Frame_Out out(r, target, h);
  const int64_t line_color = dxf_part_color(style.line_color), text_color = dxf_part_color(style.text_color);
  const double row_height = kRowHeight * h;
  bool drawn = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const double middle = -double(i) * row_height;
    const double bottom = middle - row_height / 2, top = middle + row_height / 2;
    double left = 0.0;
    for (const Box& box : rows[i]) {
      if (box.empty()) continue;
      double content = 0.0;
      for (const Piece& piece : box) content += piece.symbol ? kSymbolAdvance * h : out.width(piece.text, h);
      // A box of a lone symbol is square.
      const double width = std::max(content + 2 * gap, box.size() == 1 && box[0].symbol ? row_height : 0.0);
      double x = left + (width - content) / 2;
      out.pen(text_color);
      for (const Piece& piece : box) {
        if (piece.symbol) {
          symbol(out, piece.symbol, x + kSymbolAdvance * h / 2, middle);
          x += kSymbolAdvance * h;
        } else {
          out.text(piece.text, x, middle - h / 2, h);
          x += out.width(piece.text, h);
        }
      }
      out.pen(line_color);
      out.lines({xy(left, bottom), xy(left + width, bottom), xy(left + width, top), xy(left, top), xy(left, bottom)});
      left += width;
      drawn = true;
    }
  }
  if (!drawn) target.skip("TOLERANCE without boxes");
}
