// Dimensions: the geometry block every writer makes for a dimension, else
// the dimension's own points and text; tables by their geometry block.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "database/entities/mb_block.h"
#include "database/entities/mb_circle.h"
#include "database/entities/mb_insert.h"
#include "database/entities/mb_line.h"
#include "database/mb_drawing.h"
#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_mtext.h"

namespace {

// Dimension kinds (the low bits of group 70).
// An arc length dimension is a record of its own kind.
enum Dimension_Kind {
  kRotated = 0,
  kAligned = 1,
  kAngular = 2,
  kDiameter = 3,
  kRadius = 4,
  kAngular3 = 5,
  kOrdinate = 6,
  kArcLength = 8
};
constexpr int kKindMask = 7;
// The bit of group 70 saying an ordinate measures along X, not Y.
constexpr int kOrdinateAlongX = 64;
// The bit of group 70 saying the text stands where the user put it, not at
// its default place.
constexpr int kUserTextPosition = 128;
// How far, in text heights, a text position the writer worked out may lie
// from the default place at the least.
constexpr double kNearTextHeights = 4.0;

int kind_of(const Dxf_Record& r) { return r.type == "ARC_DIMENSION" ? kArcLength : r.integer(70, 0) & kKindMask; }
constexpr int kAttachMiddleCentre = 5;

As_Pt point_of(const Dxf_Record& r, int x_code) {
  return As_Pt(r.real(x_code, 0.0), r.real(x_code + 10, 0.0), r.real(x_code + 20, 0.0));
}

As_Pt plus(const As_Pt& a, double x, double y) { return As_Pt(a.x() + x, a.y() + y, a.z()); }

// What the dimension measures: what its definition points give (`drawn`,
// the angle or length of the arc drawn for the kinds measured along one),
// as a program drawing the dimension anew measures it. The file's own
// measurement (42) is a copy kept for readers, which writers leave out, at
// 0 or -1 or out of date: it is shown only for a kind of no known measure.
// An ordinate measures how far its feature (13) lies from the origin (10)
// along X (flag 64) or else along Y.
double measured(const Dxf_Record& r, double drawn) {
  const double given = r.real(42, 0.0);
  const As_Pt a = point_of(r, 13), b = point_of(r, 14);
  const As_Pt origin = point_of(r, 10);
  switch (kind_of(r)) {
    case kRotated: {
      const double angle = r.real(50, 0.0) * kDxfDegree;
      return std::fabs((b.x() - a.x()) * std::cos(angle) + (b.y() - a.y()) * std::sin(angle));
    }
    case kAligned: return std::hypot(b.x() - a.x(), b.y() - a.y());
    case kDiameter:
    case kRadius: {
      const As_Pt centre = point_of(r, 10), curve = point_of(r, 15);
      return std::hypot(curve.x() - centre.x(), curve.y() - centre.y());
    }
    case kAngular:
    case kAngular3:
    case kArcLength: return drawn;
    case kOrdinate: return std::fabs((r.integer(70, 0) & kOrdinateAlongX) ? a.x() - origin.x() : a.y() - origin.y());
    default: return given;
  }
}

// The measurement as the style writes it: its decimals and decimal
// separator, its zeros left out as it says (trailing ones where it says
// nothing); an angle (measured in radians) in degrees.
std::string measurement(const Dxf_Record& r, const Dxf_Dim_Style& style, double drawn) {
  const int kind = kind_of(r);
  const bool angle = kind == kAngular || kind == kAngular3;
  const double value = measured(r, drawn) * (angle ? 1.0 / kDxfDegree : 1.0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", style.decimals, value);
  std::string s = buf;
  const bool no_trailing = style.zeros < 0 || (style.zeros & kDimNoTrailingZeros) != 0;
  if (no_trailing && s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  if (style.zeros >= 0 && (style.zeros & kDimNoLeadingZero) != 0) {
    const size_t zero = s[0] == '-' ? 1 : 0;
    if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
  }
  if (!angle && style.separator != '.') {
    const size_t point = s.find('.');
    if (point != std::string::npos) s[point] = style.separator;
  }
  return angle ? s + "%%d" : s;
}

// The text shown: the measurement with its prefix and suffix (the style's,
// else a radius's "R" and a diameter's sign); an override with "<>"
// standing for that; a lone space hides the text.
std::string dimension_text(const Dxf_Record& r, const Dxf_Dim_Style& style, double drawn) {
  std::string value = measurement(r, style, drawn);
  const int kind = kind_of(r);
  std::string prefix = kind == kRadius ? "R" : kind == kDiameter ? "%%c" : "", suffix;
  const size_t mark = style.post.find("<>");
  if (mark != std::string::npos) {
    if (mark > 0) prefix = style.post.substr(0, mark);
    suffix = style.post.substr(mark + 2);
  } else {
    suffix = style.post;
  }
  value = prefix + value + suffix;
  std::string text = r.text(1);
  if (text.empty()) return value;
  if (text == " ") return std::string();
  const size_t at = text.find("<>");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// How a dimension drawn from its points draws: its style, and its pens, the
// dimension line, arc and arrows in the colour of dimension lines (DIMCLRD),
// extension lines in theirs (DIMCLRE), the text in its own (DIMCLRT); of
// BYBLOCK the dimension's own colour, of BYLAYER its layer's.
struct Look {
  explicit Look(const Dxf_Dim_Style& s)
      : style(s),
        line(dxf_part_color(s.line_color)),
        extension(dxf_part_color(s.extension_color)),
        text(dxf_part_color(s.text_color)) {}
  Dxf_Dim_Style style;
  int64_t line, extension, text;
};

// Where the text stands by default: the middle of the dimension line or
// arc, and the way out from it that text above the line moves (none for a
// text on the line); for an arc, its sweep and length. A straight
// dimension line is drawn after the text, which it leaves room for.
struct Text_Place {
  As_Pt middle;
  double out_x = 0.0, out_y = 0.0;
  double sweep = 0.0, length = 0.0;
  bool straight = false;
  As_Pt from = As_Pt(), to = As_Pt();  // the straight dimension line
  bool halves = false;  // of a line between extension lines, whose halves the style may leave out
};

void line(const As_Pt& a, const As_Pt& b, const Dxf_Record& r, Dxf_Target& target, int64_t color) {
  target.place(new MB_Line(a, b), r, color);
}

// The extension line from the point `from` out to `to` on the dimension
// line or arc: it starts the style's offset (DIMEXO) away from the point and
// runs on past the dimension line by its extension (DIMEXE). One from a
// point on the dimension line itself stands square to `along`.
void extension_line(const As_Pt& from, const As_Pt& to, double along, const Look& look, const Dxf_Record& r,
                    Dxf_Target& target) {
  const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
  const double ux = length > 0.0 ? (to.x() - from.x()) / length : -std::sin(along);
  const double uy = length > 0.0 ? (to.y() - from.y()) / length : std::cos(along);
  const double offset = look.style.extension_offset * look.style.scale;
  const double beyond = look.style.extension_beyond * look.style.scale;
  if (!(offset < length + beyond)) return;
  line(plus(from, offset * ux, offset * uy), plus(to, beyond * ux, beyond * uy), r, target, look.extension);
}

// The arrow at the first (0) or second (1) end of a dimension line, at `tip`
// pointing from `tail`, of the block the style gives that end.
void end_arrow(int end, const As_Pt& tip, const As_Pt& tail, const Look& look, const Dxf_Record& r,
               Dxf_Target& target) {
  dxf_add_arrow(tip, tail, look.style.arrow * look.style.scale, r, target, look.line,
                target.header().block_name(look.style.arrow_block_at(end)));
}

// Extension lines from the two origins to the dimension line through
// `on_line` along `angle`, the dimension line between them, and its arrows.
Text_Place linear(const Dxf_Record& r, double angle, const Look& look, Dxf_Target& target) {
  const As_Pt on_line = point_of(r, 10), a = point_of(r, 13), b = point_of(r, 14);
  const double ux = std::cos(angle), uy = std::sin(angle);
  auto foot = [&](const As_Pt& p) {
    const double t = (p.x() - on_line.x()) * ux + (p.y() - on_line.y()) * uy;
    return plus(on_line, t * ux, t * uy);
  };
  const As_Pt fa = foot(a), fb = foot(b);
  if (!look.style.no_extension[0]) extension_line(a, fa, angle, look, r, target);
  if (!look.style.no_extension[1]) extension_line(b, fb, angle, look, r, target);
  if (!look.style.no_line[0]) end_arrow(0, fa, fb, look, r, target);
  if (!look.style.no_line[1]) end_arrow(1, fb, fa, look, r, target);
  // Above the line as its text reads: up the page, or left where it stands.
  const double text_angle = std::remainder(angle, qm_pi);
  return Text_Place{plus(fa, (fb.x() - fa.x()) / 2, (fb.y() - fa.y()) / 2),
                    -std::sin(text_angle),
                    std::cos(text_angle),
                    0.0,
                    std::hypot(fb.x() - fa.x(), fb.y() - fa.y()),
                    true,
                    fa,
                    fb,
                    true};
}

// The straight dimension line from `from` to `to`, broken where the text
// stands on it (a text the style does not put above the line) by the text's
// width and the style's gap on either side: what of the line lies within
// the text's box, widened by the gap, is left out. Between extension lines,
// the style may leave out the half towards either (DIMSD1, DIMSD2), the
// halves meeting where the text stands along the line.
void dimension_line(const Text_Place& place, const Dxf_Mtext_Frame& text, double text_width, const Look& look,
                    const Dxf_Record& r, Dxf_Target& target) {
  const As_Pt a = place.from, b = place.to;
  const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
  if (!(length > 0.0)) {
    line(a, b, r, target, look.line);
    return;
  }
  const double ux = (b.x() - a.x()) / length, uy = (b.y() - a.y()) / length;
  const double along = (text.insert.x() - a.x()) * ux + (text.insert.y() - a.y()) * uy;
  const double off = (text.insert.x() - a.x()) * -uy + (text.insert.y() - a.y()) * ux;
  const double gap = std::fabs(look.style.gap * look.style.scale);
  // The stretch [cut_from, cut_to] the text leaves out; none by default.
  double cut_from = length, cut_to = length;
  if (text_width > 0.0 && !look.style.text_above && std::fabs(off) < text.height / 2 + gap) {
    // How far the line runs from the text's middle before it leaves the box.
    const double turn = std::atan2(uy, ux) - text.angle;
    const double c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
    double reach = 1e300;
    if (c > 1e-12) reach = std::min(reach, (text_width / 2 + gap) / c);
    if (s > 1e-12) reach = std::min(reach, (text.height / 2 + gap) / s);
    if (along - reach < length && along + reach > 0.0) {
      cut_from = std::max(0.0, along - reach);
      cut_to = std::min(length, along + reach);
    }
  }
  const double middle = text_width > 0.0 ? std::clamp(along, 0.0, length) : length / 2;
  const double first_from = place.halves && look.style.no_line[0] ? middle : 0.0;
  const double second_to = place.halves && look.style.no_line[1] ? middle : length;
  auto piece = [&](double t0, double t1) {
    if (t0 < t1) line(plus(a, t0 * ux, t0 * uy), plus(a, t1 * ux, t1 * uy), r, target, look.line);
  };
  if (first_from == 0.0 && second_to == length && cut_from >= length) {
    line(a, b, r, target, look.line);  // whole
    return;
  }
  // Left of the text, then right of it, each within what the halves keep.
  piece(std::max(0.0, first_from), std::min(cut_from, second_to));
  piece(std::max(cut_to, first_from), second_to);
}

// Counter-clockwise, from the angle `from` to the angle `to`, in [0, 2 pi).
double sweep(double from, double to) {
  const double s = std::fmod(to - from, two_pi);
  return s < 0.0 ? s + two_pi : s;
}

// The dimension arc about `centre` of `radius`, counter-clockwise from the
// angle `start` to `end`, with its arrows, and extension lines from
// `from_start` and `from_end` (where given) out to its ends.
Text_Place dimension_arc(const Dxf_Record& r, const As_Pt& centre, double radius, double start, double end,
                         const As_Pt* from_start, const As_Pt* from_end, const Look& look, Dxf_Target& target) {
  auto at = [&](double t) {
    return As_Pt(centre.x() + radius * std::cos(t), centre.y() + radius * std::sin(t), centre.z());
  };
  if (from_start) extension_line(*from_start, at(start), start - qm_pi / 2, look, r, target);
  if (from_end) extension_line(*from_end, at(end), end - qm_pi / 2, look, r, target);
  target.place(new MB_Arc(centre, radius, start, end), r, look.line);
  const double swept = sweep(start, end), middle = start + swept / 2;
  const Text_Place place{at(middle), std::cos(middle), std::sin(middle), swept, swept * radius};
  const double size = look.style.arrow * look.style.scale;
  if (!(size > 0.0) || size >= radius) return place;
  end_arrow(0, at(start), at(start + size / radius), look, r, target);
  end_arrow(1, at(end), at(end - size / radius), look, r, target);
  return place;
}

// The dimension arc of an angle of three points or of an arc's length:
// about the centre (15) through the point on it (10), between the
// directions of the two points measured (13, 14) on the side of the point
// on it, with extension lines from the two points out to it.
Text_Place arc_dimension(const Dxf_Record& r, const Look& look, Dxf_Target& target) {
  const As_Pt centre = point_of(r, 15), on_arc = point_of(r, 10);
  As_Pt a = point_of(r, 13), b = point_of(r, 14);
  const double radius = std::hypot(on_arc.x() - centre.x(), on_arc.y() - centre.y());
  if (!(radius > 0.0) || !std::isfinite(radius)) return Text_Place{on_arc};
  auto angle_of = [&](const As_Pt& p) { return std::atan2(p.y() - centre.y(), p.x() - centre.x()); };
  if (sweep(angle_of(a), angle_of(on_arc)) > sweep(angle_of(a), angle_of(b))) std::swap(a, b);
  return dimension_arc(r, centre, radius, angle_of(a), angle_of(b), &a, &b, look, target);
}

// The angle between two lines (13 to 14 and 15 to 10): the dimension arc
// about the point where they cross, through the point on it (16), between
// the two rays, one along each line, that hold that point. Where the arc
// misses a line's own stretch, an extension line joins its nearer end.
Text_Place two_line_angle(const Dxf_Record& r, const Look& look, Dxf_Target& target) {
  const As_Pt lines[2][2] = {{point_of(r, 13), point_of(r, 14)}, {point_of(r, 15), point_of(r, 10)}};
  const As_Pt on_arc = point_of(r, 16);
  double dir[2][2];
  for (int k = 0; k < 2; ++k) {
    dir[k][0] = lines[k][1].x() - lines[k][0].x();
    dir[k][1] = lines[k][1].y() - lines[k][0].y();
  }
  const double cross = dir[0][0] * dir[1][1] - dir[0][1] * dir[1][0];
  if (!(std::fabs(cross) > 0.0) || !std::isfinite(cross)) return Text_Place{on_arc};
  const double t =
      ((lines[1][0].x() - lines[0][0].x()) * dir[1][1] - (lines[1][0].y() - lines[0][0].y()) * dir[1][0]) / cross;
  const As_Pt centre = plus(lines[0][0], t * dir[0][0], t * dir[0][1]);
  const double radius = std::hypot(on_arc.x() - centre.x(), on_arc.y() - centre.y());
  if (!(radius > 0.0) || !std::isfinite(radius)) return Text_Place{on_arc};
  // The start of the extension line to the arc's end along `angle` from
  // line k: the point of the line's stretch nearest that end; none where
  // the arc meets the stretch.
  As_Pt ends[2];
  auto from = [&](int k, double angle) -> const As_Pt* {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double t0 = (lines[k][0].x() - centre.x()) * ux + (lines[k][0].y() - centre.y()) * uy;
    const double t1 = (lines[k][1].x() - centre.x()) * ux + (lines[k][1].y() - centre.y()) * uy;
    const double along = std::clamp(radius, std::min(t0, t1), std::max(t0, t1));
    if (along == radius) return nullptr;
    ends[k] = plus(centre, along * ux, along * uy);
    return &ends[k];
  };
  const double towards = std::atan2(on_arc.y() - centre.y(), on_arc.x() - centre.x());
  for (const double a : {0.0, qm_pi}) {
    for (const double b : {0.0, qm_pi}) {
      double start = std::atan2(dir[0][1], dir[0][0]) + a, end = std::atan2(dir[1][1], dir[1][0]) + b;
      int first = 0;
      if (sweep(start, end) > qm_pi) {
        std::swap(start, end);
        first = 1;
      }
      if (sweep(start, towards) > sweep(start, end)) continue;
      return dimension_arc(r, centre, radius, start, end, from(first, start), from(1 - first, end), look, target);
    }
  }
  return Text_Place{on_arc};
}

void plain(const Dxf_Record& r, Dxf_Target& target) {
  const int kind = kind_of(r);
  const Look look(target.header().dim_style_of(r));
  double text_angle = 0.0;
  Text_Place place{point_of(r, 10)};
  switch (kind) {
    case kRotated:
      text_angle = r.real(50, 0.0) * kDxfDegree;
      place = linear(r, text_angle, look, target);
      break;
    case kAligned: {
      const As_Pt a = point_of(r, 13), b = point_of(r, 14);
      text_angle = std::atan2(b.y() - a.y(), b.x() - a.x());
      place = linear(r, text_angle, look, target);
      break;
    }
    case kDiameter:
    case kRadius: {
      // A radius points from the centre (10) at the curve (15); a diameter
      // spans the curve from 15 to the point across (10), an arrow at each
      // end.
      const As_Pt a = point_of(r, 10), b = point_of(r, 15);
      end_arrow(0, b, a, look, r, target);
      if (kind == kDiameter) end_arrow(1, a, b, look, r, target);
      text_angle = std::remainder(std::atan2(b.y() - a.y(), b.x() - a.x()), qm_pi);
      place = Text_Place{plus(a, (b.x() - a.x()) / 2, (b.y() - a.y()) / 2),
                         -std::sin(text_angle),
                         std::cos(text_angle),
                         0.0,
                         std::hypot(b.x() - a.x(), b.y() - a.y()),
                         true,
                         a,
                         b};
      break;
    }
    case kAngular: place = two_line_angle(r, look, target); break;
    case kAngular3:
    case kArcLength: place = arc_dimension(r, look, target); break;
    case kOrdinate:
      line(point_of(r, 13), point_of(r, 14), r, target, look.line);
      place = Text_Place{point_of(r, 14)};
      break;
    default:
      break;
  }
  const std::string text = dimension_text(r, look.style, kind == kArcLength ? place.length : place.sweep);
  Dxf_Mtext_Frame frame;
  frame.height = look.style.text * look.style.scale;
  // The text's default place: on the middle of the dimension line, or
  // above it by the gap where the style puts the text above (DIMTAD). The
  // file's text position (11) holds where the user moved the text (flag
  // 128), else the default place as its writer worked it out, which some
  // writers never do (dxflib's leave 0, 0): that one stands only where it
  // lies near the dimension, no farther from the default place than the
  // dimension line is long (or four text heights).
  const double lift = look.style.text_above ? look.style.gap * look.style.scale + frame.height / 2 : 0.0;
  frame.insert = plus(place.middle, lift * place.out_x, lift * place.out_y);
  if (r.has(11)) {
    const As_Pt given = point_of(r, 11);
    const bool moved = (r.integer(70, 0) & kUserTextPosition) != 0;
    const double off = std::hypot(given.x() - frame.insert.x(), given.y() - frame.insert.y());
    if (moved || off <= std::max(place.length, kNearTextHeights * frame.height)) frame.insert = given;
  }
  // The text's turn: the file's (53), where it is not 0, which leaves the
  // text in its default orientation: level where the style stands texts
  // between the extension lines level (DIMTIH), else along the dimension
  // line, read from below or from the right.
  const double turned = r.real(53, 0.0) * kDxfDegree;
  frame.angle = turned != 0.0 ? turned : look.style.text_level ? 0.0 : std::remainder(text_angle, qm_pi);
  frame.attachment = kAttachMiddleCentre;
  frame.style = r.text(7, "Standard");
  frame.color = look.text;
  const double width = text.empty() ? 0.0 : dxf_place_mtext(text, frame, r, target);
  if (place.straight) dimension_line(place, frame, width, look, r, target);
}

}  // namespace

void dxf_add_dimension(const Dxf_Record& r, Dxf_Target& target) {
  const std::string name = r.text(2);
  MB_Block* block = name.empty() ? nullptr : target.drawing().find_block(name.c_str());
  // A block the file defines empty is the whole picture (AutoCAD writes
  // its dimensional constraints so): nothing is drawn.
  if (block && block->object_list().is_empty() && target.builder().defined(block)) {
    target.note("DIMENSION of an empty block: nothing to draw");
    return;
  }
  if (!block || block->object_list().is_empty()) {
    target.note(name.empty() ? "DIMENSION without a block, drawn from its points"
                             : "DIMENSION naming a missing or empty block, drawn from its points");
    plain(r, target);
    return;
  }
  // The block holds the dimension where it stands; a clone given an
  // insertion point is moved by it.
  const As_Pt at = r.has(12) ? point_of(r, 12) : As_Pt(0.0, 0.0, 0.0);
  const As_Pt& base = block->base_pos();
  MB_Insert* insert = new MB_Insert(As_Pt(at.x() + base.x(), at.y() + base.y(), at.z() + base.z()), 0.0, 1.0, 1.0, 1.0);
  insert->block(MB_String(name.c_str()), target.drawing());
  insert->build_transf();
  target.place(insert, r);
}

void dxf_add_table(const Dxf_Record& r, Dxf_Target& target) {
  const std::string name = r.text(2);
  MB_Block* block = name.empty() ? nullptr : target.drawing().find_block(name.c_str());
  if (!block || block->object_list().is_empty()) {
    target.skip("ACAD_TABLE without its block");
    return;
  }
  auto scale = [&r](int code) {
    const double s = r.real(code, 1.0);
    return s != 0.0 && std::isfinite(s) ? s : 1.0;
  };
  MB_Insert* insert = new MB_Insert(point_of(r, 10), r.real(50, 0.0) * kDxfDegree, scale(41), scale(42), scale(43));
  insert->block(MB_String(name.c_str()), target.drawing());
  insert->build_transf();
  target.place(insert, r);
}
