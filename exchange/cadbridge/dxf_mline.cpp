// Multilines: one polyline per element of the multiline's style, through
// the points the record itself gives each element at each vertex, with the
// style's fill between its outer elements, square and round caps and mitre
// lines.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "database/entities/mb_line.h"
#include "database/entities/mb_polyline.h"
#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_guard.h"
#include "exchange/cadbridge/dxf_hatch.h"

namespace {

// Flags of a multiline style (group 70).
constexpr int kStyleFill = 1;
constexpr int kStyleMitres = 2;
constexpr int kStyleStartSquare = 16;
constexpr int kStyleStartInnerArcs = 32;
constexpr int kStyleStartRound = 64;
constexpr int kStyleEndSquare = 256;
constexpr int kStyleEndInnerArcs = 512;
constexpr int kStyleEndRound = 1024;
// Flags of a multiline (group 71).
constexpr int kMlineClosed = 2;
constexpr int kMlineNoStartCaps = 4;
constexpr int kMlineNoEndCaps = 8;
// A style has at most 16 elements.
constexpr size_t kMaxElements = 16;

struct Vertex {
  As_Pt point;
  As_Pt mitre;                // unit direction along which the elements lie
  std::vector<double> along;  // per element, its distance along the mitre
};

// The record's vertices: 11 the point, 12 the segment's direction, 13 the
// mitre's, then per element 74 its parameter count and that many 41 groups
// (the first is the distance along the mitre), 75 its fill parameter count
// and that many 42 groups.
std::vector<Vertex> vertices_of(const Dxf_Record& r) {
  std::vector<Vertex> out;
  int left41 = 0;
  bool first41 = false;
  for (const Dxf_Group& g : r.groups) {
    const double v = g.code >= 10 && g.code < 60 ? dxf_real(g.value) : 0.0;
    switch (g.code) {
      case 11:
        // Room for the closing point of a closed multiline.
        if (out.size() + 1 >= size_t(MB_Polyline::kMaxCount)) return out;
        out.push_back(Vertex{As_Pt(v, 0.0, 0.0), As_Pt(0.0, 1.0, 0.0), {}});
        break;
      case 21:
        if (!out.empty()) out.back().point = As_Pt(out.back().point.x(), v, 0.0);
        break;
      case 13:
        if (!out.empty()) out.back().mitre = As_Pt(v, out.back().mitre.y(), 0.0);
        break;
      case 23:
        if (!out.empty()) out.back().mitre = As_Pt(out.back().mitre.x(), v, 0.0);
        break;
      case 74:
        left41 = std::max(0, dxf_integer(g.value));
        first41 = true;
        if (!out.empty() && out.back().along.size() < kMaxElements) out.back().along.push_back(0.0);
        break;
      case 41:
        if (left41 > 0) {
          if (first41 && !out.empty() && !out.back().along.empty()) out.back().along.back() = v;
          first41 = false;
          --left41;
        }
        break;
      default: break;
    }
  }
  return out;
}

As_Pt on_mitre(const Vertex& v, size_t element) {
  const double d = element < v.along.size() ? v.along[element] : 0.0;
  return As_Pt(v.point.x() + v.mitre.x() * d, v.point.y() + v.mitre.y() * d, 0.0);
}

void line(const As_Pt& a, const As_Pt& b, const Dxf_Record& r, Dxf_Target& target, int64_t color) {
  if (a.x() == b.x() && a.y() == b.y()) return;
  target.place(new MB_Line(a, b), r, color);
}

// The unit normal of a to b on the side of `outward`.
As_Pt outward_normal(const As_Pt& a, const As_Pt& b, const As_Pt& outward) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y(), len = std::hypot(dx, dy);
  const double side = dy * outward.x() - dx * outward.y() >= 0.0 ? 1.0 : -1.0;
  return As_Pt(side * dy / len, -side * dx / len, 0.0);
}

// The points of the half circle from a to b that bulges towards `outward`,
// both ends left out.
std::vector<As_Pt> half_circle_points(const As_Pt& a, const As_Pt& b, const As_Pt& outward) {
  std::vector<As_Pt> out;
  if (a.x() == b.x() && a.y() == b.y()) return out;
  const As_Pt n = outward_normal(a, b, outward);
  const double cx = (a.x() + b.x()) / 2, cy = (a.y() + b.y()) / 2, r = std::hypot(a.x() - cx, a.y() - cy);
  const double ux = (a.x() - cx) / r, uy = (a.y() - cy) / r;
  const int pieces = kDxfHatchArcPieces / 2;
  for (int i = 1; i < pieces; ++i) {
    const double t = qm_pi * i / pieces, c = std::cos(t), s = std::sin(t);
    out.emplace_back(cx + r * (ux * c + n.x() * s), cy + r * (uy * c + n.y() * s), 0.0);
  }
  return out;
}

// A cap or mitre between two elements, each half in its element's colour:
// a line, or a half circle that bulges towards `outward` as two quarters.
void join(const Vertex& v, size_t from, size_t to, const As_Pt* outward, const Dxf_Record& r, Dxf_Target& target,
          const std::function<int64_t(size_t)>& color_of) {
  const As_Pt a = on_mitre(v, from), b = on_mitre(v, to);
  if (a.x() == b.x() && a.y() == b.y()) return;
  const double cx = (a.x() + b.x()) / 2, cy = (a.y() + b.y()) / 2;
  if (!outward) {
    line(a, As_Pt(cx, cy, 0.0), r, target, color_of(from));
    line(As_Pt(cx, cy, 0.0), b, r, target, color_of(to));
    return;
  }
  const As_Pt n = outward_normal(a, b, *outward);
  const double radius = std::hypot(a.x() - cx, a.y() - cy);
  const As_Pt top(cx + n.x() * radius, cy + n.y() * radius, 0.0);
  // A positive bulge turns counter-clockwise, its arc right of its chord;
  // a quarter circle's bulge is tan(22.5 degrees).
  const double right = (b.y() - a.y()) * outward->x() - (b.x() - a.x()) * outward->y();
  const double bulge = (right >= 0.0 ? 1.0 : -1.0) * std::tan(qm_pi / 8);
  auto quarter = [&](const As_Pt& p, const As_Pt& q, size_t element) {
    MB_Pline_Pos* array = new MB_Pline_Pos[2];
    array[0].point = p;
    array[0].bulge = bulge;
    array[1].point = q;
    target.place(new MB_Polyline(false, 2, array), r, color_of(element));
  };
  quarter(a, top, from);
  quarter(top, b, to);
}

// The caps at one end: the outer elements joined by a line (square) or a
// half circle (round), and the inner pairs by half circles.
void cap(const Vertex& v, size_t last, const As_Pt& outward, bool square, bool round, bool inner, const Dxf_Record& r,
         Dxf_Target& target, const std::function<int64_t(size_t)>& color_of) {
  if (square) join(v, 0, last, nullptr, r, target, color_of);
  if (round) join(v, 0, last, &outward, r, target, color_of);
  for (size_t i = 1; inner && i < last - i; ++i) join(v, i, last - i, &outward, r, target, color_of);
}

double signed_area(const std::vector<As_Pt>& ring) {
  double a = 0.0;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    a += ring[j].x() * ring[i].y() - ring[i].x() * ring[j].y();
  }
  return a / 2.0;
}

// The fill between the outer elements: the band of an open multiline, with
// its round caps, or the ring between the two loops of a closed one.
void fill(const std::vector<Vertex>& vertices, size_t last, bool closed, const As_Pt* start_round,
          const As_Pt* end_round, int64_t color, const Dxf_Record& r, Dxf_Target& target) {
  Dxf_Hatch band;
  band.solid = true;
  std::vector<As_Pt> first, other;
  for (const Vertex& v : vertices) first.push_back(on_mitre(v, 0)), other.push_back(on_mitre(v, last));
  if (closed) {
    const bool first_outside = std::fabs(signed_area(first)) >= std::fabs(signed_area(other));
    band.rings = {first_outside ? first : other, first_outside ? other : first};
    band.depth = {0, 1};
  } else {
    if (end_round) {
      const std::vector<As_Pt> arc = half_circle_points(first.back(), other.back(), *end_round);
      first.insert(first.end(), arc.begin(), arc.end());
    }
    first.insert(first.end(), other.rbegin(), other.rend());
    if (start_round) {
      const std::vector<As_Pt> arc = half_circle_points(other.front(), on_mitre(vertices.front(), 0), *start_round);
      first.insert(first.end(), arc.begin(), arc.end());
    }
    band.rings = {first};
    band.depth = {0};
  }
  for (MB_Geom* solid : dxf_hatch_entities(band)) target.place(solid, r, color);
}

As_Pt direction(const As_Pt& from, const As_Pt& to) { return As_Pt(to.x() - from.x(), to.y() - from.y(), 0.0); }

}  // namespace

void Dxf_Mline_Styles::add(const Dxf_Record& style) {
  Dxf_Mline_Style s;
  s.flags = style.integer(70, 0);
  bool in_elements = false;
  for (const Dxf_Group& g : style.groups) {
    if (g.code == 49) {
      in_elements = true;
      if (s.colors.size() < kMaxElements) s.colors.push_back(kDxfByLayer);
    } else if (g.code == 62 && in_elements && !s.colors.empty()) {
      s.colors.back() = dxf_integer(g.value);
    } else if (g.code == 62 && !in_elements) {
      s.fill_color = dxf_integer(g.value);
    }
  }
  by_handle_[style.text(5)] = s;
  by_name_[dxf_upper(style.text(2))] = s;
}

const Dxf_Mline_Style* Dxf_Mline_Styles::find(const Dxf_Record& mline) const {
  auto h = by_handle_.find(mline.text(340));
  if (mline.has(340) && h != by_handle_.end()) return &h->second;
  auto n = by_name_.find(dxf_upper(mline.text(2, "Standard")));
  return n != by_name_.end() ? &n->second : nullptr;
}

void dxf_add_mline(const Dxf_Record& record, Dxf_Target& target, const Dxf_Mline_Styles& styles) {
  const std::vector<Vertex> vertices = vertices_of(record);
  if (vertices.size() < 2) {
    target.skip("MLINE with fewer than two vertices");
    return;
  }
  const Dxf_Mline_Style* style = styles.find(record);
  size_t elements = 0;
  for (const Vertex& v : vertices) elements = std::max(elements, v.along.size());
  const std::function<int64_t(size_t)> color_of = [&](size_t element) {
    return dxf_part_color(style && element < style->colors.size() ? style->colors[element] : kDxfByBlock);
  };
  const int flags = record.integer(71, 0);
  // Each element, cap and mitre is placed from the record: from the groups
  // placing reads, not all its vertices' groups each time.
  const Dxf_Record r = Dxf_Target::placing(record);
  const bool closed = (flags & kMlineClosed) != 0 && vertices.size() > 2;
  const size_t last = elements > 0 ? elements - 1 : 0;
  const int f = style ? style->flags : 0;
  const bool start_caps = !closed && !(flags & kMlineNoStartCaps), end_caps = !closed && !(flags & kMlineNoEndCaps);
  const As_Pt back = direction(vertices[1].point, vertices[0].point);
  const As_Pt ahead = direction(vertices[vertices.size() - 2].point, vertices.back().point);
  // The fill lies beneath the elements.
  if ((f & kStyleFill) && elements >= 2) {
    fill(vertices, last, closed, start_caps && (f & kStyleStartRound) ? &back : nullptr,
         end_caps && (f & kStyleEndRound) ? &ahead : nullptr,
         dxf_part_color(style->fill_color), r, target);
  }
  for (size_t e = 0; e < elements; ++e) {
    const size_t n = vertices.size() + (closed ? 1 : 0);
    MB_Pline_Pos* array = new MB_Pline_Pos[n];
    for (size_t i = 0; i < n; ++i) array[i].point = on_mitre(vertices[i % vertices.size()], e);
    target.place(new MB_Polyline(false, uint16_t(n), array), r, color_of(e));
  }
  if (!style || elements < 2) return;
  if (start_caps) {
    cap(vertices.front(), last, back, f & kStyleStartSquare, f & kStyleStartRound, f & kStyleStartInnerArcs, r,
        target, color_of);
  }
  if (end_caps) {
    cap(vertices.back(), last, ahead, f & kStyleEndSquare, f & kStyleEndRound, f & kStyleEndInnerArcs, r, target,
        color_of);
  }
  if (f & kStyleMitres) {
    const size_t from = closed ? 0 : 1, to = closed ? vertices.size() : vertices.size() - 1;
    for (size_t i = from; i < to; ++i) join(vertices[i], 0, last, nullptr, r, target, color_of);
  }
}
