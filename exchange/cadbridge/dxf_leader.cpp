// Leaders and multileaders: lines with arrow heads, and the multileader's
// text. A LEADER's text is an MTEXT record of its own.
#include <cmath>
#include <memory>
#include <vector>

#include "database/entities/mb_bspline.h"
#include "database/entities/mb_insert.h"
#include "database/entities/mb_line.h"
#include "database/entities/mb_polyline.h"
#include "database/entities/mb_solid.h"
#include "database/mb_drawing.h"
#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_guard.h"
#include "exchange/cadbridge/dxf_mtext.h"

namespace {

// An arrow head is a third as wide as it is long.
constexpr double kArrowHalfWidth = 1.0 / 6.0;
constexpr int kLeaderWithArrow = 1;
constexpr int kLeaderSpline = 1;
// Attachment of a multileader's text: its top left at the text location,
// unless the text's alignment (1 to 3: left, centre, right) puts the top
// centre or right there.
constexpr int kAttachTopLeft = 1;
constexpr int kAttachTopRight = 3;
// A multileader's leader lines: none shown, straight, or splines.
enum Mleader_Type { kMleaderInvisible = 0, kMleaderStraight = 1, kMleaderSpline = 2 };
// How a multileader's text meets a leader from its side: the kinds that
// underline the text; from above or below: the kind that draws a line over
// (or under) it.
constexpr int kUnderlineBottomLine = 5, kUnderlineTopLine = 6, kUnderlineAll = 8;
constexpr int kOverlineCentre = 10;
bool underlines(int attachment) {
  return attachment == kUnderlineBottomLine || attachment == kUnderlineTopLine || attachment == kUnderlineAll;
}
// A multileader's leader reaching its content from above or below.
constexpr int kAttachedVertically = 1;

// What a multileader shows instead of a text: an insert of the block whose
// record's handle it names.
struct Mleader_Block {
  bool shown = false;                 // 296
  std::string handle;                 // 341 in the context, else 344
  As_Pt at;                           // 15
  double scale[3] = {1.0, 1.0, 1.0};  // 16, 26, 36
  double angle = 0.0;                 // 46, in radians
  int64_t color = -1;                 // 93

  void place(const Dxf_Record& r, Dxf_Target& target) const {
    if (!shown) return;
    const std::string name = target.header().block_name(handle);
    if (name.empty() || !target.drawing().find_block(name.c_str())) {
      target.skip("MULTILEADER naming a missing block");
      return;
    }
    double s[3];
    for (int k = 0; k < 3; ++k) s[k] = scale[k] != 0.0 && std::isfinite(scale[k]) ? scale[k] : 1.0;
    MB_Insert* insert = new MB_Insert(at, angle, s[0], s[1], s[2]);
    insert->block(MB_String(name.c_str()), target.drawing());
    insert->build_transf();
    target.place(insert, r, color);
  }
};

// A line through the points: a polyline, or a spline passing through them.
void path(const std::vector<As_Pt>& points, bool spline, const Dxf_Record& r, Dxf_Target& target, int64_t color = -1) {
  if (points.size() < 2) return;
  if (points.size() == 2 && !spline) {
    target.place(new MB_Line(points[0], points[1]), r, color);
    return;
  }
  if (spline && points.size() >= 3) {
    MB_Bspline* s = new MB_Bspline(0, int(points.size()));
    std::copy(points.begin(), points.end(), s->fitpts().points());
    target.place(s, r, color);
    return;
  }
  const size_t n = std::min(points.size(), size_t(MB_Polyline::kMaxCount));
  MB_Pline_Pos* array = new MB_Pline_Pos[n];
  for (size_t i = 0; i < n; ++i) array[i].point = points[i];
  target.place(new MB_Polyline(false, uint16_t(n), array), r, color);
}

}  // namespace

void dxf_add_arrow(const As_Pt& tip, const As_Pt& from, double size, const Dxf_Record& r, Dxf_Target& target,
                   int64_t color, const std::string& block) {
  const double dx = tip.x() - from.x(), dy = tip.y() - from.y(), length = std::hypot(dx, dy);
  if (!(size > 0.0) || length < 1e-12) return;
  if (!block.empty() && target.drawing().find_block(block.c_str())) {
    MB_Insert* insert = new MB_Insert(tip, std::atan2(dy, dx), size, size, size);
    insert->block(MB_String(block.c_str()), target.drawing());
    insert->build_transf();
    target.place(insert, r, color);
    return;
  }
  const double ux = dx / length, uy = dy / length;
  const As_Pt back(tip.x() - ux * size, tip.y() - uy * size, tip.z());
  const double w = size * kArrowHalfWidth;
  const As_Pt left(back.x() - uy * w, back.y() + ux * w, tip.z()), right(back.x() + uy * w, back.y() - ux * w, tip.z());
  target.place(new MB_Solid(tip, left, right, right), r, color);
}

void dxf_add_leader(const Dxf_Record& r, Dxf_Target& target) {
  std::vector<As_Pt> points;
  const std::vector<std::string> xs = r.texts(10), ys = r.texts(20);
  for (size_t i = 0; i < xs.size(); ++i) {
    points.emplace_back(dxf_real(xs[i]), i < ys.size() ? dxf_real(ys[i]) : 0.0, 0.0);
  }
  if (points.size() < 2) {
    target.skip("LEADER with fewer than two vertices");
    return;
  }
  // The line and arrow take the colour of dimension lines; of BYBLOCK they
  // take the leader's own, of BYLAYER its layer's, as a dimension's do.
  const Dxf_Dim_Style style = target.header().dim_style_of(r);
  const int64_t color = dxf_part_color(style.line_color);
  path(points, r.integer(72, 0) == kLeaderSpline, r, target, color);
  if (r.integer(71, kLeaderWithArrow) == kLeaderWithArrow) {
    dxf_add_arrow(points[0], points[1], style.arrow * style.scale, r, target, color,
                  target.header().block_name(style.leader_arrow_block));
  }
}

// A multileader's groups nest in named parts ("CONTEXT_DATA{", "LEADER{",
// "LEADER_LINE{", each closed by its own "}" group): read in order, keeping
// the part each group belongs to.
void dxf_add_mleader(const Dxf_Record& record, Dxf_Target& target) {
  enum Part { kOutside, kContext, kLeader, kLine };
  Part part = kOutside;
  std::vector<std::vector<As_Pt>> lines;
  std::vector<As_Pt> current;
  As_Pt last_point, dogleg(1.0, 0.0, 0.0);
  double dogleg_length = 0.0;
  bool have_last = false, vertical = false;
  std::string text;
  double text_height = 0.0, arrow = 0.0, text_angle = 0.0, text_width = 0.0;
  As_Pt text_at, text_direction(1.0, 0.0, 0.0);
  bool has_text = false;
  int64_t text_color = -1;
  std::string text_style = "Standard";
  int attachment = kAttachTopLeft;
  // The leaders' own: landings drawn (291), the lines' colour (91), the
  // arrow heads' block record (342).
  bool has_dogleg = true;
  // How the text meets leaders from the left, right, top and bottom (173,
  // 95, 273, 272), and the gap between a landing and the text (145).
  int attach_left = 1, attach_right = 1, attach_top = 9, attach_bottom = 9;
  double landing_gap = 0.0;
  int leader_type = kMleaderStraight;  // 170
  int64_t line_color = -1;
  std::string arrow_block;
  Mleader_Block block;
  const std::vector<Dxf_Group>& g = record.groups;
  // Each line and arrow is placed from the record: from the groups placing
  // reads, not all the groups of its many lines each time.
  const Dxf_Record r = Dxf_Target::placing(record);
  auto y_of = [&](size_t i, int code) { return i + 1 < g.size() && g[i + 1].code == code ? dxf_real(g[i + 1].value) : 0.0; };
  // The leaders come before the groups of the leaders' own properties: each
  // is kept until those are read.
  struct Leader {
    std::vector<std::vector<As_Pt>> lines;
    As_Pt last_point, dogleg;
    double dogleg_length;
    bool have_last;
    bool vertical;  // 271: attached to the text's top or bottom, without a landing
  };
  std::vector<Leader> leaders;
  auto finish_leader = [&]() {
    for (std::vector<As_Pt>& l : lines) {
      if (have_last && !l.empty()) l.push_back(last_point);
    }
    leaders.push_back(Leader{lines, last_point, dogleg, dogleg_length, have_last, vertical});
    lines.clear();
    have_last = false;
    vertical = false;
    dogleg_length = 0.0;
  };
  for (size_t i = 0; i < g.size(); ++i) {
    const Dxf_Group& x = g[i];
    if (x.code == 300 && x.value == "CONTEXT_DATA{") part = kContext;
    else if (x.code == 302 && x.value == "LEADER{") part = kLeader;
    else if (x.code == 304 && x.value == "LEADER_LINE{") {
      part = kLine;
      current.clear();
    } else if (x.code == 305 && part == kLine) {
      lines.push_back(current);
      part = kLeader;
    } else if (x.code == 303 && part == kLeader) {
      finish_leader();
      part = kContext;
    } else if (x.code == 301) {
      part = kOutside;
    } else if (part == kLine && x.code == 10) {
      current.emplace_back(dxf_real(x.value), y_of(i, 20), 0.0);
    } else if (part == kLeader && x.code == 10) {
      last_point = As_Pt(dxf_real(x.value), y_of(i, 20), 0.0);
      have_last = true;
    } else if (part == kLeader && x.code == 11) {
      dogleg = As_Pt(dxf_real(x.value), y_of(i, 21), 0.0);
    } else if (part == kLeader && x.code == 40) {
      dogleg_length = dxf_real(x.value);
    } else if (part == kLeader && x.code == 271) {
      vertical = dxf_integer(x.value) == kAttachedVertically;
    } else if (part == kContext && x.code == 304) {
      text = x.value;
      has_text = true;
    } else if (part == kContext && x.code == 41) {
      text_height = dxf_real(x.value);
    } else if (part == kContext && x.code == 140) {
      arrow = dxf_real(x.value);
    } else if (part == kContext && x.code == 12) {
      text_at = As_Pt(dxf_real(x.value), y_of(i, 22), 0.0);
    } else if (part == kContext && x.code == 13) {
      text_direction = As_Pt(dxf_real(x.value), y_of(i, 23), 0.0);
    } else if (part == kContext && x.code == 42) {
      text_angle = dxf_real(x.value);
    } else if (part == kContext && x.code == 43) {
      text_width = dxf_real(x.value);
    } else if (part == kContext && x.code == 90) {
      text_color = dxf_raw_color(dxf_integer(x.value));
    } else if (part == kContext && x.code == 340) {
      text_style = target.style_of_handle(dxf_upper(std::string(x.value)), text_style);
    } else if (part == kContext && x.code == 296) {
      block.shown = dxf_integer(x.value) != 0;
    } else if ((part == kContext && x.code == 341) || (part == kOutside && x.code == 344 && block.handle.empty())) {
      block.handle = x.value;
    } else if (part == kContext && x.code == 15) {
      block.at = As_Pt(dxf_real(x.value), y_of(i, 25), 0.0);
    } else if (part == kContext && (x.code == 16 || x.code == 26 || x.code == 36)) {
      block.scale[(x.code - 16) / 10] = dxf_real(x.value);
    } else if (part == kContext && x.code == 46) {
      block.angle = dxf_real(x.value);
    } else if (part == kContext && x.code == 93) {
      block.color = dxf_raw_color(dxf_integer(x.value));
    } else if (part == kContext && x.code == 171) {
      const int alignment = dxf_integer(x.value);
      attachment = alignment >= kAttachTopLeft && alignment <= kAttachTopRight ? alignment : kAttachTopLeft;
    } else if (part == kContext && x.code == 145) {
      landing_gap = dxf_real(x.value);
    } else if (part == kOutside && x.code == 173) {
      attach_left = dxf_integer(x.value);
    } else if (part == kOutside && x.code == 95) {
      attach_right = dxf_integer(x.value);
    } else if (part == kOutside && x.code == 273) {
      attach_top = dxf_integer(x.value);
    } else if (part == kOutside && x.code == 272) {
      attach_bottom = dxf_integer(x.value);
    } else if (part == kOutside && x.code == 170) {
      leader_type = dxf_integer(x.value);
    } else if (part == kOutside && x.code == 291) {
      has_dogleg = dxf_integer(x.value) != 0;
    } else if (part == kOutside && x.code == 91) {
      line_color = dxf_raw_color(dxf_integer(x.value));
    } else if (part == kOutside && x.code == 342) {
      arrow_block = target.header().block_name(std::string(x.value));
    }
  }
  block.place(r, target);
  if (part == kLine) lines.push_back(current);
  if (part == kLine || part == kLeader) finish_leader();
  for (const Leader& leader : leaders) {
    if (leader_type == kMleaderInvisible) break;
    const bool spline = leader_type == kMleaderSpline;
    // The landing runs from the last point towards the text; a spline
    // bends into it instead, ending where it would end.
    const As_Pt& p = leader.last_point;
    const double length = leader.dogleg_length;
    const As_Pt landing_end(p.x() + leader.dogleg.x() * length, p.y() + leader.dogleg.y() * length, 0.0);
    const bool landing = !leader.vertical && leader.have_last && length > 0.0;
    for (std::vector<As_Pt> l : leader.lines) {
      if (spline && landing && !l.empty()) l.back() = landing_end;
      path(l, spline, r, target, line_color);
      if (l.size() >= 2 && arrow > 0.0) dxf_add_arrow(l[0], l[1], arrow, r, target, line_color, arrow_block);
    }
    if (has_dogleg && landing && !spline) path({p, landing_end}, false, r, target, line_color);
  }
  if (!has_text || text.empty()) return;
  Dxf_Mtext_Frame frame;
  frame.insert = text_at;
  frame.height = text_height;
  frame.box_width = text_width;
  frame.attachment = attachment;
  frame.style = text_style;
  frame.color = text_color;
  frame.angle = text_direction.x() != 0.0 || text_direction.y() != 0.0
                    ? std::atan2(text_direction.y(), text_direction.x())
                    : text_angle * kDxfDegree;
  const double width = dxf_place_mtext(text, frame, r, target);
  if (!(width > 0.0) || leader_type == kMleaderInvisible) return;
  // A leader from the side underlines the text from the end of its landing
  // across the gap and the text; one from above or below lines the text's
  // top or bottom, centred on its last point.
  const double ux = std::cos(frame.angle), uy = std::sin(frame.angle);
  for (const Leader& leader : leaders) {
    if (!leader.have_last) continue;
    const As_Pt& p = leader.last_point;
    const double across = (p.x() - text_at.x()) * -uy + (p.y() - text_at.y()) * ux;
    if (leader.vertical) {
      if ((across > 0.0 ? attach_top : attach_bottom) != kOverlineCentre) continue;
      const double h = width / 2;
      path({As_Pt(p.x() - ux * h, p.y() - uy * h, 0.0), As_Pt(p.x() + ux * h, p.y() + uy * h, 0.0)}, false, r, target,
           line_color);
      continue;
    }
    const double d = leader.dogleg_length;
    const As_Pt start(p.x() + leader.dogleg.x() * d, p.y() + leader.dogleg.y() * d, 0.0);
    const bool from_left = (start.x() - text_at.x()) * ux + (start.y() - text_at.y()) * uy < 0.0;
    if (!underlines(from_left ? attach_left : attach_right)) continue;
    const double length = (width + landing_gap) * (from_left ? 1.0 : -1.0);
    path({start, As_Pt(start.x() + ux * length, start.y() + uy * length, 0.0)}, false, r, target, line_color);
  }
}
