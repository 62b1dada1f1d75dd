// HATCH entities: every boundary kind, solid fills with islands, pattern
// lines, and hostile boundaries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/entities/mb_hatch.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_solid.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_guard.h"
#include "geometry/as_loop.h"
#include "geometry/as_pt_set.h"
#include "tests/cadbridge/dxf_fixture.h"

namespace {

using ID = MB_Object;

// A HATCH record around its boundary paths; `tail` follows the paths.
std::string hatch(bool solid, int paths, const std::string& body, const std::string& tail = "75\n0\n") {
  return "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\n" + std::string(solid ? "SOLID" : "USER") + "\n70\n" +
         (solid ? "1" : "0") + "\n71\n0\n91\n" + std::to_string(paths) + "\n" + body + tail;
}

// A polyline path through the square of side s centred on (c, c).
std::string square(double c, double s) {
  const double a = c - s / 2, b = c + s / 2;
  auto v = [](double x, double y) { return "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n"; };
  return "92\n2\n72\n0\n73\n1\n93\n4\n" + v(a, a) + v(b, a) + v(b, b) + v(a, b) + "97\n0\n";
}

// The same square as line edges (no 93 count, no 97), in the same order.
std::string square_edges(double c, double s) {
  const double a = c - s / 2, b = c + s / 2;
  auto edge = [](double x0, double y0, double x1, double y1) {
    return "72\n1\n10\n" + std::to_string(x0) + "\n20\n" + std::to_string(y0) + "\n11\n" + std::to_string(x1) +
           "\n21\n" + std::to_string(y1) + "\n";
  };
  return edge(a, a, b, a) + edge(b, a, b, b) + edge(b, b, a, b) + edge(a, b, a, a);
}

// The extents of the points, as {xmin, ymin, xmax, ymax}.
std::array<double, 4> bounds(const As_Pt* p, int n) {
  std::array<double, 4> r = {1e300, 1e300, -1e300, -1e300};
  for (int i = 0; i < n; ++i) {
    r[0] = std::min(r[0], p[i].x()), r[1] = std::min(r[1], p[i].y());
    r[2] = std::max(r[2], p[i].x()), r[3] = std::max(r[3], p[i].y());
  }
  return r;
}

TEST(DxfHatch, EveryBoundaryKindMakesAClosedRing) {
  // Each path bounds the same region, [0, 10] x [0, 10] or a curve within it.
  const struct {
    const char* what;
    std::string path;
    std::array<double, 4> box;
  } cases[] = {
      {"polyline with a bulge: a half disc on top of the square's bottom edge",
       "92\n2\n72\n1\n73\n1\n93\n2\n10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n42\n0\n97\n0\n", {0, -5, 10, 0}},
      {"lines",
       "92\n1\n93\n3\n72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n72\n1\n10\n10\n20\n0\n11\n10\n21\n10\n"
       "72\n1\n10\n10\n20\n10\n11\n0\n21\n0\n97\n0\n",
       {0, 0, 10, 10}},
      {"polyline whose vertices carry heights, as QGIS writes them",
       "92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n30\n2\n10\n10\n20\n0\n30\n4\n10\n10\n20\n10\n30\n6\n97\n0\n",
       {0, 0, 10, 10}},
      {"a full circle as an arc edge", "92\n1\n93\n1\n72\n2\n10\n5\n20\n5\n40\n5\n50\n0\n51\n360\n73\n1\n97\n0\n",
       {0, 0, 10, 10}},
      {"a clockwise half arc closed by a line",
       "92\n1\n93\n2\n72\n2\n10\n5\n20\n0\n40\n5\n50\n0\n51\n180\n73\n0\n"
       "72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n97\n0\n",
       {0, -5, 10, 0}},
      {"a full ellipse edge", "92\n1\n93\n1\n72\n3\n10\n5\n20\n5\n11\n5\n21\n0\n40\n0.5\n50\n0\n51\n360\n73\n1\n97\n0\n",
       {0, 2.5, 10, 7.5}},
      {"a spline edge closed by a line",
       "92\n1\n93\n2\n72\n4\n94\n1\n73\n0\n74\n0\n95\n4\n96\n2\n40\n0\n40\n0\n40\n1\n40\n1\n"
       "10\n0\n20\n0\n10\n10\n20\n10\n72\n1\n10\n10\n20\n10\n11\n10\n21\n0\n97\n0\n",
       {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities(hatch(true, 1, c.path)));
    ASSERT_TRUE(load.ok);
    MB_Solid* solid = load.first<MB_Solid>(ID::ID_SOLID);
    ASSERT_NE(solid, nullptr);
    ASSERT_GE(solid->count(), 4);
    const As_Pt* p = solid->points();
    EXPECT_EQ(p[0].x(), p[solid->count() - 1].x());  // the ring closes
    EXPECT_EQ(p[0].y(), p[solid->count() - 1].y());
    const auto box = bounds(p, solid->count());
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[size_t(k)], c.box[size_t(k)], 0.01) << k;
  }
}

// A spline edge of fit points alone (no control points) is the smooth curve
// through them, leaving each end along its tangent, not the polygon of the
// fit points.
TEST(DxfHatch, SplineEdgesOfFitPointsAreCurves) {
  Dxf_Load load;
  load.text(dxf_entities(hatch(true, 1,
                               "92\n1\n93\n2\n72\n4\n94\n3\n73\n0\n74\n0\n95\n0\n96\n0\n97\n3\n"
                               "11\n0\n21\n0\n11\n5\n21\n5\n11\n10\n21\n0\n12\n0\n22\n1\n13\n0\n23\n-1\n"
                               "72\n1\n10\n10\n20\n0\n11\n0\n21\n0\n97\n0\n")));
  ASSERT_TRUE(load.ok);
  MB_Solid* solid = load.first<MB_Solid>(ID::ID_SOLID);
  ASSERT_NE(solid, nullptr);
  const As_Pt* p = solid->points();
  const int n = solid->count();
  ASSERT_GT(n, 8);
  bool through_top = false;
  int near_ends = 0;
  for (int i = 0; i < n; ++i) {
    through_top = through_top || (std::fabs(p[i].x() - 5) < 1e-6 && std::fabs(p[i].y() - 5) < 1e-6);
    // Upright at both ends: points close to either end lie well above the
    // polygon's 45-degree sides.
    if (p[i].y() > 0.5 && (p[i].x() < 2 || p[i].x() > 8)) {
      ++near_ends;
      EXPECT_GT(p[i].y(), std::min(p[i].x(), 10 - p[i].x()) + 0.5) << i;
    }
  }
  EXPECT_TRUE(through_top);
  EXPECT_GE(near_ends, 2);
  const auto box = bounds(p, n);
  EXPECT_NEAR(box[0], 0.0, 1e-9);
  EXPECT_NEAR(box[2], 10.0, 1e-9);
  EXPECT_NEAR(box[3], 5.0, 1e-6);
}

// Islands: a square in a square in a square, drawn by each hatch style.
TEST(DxfHatch, IslandsFollowTheHatchStyle) {
  const std::string paths = square(0, 30) + square(0, 20) + square(0, 10);
  const struct {
    int style;
    size_t rings;
  } cases[] = {{0, 3}, {1, 2}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    Dxf_Load load;
    load.text(dxf_entities(hatch(false, 3, paths, "75\n" + std::to_string(c.style) + "\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n"
                                                      "53\n45\n43\n0\n44\n0\n45\n-1\n46\n1\n79\n0\n")));
    ASSERT_TRUE(load.ok);
    MB_Hatch* h = load.first<MB_Hatch>(ID::ID_HATCH);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(size_t(h->loop_list().count()), c.rings);
    // The pattern's line: 45 degrees, offset (-1, 1) is 1.414 across.
    ASSERT_EQ(h->pattern()->line_list().count(), 1);
    const std::string line = static_cast<MB_String*>(h->pattern()->line_list().head()->entity())->ascii();
    EXPECT_EQ(line.substr(0, 4), "45, ");
    EXPECT_NE(line.find("1.414213562"), std::string::npos) << line;
    h->build_draw();
    EXPECT_FALSE(h->line_sets().is_empty());
  }
}

// An island keeps its hole open, whether the file gives it a path of its
// own or lists it after the outline in one path of edges (as LibreCAD
// writes them), where no seam may join the two.
TEST(DxfHatch, SolidWithAnIslandKeepsItsHoleOpen) {
  const struct {
    const char* what;
    int paths;
    std::string body;
  } cases[] = {
      {"two paths", 2, square(0, 20) + square(0, 10)},
      {"one path of edges", 1, "92\n1\n93\n8\n" + square_edges(0, 20) + square_edges(0, 10) + "97\n0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities(hatch(true, c.paths, c.body)));
    ASSERT_TRUE(load.ok);
    MB_Solid* solid = load.first<MB_Solid>(ID::ID_SOLID);
    ASSERT_NE(solid, nullptr);
    // The hole's closed ring spliced in at the outer corner nearest to it
    // (the first), and the way back to that corner.
    EXPECT_EQ(solid->count(), 5 + 5 + 1);
    EXPECT_EQ(solid->points()[1].x(), -5.0);
    EXPECT_EQ(solid->points()[6].x(), -10.0);
    EXPECT_EQ(solid->points()[10].x(), solid->points()[0].x());
    EXPECT_EQ(solid->next(), nullptr);
  }
}

// A gradient fills in bands from its first colour to its second as its
// kind lays them: along its direction, or about the middle; its colours true
// colours or else colour numbers. A plain solid keeps the hatch's colour.
TEST(DxfHatch, AGradientFillsInBandsOfItsColours) {
  const uint32_t orange = dxf_true_color(0xFF8000), blue = dxf_true_color(0x0000FF);
  const std::string colours = "463\n0\n63\n5\n421\n16744448\n463\n1\n63\n1\n421\n255\n";
  auto gradient = [](const std::string& kind, const std::string& colour_groups) {
    return "75\n0\n450\n1\n451\n0\n452\n0\n453\n2\n460\n0\n461\n0\n462\n1\n" + colour_groups + "470\n" + kind + "\n";
  };
  const struct {
    const char* what;
    std::string tail;
    uint32_t left, middle, right;  // the colour at x = -9.9, 0 and 9.9 (y = 0)
  } cases[] = {
      {"linear", gradient("LINEAR", colours), orange, 0, blue},
      {"cylinder", gradient("CYLINDER", colours), orange, blue, orange},
      {"spherical", gradient("SPHERICAL", colours), 0, blue, 0},
      {"colour numbers", gradient("LINEAR", "463\n0\n63\n5\n463\n1\n63\n1\n"), dxf_aci_color(5), 0,
       dxf_aci_color(1)},
      {"no gradient", "75\n0\n", dxf_aci_color(3), dxf_aci_color(3), dxf_aci_color(3)},
  };
  // Near enough: each channel within a band's step.
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 12) return false;
    return true;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    std::string record = hatch(true, 1, square(0, 20), c.tail);
    record.insert(record.find("\n10\n") + 1, "62\n3\n");
    load.text(dxf_entities(record));
    ASSERT_TRUE(load.ok);
    // The colour of the last piece drawn over each point: later pieces lie
    // on earlier ones.
    auto colour_at = [&](double x) {
      uint32_t found = 0xFFFFFFFF;
      for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
        const MB_Solid* solid = static_cast<const MB_Solid*>(o);
        const auto box = bounds(solid->points(), solid->count());
        if (x >= box[0] && x <= box[2] && 0.0 >= box[1] && 0.0 <= box[3])
          found = uint32_t(solid->general().display_color());
      }
      return found;
    };
    EXPECT_GT(load.counts()[ID::ID_SOLID], 0);
    EXPECT_EQ(load.loader.entity_count(), 1u) << "one record, however many bands";
    const double xs[3] = {-9.9, 0.0, 9.9};
    const uint32_t want[3] = {c.left, c.middle, c.right};
    for (int k = 0; k < 3; ++k) {
      if (!want[k]) continue;
      EXPECT_TRUE(near(colour_at(xs[k]), want[k])) << "at x = " << xs[k] << ": " << std::hex << colour_at(xs[k]);
    }
  }
}

TEST(DxfHatch, SolidOfSeparateRingsIsOneSolidEach) {
  // No edge may join rings that lie apart: it would be drawn across.
  Dxf_Load load;
  load.text(dxf_entities(hatch(true, 3, square(0, 2) + square(10, 2) + square(20, 2))));
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(load.counts()[ID::ID_SOLID], 3);
  EXPECT_EQ(load.loader.entity_count(), 1u) << "one record read";
  for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next())
    EXPECT_EQ(static_cast<MB_Solid*>(o)->count(), 5);
}

// With fills off ($FILLMODE 0) a solid or trace shows its edges, a wide
// polyline the outline of each segment, and a solid or gradient hatch
// nothing; pattern hatches draw as ever.
TEST(DxfHatch, FillsOffShowOutlinesInsteadOfFills) {
  const std::string entities =
      "0\nSOLID\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n12\n0\n22\n10\n13\n10\n23\n10\n" +
      std::string("0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n43\n2\n10\n20\n20\n0\n10\n40\n20\n0\n10\n40\n20\n20\n") +
      hatch(true, 1, square(60, 10)) + hatch(false, 1, square(80, 10), "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-1\n46\n1\n79\n0\n");
  const struct {
    const char* header;
    int solids, polylines, outlines;
  } cases[] = {{"", 2, 1, 0}, {"9\n$FILLMODE\n70\n1\n", 2, 1, 0}, {"9\n$FILLMODE\n70\n0\n", 0, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    Dxf_Load load;
    load.text("0\nSECTION\n2\nHEADER\n" + std::string(c.header) + "0\nENDSEC\n" + dxf_entities(entities));
    ASSERT_TRUE(load.ok);
    auto counts = load.counts();
    EXPECT_EQ(counts[ID::ID_SOLID], c.solids);
    EXPECT_EQ(counts[ID::ID_POLYLINE], c.polylines);
    EXPECT_EQ(counts[ID::ID_LINES], c.outlines);
    EXPECT_EQ(counts[ID::ID_HATCH], 1) << "the pattern";
    if (c.outlines == 0) continue;
    auto* edges = load.first<MB_Lines>(ID::ID_LINES);
    ASSERT_EQ(edges->count(), 5);
    const double round[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(edges->points()[k].x(), round[k][0]) << k;
      EXPECT_EQ(edges->points()[k].y(), round[k][1]) << k;
    }
    // The first segment's outline, mitred at the turn: from (20, -1) along
    // its outer edge to the corner (41, -1).
    auto* segment = static_cast<MB_Lines*>(edges->next());
    ASSERT_EQ(segment->count(), 5);
    EXPECT_NEAR(segment->points()[0].x(), 20, 1e-9);
    EXPECT_NEAR(segment->points()[0].y(), -1, 1e-9);
    EXPECT_NEAR(segment->points()[1].x(), 41, 1e-9);
    EXPECT_NEAR(segment->points()[1].y(), -1, 1e-9);
  }
}

// The kernel fills opaque: a solid fill more than 90 % transparent (440 by
// alpha), more than drawing programs show any, is left out, as QGIS's fills
// of no colour must be; a less transparent one, or one by block or by
// layer, fills.
TEST(DxfHatch, AFillClearerThanProgramsShowIsLeftOut) {
  const struct {
    const char* transparency;
    int solids;
  } cases[] = {{"", 1}, {"440\n33554432\n", 0}, {"440\n33554457\n", 0},
               {"440\n33554458\n", 1}, {"440\n33554559\n", 1}, {"440\n16777216\n", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transparency);
    std::string record = hatch(true, 1, square(0, 10));
    record.replace(record.find("8\n0\n"), 4, "8\n0\n" + std::string(c.transparency));
    Dxf_Load load;
    load.text(dxf_entities(record));
    EXPECT_EQ(load.counts()[ID::ID_SOLID], c.solids);
  }
}

TEST(DxfHatch, BrokenBoundariesLoadWhatTheyCanAndSayWhy) {
  // An open path (closed by a straight edge), a path of two points (left
  // out), an edge of an unknown kind, and a count far beyond the groups.
  const std::string body = "92\n1\n93\n2\n72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n72\n1\n10\n10\n20\n0\n11\n10\n21\n10\n97\n0\n"
                           "92\n2\n72\n0\n73\n1\n93\n2\n10\n0\n20\n0\n10\n1\n20\n1\n97\n0\n"
                           "92\n1\n93\n2000000000\n72\n9\n10\n0\n20\n0\n97\n0\n";
  Dxf_Load load;
  load.text(dxf_entities(hatch(true, 1000000000, body)));
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(load.result, kCadbridgePartly);
  MB_Solid* solid = load.first<MB_Solid>(ID::ID_SOLID);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->count(), 4);

  Dxf_Guarded guarded;
  ASSERT_TRUE(dxf_guard(dxf_entities(hatch(true, 3, body)), guarded));
  ASSERT_EQ(guarded.hatches.size(), 1u);
  const auto& problems = guarded.hatches[0].problems;
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("does not close"), std::string::npos);
  EXPECT_NE(problems[1].find("fewer than three"), std::string::npos);
  EXPECT_NE(problems[2].find("unknown kind 9"), std::string::npos);
  // dxflib is handed the hatch without its boundaries.
  EXPECT_EQ(guarded.text.find("\n92\n"), std::string::npos);
}

TEST(DxfHatch, APatternLineOfManyDashesKeepsWholeNumbers) {
  std::string dashes = "79\n60\n";
  for (int i = 0; i < 60; ++i) dashes += i % 2 ? "49\n-0.123456789012\n" : "49\n0.987654321098\n";
  Dxf_Guarded guarded;
  ASSERT_TRUE(dxf_guard(dxf_entities(hatch(false, 1, square(0, 10),
                                           "75\n0\n78\n1\n53\n0\n43\n0\n44\n0\n45\n0\n46\n1\n" + dashes)),
                        guarded));
  ASSERT_EQ(guarded.hatches.size(), 1u);
  ASSERT_EQ(guarded.hatches[0].pattern_lines.size(), 1u);
  const std::string& line = guarded.hatches[0].pattern_lines[0];
  EXPECT_LE(line.size(), size_t(Hatch_Pattern::kMaxLineText));
  // The base from the square's lower left corner, (-5, -5).
  EXPECT_EQ(line.substr(0, 11), "0, 5, 5, 0,");
  // Cut between numbers, never inside one.
  const std::string last = line.substr(line.rfind(", ") + 2);
  EXPECT_TRUE(last == "0.9876543211" || last == "-0.123456789") << line;
  EXPECT_EQ(guarded.hatches[0].problems.size(), 1u);
}

// A predefined pattern named without its lines is the standard library's,
// at the record's scale and angle: in inches, or in millimetres in a metric
// drawing. A user-defined pattern, or a name the library lacks, draws
// parallel lines at the record's spacing. Lines from the lower left corner
// of the square, (-5, -5).
TEST(DxfHatch, PredefinedPatternsWithoutLinesComeFromTheLibrary) {
  const struct {
    const char* name;
    const char* measurement;  // the header's $MEASUREMENT; null: no header
    const char *type, *angle, *scale;  // groups 76, 52 and 41
    std::vector<std::string> lines;
  } cases[] = {
      {"ANSI31", nullptr, "1", "0", "2", {"45, 5, 5, 0, 0.25"}},
      {"ansi31", "1", "1", "0", "2", {"45, 5, 5, 0, 6.35"}},
      {"ANSI38", "0", "1", "90", "1", {"135, 5, 5, 0, 0.125", "225, 5, 5, 0.25, 0.125, 0.3125, -0.1875"}},
      {"ANSI31", "1", "0", "30", "2", {"30, 5, 5, 0, 2"}},
      {"NOSUCH", nullptr, "1", "0", "2", {"0, 5, 5, 0, 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.type + " " + (c.measurement ? c.measurement : "-"));
    const std::string header =
        c.measurement ? "0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n" + std::string(c.measurement) + "\n0\nENDSEC\n"
                      : "";
    const std::string record = "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\n" + std::string(c.name) +
                               "\n70\n0\n71\n0\n91\n1\n" + square(0, 10) + "75\n0\n76\n" + c.type + "\n52\n" +
                               c.angle + "\n41\n" + c.scale + "\n77\n0\n78\n0\n";
    Dxf_Guarded guarded;
    ASSERT_TRUE(dxf_guard(header + dxf_entities(record), guarded));
    ASSERT_EQ(guarded.hatches.size(), 1u);
    EXPECT_EQ(guarded.hatches[0].pattern_lines, c.lines);
  }
}

// The file's pattern lines lie from the origin of the hatch's plane
// wherever the boundary is: level lines through y = 0.5 + k, upright ones
// on x = k dashed one on, one off from y = 0; a plane facing down mirrors
// them about the Y axis. The square spans (10.3, 20.25) to (14.3, 24.25) in
// the plane.
TEST(DxfHatch, PatternLinesLieFromThePlanesOrigin) {
  const std::string body =
      "92\n2\n72\n0\n73\n1\n93\n4\n10\n10.3\n20\n20.25\n10\n14.3\n20\n20.25\n10\n14.3\n20\n24.25\n"
      "10\n10.3\n20\n24.25\n97\n0\n"
      "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n2\n"
      "53\n0\n43\n0\n44\n0.5\n45\n0\n46\n1\n79\n0\n"
      "53\n90\n43\n0\n44\n0\n45\n-1\n46\n0\n79\n2\n49\n1\n49\n-1\n";
  using Piece = std::array<double, 4>;  // x1, y1, x2, y2, the lower end first
  for (const double side : {1.0, -1.0}) {
    SCOPED_TRACE(side);
    std::set<Piece> want;
    for (double y : {20.5, 21.5, 22.5, 23.5}) want.insert({side * 10.3, y, side * 14.3, y});
    for (double x : {11.0, 12.0, 13.0, 14.0}) {
      for (const auto& [y1, y2] : {std::pair{20.25, 21.0}, {22.0, 23.0}, {24.0, 24.25}})
        want.insert({side * x, y1, side * x, y2});
    }
    Dxf_Load load;
    load.text(dxf_entities("0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n" + std::to_string(side) +
                           "\n2\nUSER\n70\n0\n71\n0\n91\n1\n" + body));
    ASSERT_TRUE(load.ok);
    MB_Hatch* h = load.first<MB_Hatch>(ID::ID_HATCH);
    ASSERT_NE(h, nullptr);
    h->build_draw();
    std::set<Piece> got;
    auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
    for (As_Void_Node* n = h->line_sets().head(); n; n = n->next()) {
      const As_Pt_Sets* s = static_cast<const As_Pt_Sets*>(n->entity());
      for (int k = 0; k < static_cast<int>(s->ptset_count()); ++k) {
        As_Pt a = s->get_point(k, 0), b = s->get_point(k, static_cast<int>(s->vals()[k]) - 1);
        if (std::make_pair(a.y(), a.x()) > std::make_pair(b.y(), b.x())) std::swap(a, b);
        if (a.y() == b.y() && a.x() * side > b.x() * side) std::swap(a, b);
        got.insert({round(a.x()), round(a.y()), round(b.x()), round(b.y())});
      }
    }
    EXPECT_EQ(got, want);
  }
}

TEST(DxfHatch, AHugeBoundaryIsCutToTheBudget) {
  std::string body = "92\n2\n72\n0\n73\n1\n93\n1100000\n";
  body.reserve(1100000 * 24);
  for (int i = 0; i < 1100000; ++i) body += "10\n" + std::to_string(i % 2) + "\n20\n" + std::to_string(i) + "\n";
  Dxf_Guarded guarded;
  ASSERT_TRUE(dxf_guard(dxf_entities(hatch(true, 1, body + "97\n0\n")), guarded));
  ASSERT_EQ(guarded.hatches.size(), 1u);
  ASSERT_EQ(guarded.hatches[0].rings.size(), 1u);
  EXPECT_EQ(guarded.hatches[0].rings[0].size(), kDxfHatchMaxPoints);
  EXPECT_FALSE(guarded.hatches[0].problems.empty());
  // As a gradient of discs it draws in one band, not in 48 times 72
  // clippings of a million points.
  Dxf_Hatch round = guarded.hatches[0];
  round.gradient.on = true;
  round.gradient.name = "SPHERICAL";
  const auto pieces = dxf_gradient_entities(round, 0xFF, 0xFF0000);
  EXPECT_EQ(pieces.size(), 1u);
  for (const auto& piece : pieces) delete piece.first;
}

}  // namespace
