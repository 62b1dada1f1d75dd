// Points along a DXF spline given by its control points and knots, or by fit
// points alone, for the kernel's entities that pass through points (splines,
// hatch boundaries).
#pragma once

#include <dxflib/dl_entities.h>

#include <vector>

#include "geometry/as_pt.h"

class MB_Drawable;

// The flag of a periodic spline (group 70 of SPLINE and HELIX records).
constexpr int kDxfSplinePeriodic = 2;

// Highest degree sampled; a higher one uses the control points themselves.
constexpr unsigned kDxfMaxSplineDegree = 25;

// The curve of `degree` over the homogeneous control points and the knots,
// sampled at 4 points per control point (8 to 400 in all, ends included)
// and at each corner: a knot within the curve repeated `degree` times or
// more, where it need not turn smoothly (every inner knot of degree 1).
// `corners`, where given, receives the corners' places among the points.
// Knots missing, of the wrong count, decreasing or without a span are
// taken as clamped and evenly spaced. A periodic spline may give one knot
// more than control points, or none, and closes on itself. With a degree
// out of range the control points themselves are returned.
std::vector<As_Pt> dxf_spline_points(const std::vector<DL_ControlPointData>& control, const std::vector<double>& knots,
                                     unsigned degree, bool periodic = false,
                                     std::vector<size_t>* corners = nullptr);

// The kernel's entities of a curve sampled so: of degree 1 the polyline it
// is; otherwise a spline through the points from each corner to the next,
// since the kernel's splines turn smoothly through their fit points (the
// polyline of the points for a curve of a thousand corners or more).
std::vector<MB_Drawable*> dxf_spline_entities(const std::vector<As_Pt>& points, const std::vector<size_t>& corners,
                                              unsigned degree);

// The cubic through the fit points (chord-length parameters; a zero tangent
// leaves its end free), sampled as dxf_spline_points samples its control
// points. The fit points themselves when the fit fails.
std::vector<As_Pt> dxf_fit_spline_points(const std::vector<As_Pt>& fit, const As_Pt& start_tangent,
                                         const As_Pt& end_tangent);
