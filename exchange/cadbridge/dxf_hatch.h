// HATCH entities, read from the record's own groups: dxflib keeps neither
// polyline bulges, spline edges, the island style nor the pattern's lines.
// The guard reads each HATCH record into a Dxf_Hatch (boundaries flattened
// into rings, within bounds) and hands dxflib the record without its
// boundaries; the builder then makes the kernel entity.
//
// A solid fill becomes solids, one per outer ring with its holes, so
// islands stay open; a pattern becomes the kernel's hatch with the pattern's lines
// as the record gives them (already scaled and turned), moved to start from
// the boundary's lower left corner as the kernel lays them, and mirrored
// for a plane facing down. Islands follow the hatch style: every ring (odd
// parity), the outer ring and its first islands (outermost), or the outer
// rings alone (ignore).
#pragma once

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "exchange/cadbridge/dxf_record.h"
#include "geometry/as_pt.h"

class MB_Geom;

// A gradient fill (group 450): its kind (470), the turn of its direction
// (460, radians) and its two colours, each a true colour (421, 0xRRGGBB)
// or else a colour number (63); -1 and 0 where the file gives none.
struct Dxf_Gradient {
  bool on = false;
  std::string name = "LINEAR";
  double angle = 0.0;
  double tint = 0.0;  // 462: the grey of a one-colour gradient's second colour
  int rgb[2] = {-1, -1};
  int aci[2] = {0, 0};
};

struct Dxf_Hatch {
  bool solid = false;
  Dxf_Gradient gradient;
  // Its opacity, from a transparency given by alpha (440): 0 clear, 255
  // opaque (as where the file gives none).
  int alpha = 255;
  // The rings left after the island style, each without its closing point,
  // and how many rings hold each (empty when too many rings to sort).
  std::vector<std::vector<As_Pt>> rings;
  std::vector<size_t> depth;
  // Pattern lines in the kernel's notation, in drawing units, as drawn on
  // the world's XY plane and from the lower left corner of the rings there
  // (where the kernel lays a pattern from).
  std::vector<std::string> pattern_lines;
  // Why part of the hatch was left out, one line each.
  std::vector<std::string> problems;
};

// Bounds of one hatch: boundary points in all, and pieces of one curved edge.
constexpr size_t kDxfHatchMaxPoints = size_t(1) << 20;
constexpr int kDxfHatchArcPieces = 72;  // per full turn

// The arc of a polyline segment from p0 to p1 (on XY) of bulge b, the
// tangent of a quarter of its angle, positive counter-clockwise: its centre,
// the angle of p0 about it and the signed angle it sweeps. False for a
// straight segment (no bulge, coincident ends or a bulge not finite).
bool dxf_bulge_arc(const As_Pt& p0, const As_Pt& p1, double b, As_Pt& centre, double& start, double& sweep);

// The hatch of a HATCH record's groups (the record's 0 group first); a
// predefined pattern the record names without its lines is the standard
// library's, metric or in inches as the drawing's $MEASUREMENT says.
Dxf_Hatch dxf_read_hatch(const std::vector<Dxf_Group>& groups, bool metric = false);

// The kernel entities of a hatch, not yet built for display: one hatch of
// the pattern, or for a solid fill one solid per outer ring with its holes;
// none without a ring.
std::vector<MB_Geom*> dxf_hatch_entities(const Dxf_Hatch& hatch);

// A gradient fill as bands of solids, each with its colour (0x00BBGGRR),
// from its first colour to its second as its kind lays them: along its
// direction (linear and cylindrical kinds, the curved ones easing in or
// out), or about the middle of the boundary (spherical kinds, the larger
// discs first); `first` and `second` are the two colours. Empty when the
// hatch has no ring.
std::vector<std::pair<MB_Geom*, uint32_t>> dxf_gradient_entities(const Dxf_Hatch& hatch, uint32_t first,
                                                                 uint32_t second);
