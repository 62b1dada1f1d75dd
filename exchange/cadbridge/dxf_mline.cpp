// Multilines: one polyline per element of the multiline's style, through
// the points the record itself gives each element at each vertex, with the
// style's square caps and mitre lines.
#include <algorithm>
#include <vector>

#include "database/entities/mb_line.h"
#include "database/entities/mb_polyline.h"
#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_guard.h"

namespace {

// Flags of a multiline style (group 70).
constexpr int kStyleMitres = 2;
constexpr int kStyleStartSquare = 16;
constexpr int kStyleEndSquare = 256;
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

void dxf_add_mline(const Dxf_Record& r, Dxf_Target& target, const Dxf_Mline_Styles& styles) {
  const std::vector<Vertex> vertices = vertices_of(r);
  if (vertices.size() < 2) {
    target.skip("MLINE with fewer than two vertices");
    return;
  }
  const Dxf_Mline_Style* style = styles.find(r);
  size_t elements = 0;
  for (const Vertex& v : vertices) elements = std::max(elements, v.along.size());
  // An element of BYLAYER or BYBLOCK colour takes the multiline's own.
  auto color_of = [&](size_t element) -> int64_t {
    const int aci = style && element < style->colors.size() ? style->colors[element] : kDxfByLayer;
    return aci <= kDxfByBlock || aci >= kDxfByLayer ? -1 : int64_t(dxf_aci_color(aci));
  };
  const int flags = r.integer(71, 0);
  const bool closed = (flags & kMlineClosed) != 0 && vertices.size() > 2;
  for (size_t e = 0; e < elements; ++e) {
    const size_t n = vertices.size() + (closed ? 1 : 0);
    MB_Pline_Pos* array = new MB_Pline_Pos[n];
    for (size_t i = 0; i < n; ++i) array[i].point = on_mitre(vertices[i % vertices.size()], e);
    target.place(new MB_Polyline(false, uint16_t(n), array), r, color_of(e));
  }
  if (!style || elements < 2) return;
  const size_t last = elements - 1;
  if (!closed && (style->flags & kStyleStartSquare) && !(flags & kMlineNoStartCaps)) {
    line(on_mitre(vertices.front(), 0), on_mitre(vertices.front(), last), r, target, -1);
  }
  if (!closed && (style->flags & kStyleEndSquare) && !(flags & kMlineNoEndCaps)) {
    line(on_mitre(vertices.back(), 0), on_mitre(vertices.back(), last), r, target, -1);
  }
  if (style->flags & kStyleMitres) {
    const size_t from = closed ? 0 : 1, to = closed ? vertices.size() : vertices.size() - 1;
    for (size_t i = from; i < to; ++i) line(on_mitre(vertices[i], 0), on_mitre(vertices[i], last), r, target, -1);
  }
}
