// HELIX records: the spline the record carries (its AcDbSpline groups:
// degree 71, flags 70, knots 40, control points 10/20/30 with weights 41),
// seen from above as every curve is; the helix's own groups (axis, radius,
// turns) after its AcDbHelix marker only describe it.
#include <string_view>
#include <vector>

#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_guard.h"
#include "exchange/cadbridge/dxf_spline.h"

namespace {

// Bounds of one record: more control points or knots than this are left out.
constexpr size_t kMaxControlPoints = size_t(1) << 16;

}  // namespace

void dxf_add_helix(const Dxf_Record& r, Dxf_Target& target) {
  std::vector<DL_ControlPointData> control;
  std::vector<double> knots;
  size_t weighted = 0;
  bool in_spline = false;
  for (const Dxf_Group& g : r.groups) {
    if (g.code == kDxfSubclassMarker) {
      in_spline = g.value == std::string_view("AcDbSpline");
      continue;
    }
    if (!in_spline) continue;
    const double v = dxf_real(g.value);
    if (g.code == 10 && control.size() < kMaxControlPoints) control.emplace_back(v, 0.0, 0.0, 1.0);
    if (g.code == 20 && !control.empty()) control.back().y = v;
    if (g.code == 30 && !control.empty()) control.back().z = v;
    if (g.code == 40 && knots.size() < kMaxControlPoints) knots.push_back(v);
    if (g.code == 41 && weighted < control.size()) control[weighted++].w = v;
  }
  int degree = 3, flags = 0;
  for (const Dxf_Group& g : r.groups) {
    if (g.code == 71) degree = dxf_integer(g.value);
    if (g.code == 70) flags = dxf_integer(g.value);
  }
  std::vector<size_t> corners;
  const std::vector<As_Pt> points =
      control.size() >= 2 && degree > 0
          ? dxf_spline_points(control, knots, unsigned(degree), (flags & kDxfSplinePeriodic) != 0, &corners)
          : std::vector<As_Pt>();
  if (points.size() < 2) {
    target.skip("HELIX without points");
    return;
  }
  for (MB_Drawable* piece : dxf_spline_entities(points, corners, unsigned(degree))) target.place(piece, r);
}
