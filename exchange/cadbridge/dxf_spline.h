// Points along a DXF spline given by its control points and knots, or by fit
// points alone, for the kernel's entities that pass through points (splines,
// hatch boundaries).
#pragma once

#include <dxflib/dl_entities.h>

#include <vector>

#include "geometry/as_pt.h"

// The flag of a periodic spline (group 70 of SPLINE and HELIX records).
constexpr int kDxfSplinePeriodic = 2;

// Highest degree sampled; a higher one uses the control points themselves.
constexpr unsigned kDxfMaxSplineDegree = 25;

// The curve of `degree` over the homogeneous control points and the knots,
// sampled at 4 points per control point (8 to 400 in all, ends included).
// Knots missing or of the wrong count are taken as clamped and evenly
// spaced. A periodic spline may give one knot more than control points, or
// none, and closes on itself. With knots decreasing or without a span, or a
// degree out of range, the control points themselves are returned.
std::vector<As_Pt> dxf_spline_points(const std::vector<DL_ControlPointData>& control, const std::vector<double>& knots,
                                     unsigned degree, bool periodic = false);

// The cubic through the fit points (chord-length parameters; a zero tangent
// leaves its end free), sampled as dxf_spline_points samples its control
// points. The fit points themselves when the fit fails.
std::vector<As_Pt> dxf_fit_spline_points(const std::vector<As_Pt>& fit, const As_Pt& start_tangent,
                                         const As_Pt& end_tangent);
