// Sampling a DXF spline by de Boor's algorithm.
#include "exchange/cadbridge/dxf_spline.h"

#include <algorithm>

#include "database/entities/mb_bspline.h"
#include "database/entities/mb_lines.h"
#include "geometry/curves/spline_fit.h"

namespace {

// Points a spline given by control points is sampled at, per control point,
// and in all.
constexpr int kSamplesPerControl = 4;
constexpr int kMinSamples = 8;
constexpr int kMaxSamples = 400;
// Past this many corners a curve is drawn as the polyline of its samples,
// which holds every corner, rather than as that many splines.
constexpr size_t kMaxSplinePieces = 1024;

// A point of the B-spline of `degree` over `knots` with homogeneous control
// points, at t in [knots[degree], knots[n]].
As_Pt de_boor(const std::vector<DL_ControlPointData>& ctl, const std::vector<double>& knots, int degree, double t) {
  const int n = int(ctl.size());
  // The span: the last knot at or before t, from knots[degree] to knots[n - 1].
  const auto after = std::upper_bound(knots.begin() + degree + 1, knots.begin() + n, t);
  const int k = int(after - knots.begin()) - 1;
  double d[kDxfMaxSplineDegree + 1][4];
  for (int j = 0; j <= degree; ++j) {
    const DL_ControlPointData& c = ctl[size_t(j + k - degree)];
    double w = c.w > 0.0 ? c.w : 1.0;
    d[j][0] = c.x * w;
    d[j][1] = c.y * w;
    d[j][2] = c.z * w;
    d[j][3] = w;
  }
  for (int r = 1; r <= degree; ++r) {
    for (int j = degree; j >= r; --j) {
      double left = knots[size_t(j + k - degree)];
      double right = knots[size_t(j + 1 + k - r)];
      double a = right > left ? (t - left) / (right - left) : 0.0;
      for (int c = 0; c < 4; ++c) d[j][c] = (1.0 - a) * d[j - 1][c] + a * d[j][c];
    }
  }
  double w = d[degree][3] != 0.0 ? d[degree][3] : 1.0;
  return As_Pt(d[degree][0] / w, d[degree][1] / w, d[degree][2] / w);
}

bool increasing(const std::vector<double>& knots) {
  for (size_t i = 1; i < knots.size(); ++i) {
    if (!(knots[i] >= knots[i - 1])) return false;
  }
  return true;
}

// A periodic spline as an open one: its first `degree` control points
// repeated after its last, and its knots continued by their period on both
// sides. `knots` holds one knot more than there are control points (the
// periodic form) or none (uniform spacing).
void unwrap_periodic(std::vector<DL_ControlPointData>& control, std::vector<double>& knots, unsigned degree) {
  const size_t n = control.size(), p = degree;
  if (knots.size() != n + 1) {
    knots.clear();
    for (size_t i = 0; i <= n; ++i) knots.push_back(double(i));
  }
  const double period = knots[n] - knots[0];
  std::vector<double> open;
  for (size_t j = p; j > 0; --j) open.push_back(knots[n - j] - period);
  open.insert(open.end(), knots.begin(), knots.end());
  for (size_t j = 1; j <= p; ++j) open.push_back(knots[j] + period);
  knots = std::move(open);
  for (size_t j = 0; j < p; ++j) control.push_back(control[j]);
}

// Knots that clamp the curve to its first and last control points, evenly
// spaced between.
std::vector<double> clamped_knots(size_t n, unsigned degree) {
  std::vector<double> knots(degree + 1, 0.0);
  for (size_t i = 1; i + degree < n; ++i) knots.push_back(double(i));
  knots.insert(knots.end(), degree + 1, double(n - degree));
  return knots;
}

// The parameters of the corners within (a, b): the knots repeated at least
// `degree` times, where the curve need not turn smoothly.
std::vector<double> corner_knots(const std::vector<double>& knots, unsigned degree, double a, double b) {
  std::vector<double> corners;
  for (size_t i = 0; i < knots.size();) {
    size_t j = i;
    while (j < knots.size() && knots[j] == knots[i]) ++j;
    if (j - i >= degree && knots[i] > a && knots[i] < b) corners.push_back(knots[i]);
    i = j;
  }
  return corners;
}

}  // namespace

std::vector<As_Pt> dxf_spline_points(const std::vector<DL_ControlPointData>& given_control,
                                     const std::vector<double>& given_knots, unsigned degree, bool periodic,
                                     std::vector<size_t>* corners) {
  std::vector<As_Pt> points;
  if (corners) corners->clear();
  std::vector<DL_ControlPointData> control = given_control;
  std::vector<double> knots = given_knots;
  if (degree >= 1 && degree <= kDxfMaxSplineDegree && control.size() > degree) {
    if (periodic && (knots.empty() || (knots.size() == control.size() + 1 && increasing(knots)))) {
      unwrap_periodic(control, knots, degree);
    } else if (knots.size() != control.size() + degree + 1 || !increasing(knots) ||
               !(knots[control.size()] > knots[degree])) {
      // dxflib pads a knot count the file announces but leaves out with
      // zeros: such knots, like too few or too many, are none.
      knots = clamped_knots(control.size(), degree);
    }
  }
  const size_t n = control.size();
  const bool knots_ok =
      degree >= 1 && degree <= kDxfMaxSplineDegree && n > degree && knots.size() == n + degree + 1 && increasing(knots);
  if (knots_ok && knots[n] > knots[degree]) {
    const int samples = std::min(kMaxSamples, std::max(kMinSamples, int(n) * kSamplesPerControl));
    const double a = knots[degree], b = knots[n];
    // Even steps, and every corner among them, in order: a corner within a
    // hair of a step takes its place.
    const std::vector<double> sharp = corner_knots(knots, degree, a, b);
    const double hair = (b - a) * 1e-9;
    size_t next = 0;
    for (int i = 0; i <= samples; ++i) {
      double t = a + (b - a) * i / samples;
      for (; next < sharp.size() && sharp[next] <= t + hair; ++next) {
        if (sharp[next] >= t - hair) {
          t = sharp[next];
          if (corners) corners->push_back(points.size());
        } else {
          points.push_back(de_boor(control, knots, int(degree), sharp[next]));
          if (corners) corners->push_back(points.size() - 1);
        }
      }
      points.push_back(de_boor(control, knots, int(degree), t));
    }
  } else {
    for (const DL_ControlPointData& c : control) points.emplace_back(c.x, c.y, c.z);
  }
  return points;
}

std::vector<As_Pt> dxf_fit_spline_points(const std::vector<As_Pt>& fit, const As_Pt& start_tangent,
                                         const As_Pt& end_tangent) {
  double st[3] = {start_tangent.x(), start_tangent.y(), start_tangent.z()};
  double et[3] = {end_tangent.x(), end_tangent.y(), end_tangent.z()};
  Generate_Spline gen(3, int(fit.size()), 1e-9, st, et, 0, 1.0);
  if (fit.size() < 2 || gen.count != int(fit.size())) return fit;
  for (size_t i = 0; i < fit.size(); ++i) {
    gen.fit_points[i][0] = fit[i].x();
    gen.fit_points[i][1] = fit[i].y();
    gen.fit_points[i][2] = fit[i].z();
  }
  gen.generate();
  if (gen.control_count < 2 || !gen.control_points || !gen.knots) return fit;
  std::vector<DL_ControlPointData> control;
  for (int i = 0; i < gen.control_count; ++i) {
    control.emplace_back(gen.control_points[i][0], gen.control_points[i][1], gen.control_points[i][2], 1.0);
  }
  const std::vector<double> knots(gen.knots, gen.knots + gen.knot_count);
  return dxf_spline_points(control, knots, 3);
}

std::vector<MB_Drawable*> dxf_spline_entities(const std::vector<As_Pt>& points, const std::vector<size_t>& corners,
                                              unsigned degree) {
  std::vector<MB_Drawable*> pieces;
  if (points.size() < 2) return pieces;
  if (degree == 1 || corners.size() >= kMaxSplinePieces) {
    MB_Lines* polyline = new MB_Lines(int(points.size()));
    std::copy(points.begin(), points.end(), polyline->points());
    pieces.push_back(polyline);
    return pieces;
  }
  size_t from = 0;
  for (size_t k = 0; k <= corners.size(); ++k) {
    const size_t to = k < corners.size() ? std::min(corners[k], points.size() - 1) : points.size() - 1;
    if (to <= from) continue;
    MB_Bspline* spline = new MB_Bspline(0, int(to - from + 1));
    std::copy(points.begin() + std::ptrdiff_t(from), points.begin() + std::ptrdiff_t(to) + 1,
              spline->fitpts().points());
    pieces.push_back(spline);
    from = to;
  }
  return pieces;
}
