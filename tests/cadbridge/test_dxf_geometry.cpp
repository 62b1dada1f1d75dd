// Geometry as writers author it: object coordinate systems, block contents
// that take their insert's layer and colour, insert arrays, hatch pens,
// bulge arcs, face edges, meshes and construction lines, arcs of whole turns
// and spline-fit polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/entities/mb_block.h"
#include "database/entities/mb_bspline.h"
#include "database/entities/mb_circle.h"
#include "database/entities/mb_ellipse.h"
#include "database/entities/mb_face.h"
#include "database/entities/mb_hatch.h"
#include "database/entities/mb_hatch_pattern.h"
#include "database/entities/mb_insert.h"
#include "database/entities/mb_line.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_mesh.h"
#include "database/entities/mb_polyline.h"
#include "database/entities/mb_solid.h"
#include "database/entities/mb_text.h"
#include "database/mb_settings.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_guard.h"
#include "exchange/cadbridge/dxf_ocs.h"
#include "tests/cadbridge/dxf_fixture.h"

namespace {

using ID = MB_Object;

constexpr char kMirror[] = "210\n0\n220\n0\n230\n-1\n";

// The top-level entities of one kind, in file order.
template <class T>
std::vector<T*> all(const Dxf_Load& load, MB_Object::MB_ID id) {
  std::vector<T*> out;
  for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next())
    if (o->object_id() == id) out.push_back(static_cast<T*>(o));
  return out;
}

void expect_xy(const As_Pt& p, double x, double y) {
  EXPECT_NEAR(p.x(), x, 1e-9);
  EXPECT_NEAR(p.y(), y, 1e-9);
}

double turn(double a) { return std::remainder(a, 2 * qm_pi); }

// An extrusion of (0, 0, -1) is the mirror image about the Y axis: each
// planar kind lands there, turning the other way.
TEST(DxfOcs, MirroredEntitiesLandMirroredAboutY) {
  Dxf_Load load;
  load.text(dxf_entities(std::string("0\nCIRCLE\n8\n0\n10\n10\n20\n5\n40\n2\n") + kMirror +
                         "0\nARC\n8\n0\n10\n10\n20\n5\n40\n2\n50\n0\n51\n90\n" + kMirror +
                         "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n1\n20\n1\n42\n0.5\n10\n3\n20\n1\n" + kMirror +
                         "0\nTEXT\n8\n0\n10\n10\n20\n5\n40\n2\n1\nAB\n" + kMirror +
                         "0\nSOLID\n8\n0\n10\n1\n20\n0\n11\n2\n21\n0\n12\n1\n22\n1\n13\n2\n23\n1\n" + kMirror +
                         "0\nELLIPSE\n8\n0\n10\n10\n20\n0\n11\n4\n21\n0\n40\n0.5\n41\n0\n42\n1.5707963267948966\n" +
                         kMirror + "0\nINSERT\n8\n0\n2\nB\n10\n10\n20\n0\n" + kMirror));
  ASSERT_TRUE(load.ok);
  MB_Circle* circle = load.first<MB_Circle>(ID::ID_CIRCLE);
  ASSERT_NE(circle, nullptr);
  expect_xy(circle->center(), -10, 5);
  MB_Arc* arc = load.first<MB_Arc>(ID::ID_ARC);
  ASSERT_NE(arc, nullptr);
  expect_xy(arc->center(), -10, 5);
  EXPECT_NEAR(turn(arc->start_angle() - qm_pi / 2), 0, 1e-9);
  EXPECT_NEAR(turn(arc->end_angle() - qm_pi), 0, 1e-9);
  MB_Polyline* pl = load.first<MB_Polyline>(ID::ID_POLYLINE);
  ASSERT_NE(pl, nullptr);
  expect_xy(pl->pline_pos()[0].point, -1, 1);
  expect_xy(pl->pline_pos()[1].point, -3, 1);
  EXPECT_EQ(pl->pline_pos()[0].bulge, -0.5);
  MB_Text* text = load.first<MB_Text>(ID::ID_TEXT);
  ASSERT_NE(text, nullptr);
  expect_xy(text->base_pos(), -10, 5);
  // Mirrored along its line: it runs towards -x.
  EXPECT_LT(text->text_style().width_scale(), 0.0);
  EXPECT_NEAR(std::cos(text->text_style().angle()), 1.0, 1e-9);
  MB_Solid* solid = load.first<MB_Solid>(ID::ID_SOLID);
  ASSERT_NE(solid, nullptr);
  expect_xy(solid->points()[0], -1, 0);
  expect_xy(solid->points()[1], -2, 0);
  // Centre and major axis are the world's: the quarter runs below the axis.
  MB_Ellipse_Arc* ellipse = load.first<MB_Ellipse_Arc>(ID::ID_ELLIPSE_ARC);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_NEAR(ellipse->major(), 4, 1e-9);
  EXPECT_NEAR(ellipse->minor(), 2, 1e-9);
  EXPECT_NEAR(turn(ellipse->angle() + ellipse->start_angle() + qm_pi / 2), 0, 1e-9);
  EXPECT_NEAR(turn(ellipse->angle() + ellipse->end_angle()), 0, 1e-9);
  MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
  ASSERT_NE(insert, nullptr);
  expect_xy(insert->point(), -10, 0);
  // The block's X axis points to -x, its Y axis stays up.
  const As_Vec x = As_Vec(1, 0, 0) * insert->trans(), y = As_Vec(0, 1, 0) * insert->trans();
  expect_xy(As_Pt(x.x(), x.y(), 0), -1, 0);
  expect_xy(As_Pt(y.x(), y.y(), 0), 0, 1);
}

// The kinds whose points are the world's stay put whatever extrusion they
// carry: a 3D polyline's vertices, a line's ends.
TEST(DxfOcs, WorldKindsIgnoreTheirExtrusion) {
  for (const char* extrusion : {kMirror, "210\n0.3\n220\n0.4\n230\n0.866\n"}) {
    SCOPED_TRACE(extrusion);
    Dxf_Load load;
    load.text(
        dxf_entities(std::string("0\nPOLYLINE\n8\n0\n66\n1\n70\n8\n") + extrusion +
                     "0\nVERTEX\n8\n0\n10\n1\n20\n2\n30\n0\n70\n32\n0\nVERTEX\n8\n0\n10\n5\n20\n6\n30\n3\n70\n32\n"
                     "0\nSEQEND\n8\n0\n0\nLINE\n8\n0\n10\n7\n20\n8\n11\n9\n21\n8\n" +
                     extrusion));
    ASSERT_TRUE(load.ok);
    MB_Polyline* pl = load.first<MB_Polyline>(ID::ID_POLYLINE);
    ASSERT_NE(pl, nullptr);
    expect_xy(pl->pline_pos()[0].point, 1, 2);
    expect_xy(pl->pline_pos()[1].point, 5, 6);
    MB_Line* line = load.first<MB_Line>(ID::ID_LINE);
    ASSERT_NE(line, nullptr);
    expect_xy(line->start(), 7, 8);
  }
}

// A pattern hatch out of the world's plane is its pattern as seen from
// above. Facing down, the mirror image: level lines run the other way, their
// base and their offset along the line mirrored; the base, (-1, 2) as
// drawn, is given from the boundary's lower left corner there, (-4, 0).
// Tilted to the normal (0, 0.6, 0.8), whose plane's X axis is the world's
// -X and whose Y axis shows shortened to 0.8 and pointing down: upright
// lines point down, their dashes and the spacing along them shortened, the
// spacing across them kept; the base (-1, -1.6) as drawn, from (-4, -3.2).
TEST(DxfOcs, HatchPatternsOutOfThePlaneAreSeenFromAbove) {
  const struct {
    const char* normal;
    const char* angle;
    const char* expected;
  } cases[] = {
      {kMirror, "0", "180, 3, 2, -0.5, 1, 0.5, -0.25"},
      {"210\n0\n220\n0.6\n230\n0.8\n", "90", "-90, 3, 1.6, 0.4, 1, 0.4, -0.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.normal);
    // One family: base (1, 2), offset (0.5, 1) for level lines, (-1, 0.5)
    // for upright ones (0.5 along and 1 across either way).
    const std::string offset = std::string(c.angle) == "0" ? "45\n0.5\n46\n1\n" : "45\n-1\n46\n0.5\n";
    Dxf_Load load;
    load.text(dxf_entities(
        std::string("0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n") + c.normal +
        "2\nUSER\n70\n0\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n4\n20\n0\n10\n0\n20\n4\n97\n0\n"
        "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n" + c.angle + "\n43\n1\n44\n2\n" + offset +
        "49\n0.5\n49\n-0.25\n"));
    ASSERT_TRUE(load.ok);
    MB_Hatch* h = load.first<MB_Hatch>(ID::ID_HATCH);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->pattern()->line_list().count(), 1);
    EXPECT_STREQ(static_cast<MB_String*>(h->pattern()->line_list().head()->entity())->ascii(), c.expected);
  }
}

// A tilted plane seen from above: circles become ellipses whose minor axis
// is the radius times the normal's z; a plane seen edge on, a line.
TEST(DxfOcs, TiltedPlanesProjectOntoXy) {
  const struct {
    const char* normal;
    MB_Object::MB_ID kind;
    double minor;
  } cases[] = {
      {"210\n0\n220\n0.6\n230\n0.8\n", ID::ID_ELLIPSE, 0.8},
      {"210\n0.6\n220\n0\n230\n-0.8\n", ID::ID_ELLIPSE, 0.8},
      {"210\n1\n220\n0\n230\n0\n", ID::ID_POLYLINE, 0.0},
      {"210\n0\n220\n0\n230\n5\n", ID::ID_CIRCLE, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.normal);
    Dxf_Load load;
    load.text(dxf_entities(std::string("0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n") + c.normal));
    ASSERT_TRUE(load.ok);
    auto counts = load.counts();
    ASSERT_EQ(counts[c.kind], 1);
    if (c.kind == ID::ID_ELLIPSE) {
      MB_Ellipse* e = load.first<MB_Ellipse>(ID::ID_ELLIPSE);
      EXPECT_NEAR(e->major(), 1.0, 1e-9);
      EXPECT_NEAR(e->minor(), c.minor, 1e-9);
    }
    if (c.kind == ID::ID_POLYLINE) {
      // Every point on the Y axis, from -1 to 1.
      MB_Polyline* pl = load.first<MB_Polyline>(ID::ID_POLYLINE);
      double low = 1e9, high = -1e9;
      for (int i = 0; i < pl->count(); ++i) {
        EXPECT_NEAR(pl->pline_pos()[i].point.x(), 0.0, 1e-9);
        low = std::min(low, pl->pline_pos()[i].point.y());
        high = std::max(high, pl->pline_pos()[i].point.y());
      }
      EXPECT_NEAR(low, -1.0, 1e-9);
      EXPECT_NEAR(high, 1.0, 1e-9);
    }
  }
}

// An insert on a tilted plane, turned off the plane's slope, is seen with
// axes that no longer meet square: where the block's origin and axes land
// through the insert (and the insert it may hold to carry the shear).
TEST(DxfOcs, InsertsOnTiltedPlanesKeepTheirShear) {
  const struct {
    const char* groups;
    double origin[2], x[2], y[2];
  } cases[] = {
      {"10\n10\n20\n0\n50\n45\n210\n0\n220\n0.6\n230\n0.8\n",
       {-10, 0},
       {-0.7071068, -0.5656854},
       {0.7071068, -0.5656854}},
      {"10\n10\n20\n0\n41\n-2\n210\n0\n220\n0.6\n230\n0.8\n", {-10, 0}, {2, 0}, {0, -0.8}},
      {"10\n0\n20\n10\n50\n30\n42\n2\n210\n0.6\n220\n0\n230\n0.8\n", {-8, 0}, {-0.4, 0.8660254}, {-1.3856406, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groups);
    Dxf_Load load;
    load.text(
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB\n" +
        std::string(c.groups) + "0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(load.ok);
    MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
    ASSERT_NE(insert, nullptr);
    As_Tran m = insert->placement();
    ASSERT_NE(insert->block(), nullptr);
    if (MB_Insert* inner = mb_to_insert(insert->block()->object_list().head())) m = inner->placement() * m;
    const As_Pt o = As_Pt(0, 0, 0) * m, x = As_Pt(1, 0, 0) * m, y = As_Pt(0, 1, 0) * m;
    EXPECT_NEAR(o.x(), c.origin[0], 1e-6);
    EXPECT_NEAR(o.y(), c.origin[1], 1e-6);
    EXPECT_NEAR(x.x() - o.x(), c.x[0], 1e-6);
    EXPECT_NEAR(x.y() - o.y(), c.x[1], 1e-6);
    EXPECT_NEAR(y.x() - o.x(), c.y[0], 1e-6);
    EXPECT_NEAR(y.y() - o.y(), c.y[1], 1e-6);
  }
}

// A polyline's or hatch's plane lies at its elevation along the normal: on a
// tilted plane the height moves what is seen from above. The point (0, 0)
// of the plane of normal (0, 0.6, 0.8) at elevation 5 is the world's
// (0, 3, 4).
TEST(DxfOcs, ElevationsLiftTiltedPlanes) {
  const std::string normal = "210\n0\n220\n0.6\n230\n0.8\n";
  const struct {
    const char* kind;
    std::string groups;
  } cases[] = {
      {"LWPOLYLINE", "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n38\n5\n10\n0\n20\n0\n10\n4\n20\n0\n" + normal},
      {"POLYLINE", "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n5\n70\n0\n" + normal +
                       "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n0\nVERTEX\n8\n0\n10\n4\n20\n0\n30\n0\n"
                       "0\nSEQEND\n8\n0\n"},
      {"HATCH", "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n5\n" + normal +
                    "2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n4\n20\n0\n"
                    "10\n0\n20\n4\n97\n0\n75\n0\n76\n1\n98\n0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Dxf_Load load;
    load.text(dxf_entities(c.groups));
    ASSERT_TRUE(load.ok);
    std::vector<As_Pt> points;
    if (MB_Polyline* pl = load.first<MB_Polyline>(ID::ID_POLYLINE)) {
      for (int i = 0; i < pl->count(); ++i) points.push_back(pl->pline_pos()[i].point);
    }
    if (MB_Solid* solid = load.first<MB_Solid>(ID::ID_SOLID)) {
      for (int i = 0; i < solid->count(); ++i) points.push_back(solid->points()[i]);
    }
    ASSERT_FALSE(points.empty());
    bool lifted = false;
    for (const As_Pt& p : points) lifted = lifted || (std::fabs(p.x()) < 1e-9 && std::fabs(p.y() - 3.0) < 1e-9);
    EXPECT_TRUE(lifted) << "first point at " << points[0].x() << ", " << points[0].y();
  }
}

// The plane's axes from its normal by the arbitrary axis rule, and the
// angle in the plane of a world direction.
TEST(DxfOcs, ArbitraryAxesFollowTheNormal) {
  const Dxf_Ocs mirror(0, 0, -1);
  EXPECT_TRUE(mirror.flat());
  EXPECT_TRUE(mirror.mirrored());
  expect_xy(mirror.point(As_Pt(3, 4, 0)), -3, 4);
  EXPECT_NEAR(mirror.plane_angle(As_Vec(1, 0, 0)), qm_pi, 1e-12);
  const Dxf_Ocs tilted(0, 0.6, 0.8);
  EXPECT_FALSE(tilted.flat());
  expect_xy(tilted.point(As_Pt(1, 0, 0)), -1, 0);
  expect_xy(tilted.point(As_Pt(0, 1, 0)), 0, -0.8);
  EXPECT_TRUE(Dxf_Ocs(0, 0, 0).world());
  EXPECT_TRUE(Dxf_Ocs(0, 0, 2).world());
}

const char* const kLayers =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
    "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nRED\n70\n0\n62\n1\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nFIXED\n70\n0\n62\n5\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nOFF\n70\n0\n62\n-3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n";

// Block B: a layer-0 line, a BYBLOCK line, a line of its own layer and
// colour, and a BYBLOCK insert of C, whose line is BYBLOCK too.
const char* const kDoorBlocks =
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nC\n70\n0\n10\n0\n20\n0\n0\nLINE\n8\n0\n62\n0\n10\n0\n20\n4\n11\n9\n21\n4\n0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n1\n11\n9\n21\n1\n"
    "0\nLINE\n8\n0\n62\n0\n10\n0\n20\n2\n11\n9\n21\n2\n"
    "0\nLINE\n8\nFIXED\n10\n0\n20\n3\n11\n9\n21\n3\n"
    "0\nINSERT\n8\n0\n62\n0\n2\nC\n10\n0\n20\n0\n"
    "0\nENDBLK\n8\n0\n0\nENDSEC\n";

// The colour each of B's objects draws with under the insert, and C's line
// through the nested insert.
TEST(DxfBlocks, ContentsTakeTheirInsertsLayerAndColour) {
  const uint32_t red = dxf_aci_color(1), green = dxf_aci_color(3), blue = dxf_aci_color(5), white = dxf_aci_color(7);
  const struct {
    const char* insert;
    uint32_t layer_zero, by_block, fixed, nested;
    uint16_t shown;
  } cases[] = {
      {"8\n0\n", white, white, blue, white, 1},
      {"8\nRED\n", red, red, blue, red, 1},
      {"8\nRED\n62\n3\n", red, green, blue, green, 1},
      {"8\n0\n62\n3\n", white, green, blue, green, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.insert);
    Dxf_Load load;
    load.text(std::string(kLayers) + kDoorBlocks +
              dxf_entities(std::string("0\nINSERT\n") + c.insert + "2\nB\n10\n0\n20\n0\n"));
    ASSERT_TRUE(load.ok);
    MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(insert->block(), nullptr);
    std::vector<MB_Drawable*> objects;
    for (MB_Object* o = insert->block()->object_list().head(); o; o = o->next())
      objects.push_back(static_cast<MB_Drawable*>(o));
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(uint32_t(objects[0]->general().display_color()), c.layer_zero);
    EXPECT_EQ(uint32_t(objects[1]->general().display_color()), c.by_block);
    EXPECT_EQ(uint32_t(objects[2]->general().display_color()), c.fixed);
    EXPECT_EQ(objects[0]->flag(), c.shown);
    MB_Insert* inner = mb_to_insert(objects[3]);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->block(), nullptr);
    auto* line = static_cast<MB_Drawable*>(inner->block()->object_list().head());
    EXPECT_EQ(uint32_t(line->general().display_color()), c.nested);
  }
}

// Layer-0 objects show on the insert's layer even when layer 0 itself is
// off. An insert on a layer that is off still shows its objects of other
// layers, while those on layer 0 take its layer and hide with it; a frozen
// layer hides the insert whole. The block's own objects are not changed.
TEST(DxfBlocks, LayerZeroContentsShowAndHideWithTheInsertsLayer) {
  std::string layers = kLayers;
  const std::string shown = "2\n0\n70\n0\n62\n7\n";
  layers.replace(layers.find(shown), shown.size(), "2\n0\n70\n0\n62\n-7\n");
  layers.insert(layers.find("0\nENDTAB"), "0\nLAYER\n2\nICE\n70\n1\n62\n4\n6\nCONTINUOUS\n");
  Dxf_Load load;
  load.text(layers + kDoorBlocks +
            dxf_entities("0\nINSERT\n8\nRED\n2\nB\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n20\n"
                         "0\nINSERT\n8\nICE\n2\nB\n10\n0\n20\n40\n"));
  ASSERT_TRUE(load.ok);
  auto inserts = all<MB_Insert>(load, ID::ID_INSERT);
  ASSERT_EQ(inserts.size(), 3u);
  EXPECT_EQ(inserts[0]->flag(), 1);
  EXPECT_EQ(inserts[2]->flag(), 0);
  EXPECT_EQ(inserts[2]->general().layer(), load.drawing->find_layer("ICE"));
  // The insert on layer 0, which is off, is held by an insert on no layer,
  // which the drawing never hides; it keeps its layer and shows.
  EXPECT_EQ(inserts[1]->general().layer(), nullptr);
  EXPECT_EQ(inserts[1]->flag(), 1);
  ASSERT_NE(inserts[1]->block(), nullptr);
  MB_Insert* held = mb_to_insert(inserts[1]->block()->object_list().head());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->general().layer(), load.drawing->find_layer("0"));
  EXPECT_EQ(held->flag(), 1);
  // Under it only B's line of its own layer FIXED (y = 23) draws.
  // The painting helper draws hidden entities too: the frozen one is taken
  // out first.
  load.drawing->object_list().remove(inserts[2]);
  std::set<int> rows;
  for (const auto& p : dxf_painted(*load.drawing, 16, 32)) rows.insert(p.second);
  EXPECT_EQ(rows, (std::set<int>{1, 2, 3, 4, 23}));
  delete inserts[2];
  MB_Block* b = load.drawing->find_block("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(static_cast<MB_Drawable*>(b->object_list().head())->flag(), 0);
}

// MINSERT: columns along the turned X axis, rows along its Y axis.
TEST(DxfBlocks, ArraysInsertEveryCell) {
  Dxf_Load load;
  load.text(std::string(kDoorBlocks) +
            dxf_entities("0\nINSERT\n8\n0\n2\nB\n10\n1\n20\n2\n50\n90\n70\n2\n71\n3\n44\n5\n45\n10\n"));
  ASSERT_TRUE(load.ok);
  std::set<std::pair<long, long>> points;
  for (MB_Insert* i : all<MB_Insert>(load, ID::ID_INSERT))
    points.insert({std::lround(i->point().x()), std::lround(i->point().y())});
  EXPECT_EQ(points, (std::set<std::pair<long, long>>{{1, 2}, {1, 7}, {-9, 2}, {-9, 7}, {-19, 2}, {-19, 7}}));
}

// An array's attributes repeat in every cell, shifted as the cell is: along
// the turned axes, and mirrored with a plane facing down.
TEST(DxfBlocks, ArraysRepeatTheirAttributesInEveryCell) {
  const struct {
    const char* name;
    const char* placing;  // of the insert and of its attribute
    std::set<std::pair<long, long>> drawn;
  } cases[] = {
      {"turned", "10\n1\n20\n2\n50\n90\n", {{1, 2}, {1, 7}, {-9, 2}, {-9, 7}, {-19, 2}, {-19, 7}}},
      {"facing down",
       "10\n1\n20\n2\n210\n0\n220\n0\n230\n-1\n",
       {{-1, 2}, {-6, 2}, {-1, 12}, {-6, 12}, {-1, 22}, {-6, 22}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(std::string(kDoorBlocks) + dxf_entities(std::string("0\nINSERT\n5\n2A\n8\n0\n66\n1\n2\nB\n") + c.placing +
                                                      "70\n2\n71\n3\n44\n5\n45\n10\n0\nATTRIB\n5\n2B\n8\n0\n" +
                                                      c.placing + "40\n2\n1\nR1\n2\nREF\n70\n0\n0\nSEQEND\n8\n0\n"));
    ASSERT_TRUE(load.ok);
    std::set<std::pair<long, long>> drawn;
    for (MB_Text* t : all<MB_Text>(load, ID::ID_TEXT))
      drawn.insert({std::lround(t->base_pos().x()), std::lround(t->base_pos().y())});
    EXPECT_EQ(drawn, c.drawn);
  }
}

// An insert's attributes on layer 0 draw on the insert's layer and those of
// BYBLOCK colour take the insert's colour, as its block's objects do; others
// keep their own. They hide with the insert. Records without handles (R12
// files with $HANDLING 0) or all of one handle find their insert as well.
TEST(DxfBlocks, AttributesTakeTheirInsertsLayerZeroAndByBlockColour) {
  const uint32_t red = dxf_aci_color(1), green = dxf_aci_color(3), blue = dxf_aci_color(5), white = dxf_aci_color(7);
  const struct {
    const char* insert;
    const char* attribute;
    uint32_t drawn;
    uint16_t shown;
  } cases[] = {
      {"8\n0\n62\n1\n", "8\n0\n62\n0\n", red, 1},
      {"8\nRED\n", "8\n0\n62\n0\n", red, 1},
      {"8\nRED\n62\n3\n", "8\nFIXED\n62\n0\n", green, 1},
      {"8\n0\n62\n3\n", "8\n0\n", white, 1},
      {"8\n0\n62\n3\n", "8\n0\n62\n5\n", blue, 1},
      {"8\nOFF\n62\n3\n", "8\n0\n62\n5\n", blue, 0},
      {"8\nRED\n62\n3\n", "8\n0\n", red, 1},
      {"8\nFIXED\n", "8\nRED\n", red, 1},
  };
  const struct {
    const char* name;
    const char* insert;
    const char* attribute;
  } handles[] = {{"own handles", "5\n2A\n", "5\n2B\n"}, {"no handles", "", ""}, {"one handle", "5\n2A\n", "5\n2A\n"}};
  for (const auto& h : handles) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(h.name) + ": " + c.insert + "/" + c.attribute);
      Dxf_Load load;
      load.text(std::string(kLayers) + kDoorBlocks +
                dxf_entities(std::string("0\nINSERT\n") + h.insert + c.insert + "66\n1\n2\nB\n10\n0\n20\n0\n" +
                             "0\nATTRIB\n" + h.attribute + c.attribute +
                             "10\n0\n20\n0\n40\n2\n1\nR1\n2\nREF\n70\n0\n0\nSEQEND\n8\n0\n"));
      ASSERT_TRUE(load.ok);
      MB_Text* text = load.first<MB_Text>(ID::ID_TEXT);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(uint32_t(text->general().display_color()), c.drawn);
      EXPECT_EQ(static_cast<MB_Drawable*>(text)->flag(), c.shown);
    }
  }
}

// Arc-length and jogged radius dimensions draw the block that holds their
// picture, as every dimension does.
TEST(DxfBlocks, EveryDimensionKindDrawsItsBlock) {
  const std::string block =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n"
      "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n0\n51\n90\n0\nENDBLK\n8\n0\n0\nENDSEC\n";
  for (const char* kind : {"DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION"}) {
    SCOPED_TRACE(kind);
    Dxf_Load load;
    load.text(block + dxf_entities(std::string("0\n") + kind + "\n8\n0\n2\n*D1\n10\n0\n20\n0\n70\n5\n"));
    ASSERT_TRUE(load.ok);
    MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(insert->block(), nullptr);
    EXPECT_EQ(insert->block()->name().ascii(), std::string("*D1"));
  }
}

// The arrays of a file share one budget of inserts: many arrays, each within
// an array's cap, cannot multiply it. Past the budget an array is its first
// cell, and the reason is said once.
TEST(DxfBlocks, ArraysShareOneBudget) {
  Dxf_Guarded guarded;
  ASSERT_TRUE(dxf_guard(dxf_entities(""), guarded));
  MB_Drawing drawing;
  Dxf_Builder builder(drawing, guarded);
  builder.array_budget(10);
  for (int k = 0; k < 4; ++k) builder.addInsert(DL_InsertData("B", 0, 0, 0, 1, 1, 1, 0, 3, 2, 1, 1));
  builder.addInsert(DL_InsertData("B", 5, 5, 0, 1, 1, 1, 0, 1, 1, 0, 0));
  builder.finish();
  size_t inserts = 0;
  for (MB_Object* o = drawing.object_list().head(); o; o = o->next()) inserts += o->object_id() == ID::ID_INSERT;
  EXPECT_EQ(inserts, 6u + 4u + 1u + 1u + 1u);  // whole, cut, first cells, the plain insert
  ASSERT_EQ(builder.problems().size(), 1u);
  EXPECT_NE(builder.problems()[0].find("draws its first 4"), std::string::npos) << builder.problems()[0];
}

// A pattern hatch draws in its own colour, as a line of that colour does.
TEST(DxfHatchPen, PatternLinesDrawInTheHatchColour) {
  Dxf_Load load;
  load.text(
      dxf_entities("0\nLINE\n8\n0\n62\n1\n10\n1\n20\n30\n11\n30\n21\n30\n"
                   "0\nHATCH\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n2\nUSER\n70\n0\n71\n0\n91\n1\n"
                   "92\n2\n72\n0\n73\n1\n93\n4\n10\n2\n20\n2\n10\n20\n20\n2\n10\n20\n20\n20\n10\n2\n20\n20\n97\n0\n"
                   "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-2\n46\n2\n79\n0\n"));
  ASSERT_TRUE(load.ok);
  // One colour over the hatch's lines and the line's.
  std::set<uint32_t> colours;
  const auto painted = dxf_painted_colours(*load.drawing, 40, 40);
  for (const auto& p : painted) colours.insert(p.second);
  EXPECT_GT(painted.size(), 60u);
  EXPECT_EQ(colours.size(), 1u);
}

// Bulge arcs are drawn with as many points as an arc of its own; a face's
// invisible edges are left out; meshes draw their visible edges; an XLINE
// is a construction line.
TEST(DxfEdges, BulgesFacesMeshesAndXlines) {
  const std::string polyface =
      "0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n4\n72\n2\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n192\n0\nVERTEX\n8\n0\n10\n10\n20\n0\n70\n192\n"
      "0\nVERTEX\n8\n0\n10\n10\n20\n10\n70\n192\n0\nVERTEX\n8\n0\n10\n0\n20\n10\n70\n192\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n128\n71\n1\n72\n2\n73\n3\n"
      "0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n128\n71\n1\n72\n-3\n73\n4\n0\nSEQEND\n";
  std::string grid = "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n2\n72\n3\n";
  for (int i = 0; i < 6; ++i)
    grid += "0\nVERTEX\n8\n0\n10\n" + std::to_string(i / 3) + "\n20\n" + std::to_string(i % 3) + "\n70\n64\n";
  grid += "0\nSEQEND\n";
  const std::string mesh =
      "0\nMESH\n8\n0\n71\n2\n72\n0\n91\n0\n92\n4\n10\n0\n20\n0\n30\n0\n10\n1\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n"
      "10\n0\n20\n1\n30\n1\n93\n8\n90\n3\n90\n0\n90\n1\n90\n2\n90\n3\n90\n0\n90\n2\n90\n3\n94\n0\n";
  const struct {
    const char* name;
    std::string groups;
    MB_Object::MB_ID kind;
    int count;
  } cases[] = {
      {"face, all edges", "0\n3DFACE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n", ID::ID_FACE, 1},
      {"face, edges 1 and 3 hidden", "0\n3DFACE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n70\n5\n",
       ID::ID_LINE, 2},
      {"polyface: a face and a face less its hidden edge", polyface, ID::ID_FACE, 1},
      {"polyface lines", polyface, ID::ID_LINE, 2},
      {"polygon mesh", grid, ID::ID_POLYGON_MESH, 1},
      {"mesh", mesh, ID::ID_FACE, 2},
      {"xline", "0\nXLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n1\n21\n0\n31\n0\n", ID::ID_XLINE, 1},
      {"the first versions' 3D line", "0\n3DLINE\n8\n0\n10\n0\n20\n2\n11\n10\n21\n2\n31\n1\n", ID::ID_LINE, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(dxf_entities(c.groups));
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.counts()[c.kind], c.count);
  }
  Dxf_Load hidden;
  hidden.text(dxf_entities("0\n3DFACE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n70\n5\n"));
  // Edges from corner 1 to 2 and from corner 3 to 0 are the ones shown.
  auto lines = all<MB_Line>(hidden, ID::ID_LINE);
  ASSERT_EQ(lines.size(), 2u);
  expect_xy(lines[0]->start(), 1, 0);
  expect_xy(lines[0]->end(), 1, 1);
  expect_xy(lines[1]->start(), 0, 1);
  expect_xy(lines[1]->end(), 0, 0);

  Dxf_Load donut;
  donut.text(dxf_entities("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n1\n10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n42\n1\n"));
  MB_Polyline* pl = donut.first<MB_Polyline>(ID::ID_POLYLINE);
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->get_draw_precision(), g_system_setting.get_long_val(MB_ARC_PRECISION));
  MB_Polygon_Mesh* m = nullptr;
  Dxf_Load g;
  g.text(dxf_entities(grid));
  m = g.first<MB_Polygon_Mesh>(ID::ID_POLYGON_MESH);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_count(), 2);
  EXPECT_EQ(m->n_count(), 3);
  expect_xy(m->get_point(1, 2), 1, 2);
}

// A block whose objects take the insert's colour or layer is copied for the
// insert; its rays and construction lines stay unbounded in the copy, not
// segments of their direction vector's length.
TEST(DxfEdges, RaysAndXlinesStayUnboundedInCopiedBlocks) {
  for (const char* colour : {"0", "256"}) {
    SCOPED_TRACE(colour);
    const std::string c = colour;
    Dxf_Load load;
    load.text(
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nRX\n70\n0\n10\n0\n20\n0\n30\n0\n3\nRX\n"
        "0\nRAY\n8\n0\n62\n" +
        c +
        "\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nXLINE\n8\n0\n62\n" +
        c +
        "\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
        "0\nENDBLK\n8\n0\n0\nENDSEC\n" +
        dxf_entities("0\nINSERT\n8\nWALLS\n62\n1\n2\nRX\n10\n5\n20\n5\n30\n0\n"));
    ASSERT_TRUE(load.ok);
    MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(insert->block(), nullptr);
    EXPECT_NE(insert->block()->name().ascii(), std::string("RX")) << "the block is copied for its insert";
    std::vector<MB_Object::MB_ID> kinds;
    for (MB_Object* o = insert->block()->object_list().head(); o; o = o->next()) kinds.push_back(o->object_id());
    EXPECT_EQ(kinds, (std::vector<MB_Object::MB_ID>{ID::ID_RAY, ID::ID_XLINE}));
  }
}

// Angles a whole number of turns apart draw the whole circle, as drawing
// programs show them; any other pair is an arc.
TEST(DxfCurves, ArcsOfWholeTurnsAreCircles) {
  const struct {
    const char* start;
    const char* end;
    bool circle;
  } cases[] = {{"0", "360", true},    {"-90", "270", true}, {"10", "730", true}, {"350", "10", false},
               {"0", "359.9", false}, {"30", "30", false},  {"360", "0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    Dxf_Load load;
    load.text(dxf_entities(std::string("0\nARC\n8\n0\n10\n5\n20\n6\n40\n2\n50\n") + c.start + "\n51\n" + c.end + "\n"));
    ASSERT_TRUE(load.ok);
    const auto counts = load.counts();
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.begin()->first, c.circle ? ID::ID_CIRCLE : ID::ID_ARC);
    auto* circle = static_cast<MB_Circle*>(load.drawing->object_list().head());
    expect_xy(circle->center(), 5, 6);
    EXPECT_EQ(circle->radius(), 2.0);
  }
}

// A spline-fit polyline holds the points of its fitted curve (flag 8) and the
// frame they were fitted to (flag 16): only the curve is drawn, whichever
// comes first. Without fitted points, and in a curve-fit polyline, every
// vertex is drawn.
TEST(DxfCurves, SplineFitPolylinesDrawTheCurveNotTheFrame) {
  const auto vertices = [](std::initializer_list<std::pair<int, int>> xs_flags) {
    std::string out;
    for (const auto& [x, flags] : xs_flags)
      out += "0\nVERTEX\n8\n0\n10\n" + std::to_string(x) + "\n20\n0\n70\n" + std::to_string(flags) + "\n";
    return out;
  };
  const std::string curve = vertices({{0, 8}, {1, 8}, {2, 8}, {3, 8}}), frame = vertices({{10, 16}, {20, 16}});
  const struct {
    const char* what;
    int flags;
    std::string body;
    std::vector<double> xs;
  } cases[] = {
      {"curve, then frame", 4, curve + frame, {0, 1, 2, 3}},
      {"frame, then curve", 5, frame + curve, {0, 1, 2, 3}},
      {"frame alone", 4, frame, {10, 20}},
      {"curve fit", 2, vertices({{0, 0}, {5, 1}, {10, 0}}), {0, 5, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities("0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n70\n" + std::to_string(c.flags) + "\n" + c.body +
                           "0\nSEQEND\n"));
    ASSERT_TRUE(load.ok);
    auto* pl = load.first<MB_Polyline>(ID::ID_POLYLINE);
    ASSERT_NE(pl, nullptr);
    ASSERT_EQ(size_t(pl->count()), c.xs.size());
    for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_EQ(pl->pline_pos()[i].point.x(), c.xs[i]) << i;
  }
}

// Splines as other writers give them: control points without knots, or
// with a count of knots that does not fit, are a clamped curve from the
// first control point to the last, not a curve through them; a periodic
// spline of one knot more than its control points (or none) closes on
// itself round them; a closed spline of fit points returns to its first.
// Counts a writer leaves out are those of the groups it wrote.
TEST(DxfCurves, SplinesOfMissingOrPeriodicKnotsAndClosedFitPoints) {
  const std::string arch = "10\n0\n20\n0\n10\n1\n20\n2\n10\n3\n20\n2\n10\n4\n20\n0\n";
  const std::string square = "10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n";
  const struct {
    const char* what;
    std::string groups;
    bool closed;
    double middle_y;  // of the arch, NAN for the closed ones
  } cases[] = {
      {"no knots", "70\n8\n71\n3\n72\n0\n73\n4\n" + arch, false, 1.5},
      // dxflib gives a count without its knots as that many zeros.
      {"a knot count without its knots", "70\n8\n71\n3\n72\n8\n73\n4\n" + arch, false, 1.5},
      {"decreasing knots", "70\n8\n71\n3\n72\n8\n73\n4\n" +
           std::string("40\n0\n40\n0\n40\n0\n40\n1\n40\n0\n40\n1\n40\n1\n40\n1\n") + arch, false, 1.5},
      {"five knots", "70\n8\n71\n3\n72\n5\n73\n4\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n" + arch, false, 1.5},
      {"periodic, a knot more", "70\n11\n71\n3\n72\n5\n73\n4\n40\n0\n40\n1\n40\n2\n40\n3\n40\n4\n" + square, true, NAN},
      {"periodic, no knots", "70\n11\n71\n3\n72\n0\n73\n4\n" + square, true, NAN},
      {"closed fit points",
       "70\n9\n71\n3\n74\n4\n" + std::string("11\n0\n21\n0\n11\n10\n21\n0\n11\n10\n21\n10\n11\n0\n21\n10\n"), true,
       NAN},
      // The fit points writers keep beside the control points record how
      // the curve was made; the control points make it.
      {"control and fit points",
       "70\n8\n71\n3\n72\n8\n73\n4\n74\n2\n" + std::string("40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n") +
           arch + "11\n0\n21\n0\n11\n4\n21\n0\n",
       false, 1.5},
      // netDxf writes no counts at all, and each weight before its point.
      {"no counts",
       "70\n8\n71\n3\n" + std::string("40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n") +
           "41\n1\n10\n0\n20\n0\n41\n1\n10\n1\n20\n2\n41\n1\n10\n3\n20\n2\n41\n1\n10\n4\n20\n0\n",
       false, 1.5},
      {"a fit-point count without its points",
       "70\n8\n71\n3\n72\n8\n73\n4\n74\n3\n" + std::string("40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n") +
           arch,
       false, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities("0\nSPLINE\n8\n0\n" + c.groups));
    ASSERT_TRUE(load.ok);
    auto* s = load.first<MB_Bspline>(ID::ID_BSPLINE);
    ASSERT_NE(s, nullptr);
    const As_Pt_Set& fit = s->fitpts();
    EXPECT_GE(fit.count(), 5);
    if (fit.count() < 2) continue;
    const As_Pt &first = fit.points()[0], &last = fit.points()[fit.count() - 1];
    EXPECT_EQ(std::hypot(first.x() - last.x(), first.y() - last.y()) < 1e-9, c.closed);
    if (!c.closed) {
      EXPECT_NEAR(first.x(), 0.0, 1e-12);
      EXPECT_NEAR(last.x(), 4.0, 1e-12);
      EXPECT_NEAR(fit.points()[fit.count() / 2].y(), c.middle_y, 1e-12);  // the cubic's middle
    }
  }
}

// A spline turns sharply where the file says it may: one of degree 1 is the
// polyline of its control points, and a curve is split where a knot repeats
// as often as its degree, since the kernel's spline rounds every fit point.
TEST(DxfCurves, SplinesKeepTheirCorners) {
  const std::string zigzag = "10\n0\n20\n0\n10\n10\n20\n30\n10\n20\n20\n0\n10\n30\n20\n30\n";
  const std::string bump =
      "10\n0\n20\n0\n10\n10\n20\n20\n10\n20\n20\n30\n10\n30\n20\n30\n10\n40\n20\n20\n10\n50\n20\n0\n"
      "10\n60\n20\n0\n";
  const struct {
    const char* what;
    std::string groups;
    MB_Object::MB_ID kind;
    std::vector<std::vector<std::pair<double, double>>> pieces;  // each piece's ends and corners
  } cases[] = {
      {"degree 1, unclamped", "70\n0\n71\n1\n72\n6\n73\n4\n40\n0\n40\n1\n40\n2\n40\n3\n40\n4\n40\n5\n" + zigzag,
       ID::ID_LINES, {{{0, 0}, {10, 30}, {20, 0}, {30, 30}}}},
      {"degree 1, clamped", "70\n8\n71\n1\n72\n6\n73\n4\n40\n0\n40\n0\n40\n1\n40\n2\n40\n3\n40\n3\n" + zigzag,
       ID::ID_LINES, {{{0, 0}, {10, 30}, {20, 0}, {30, 30}}}},
      {"cubic, a knot thrice within",
       "70\n8\n71\n3\n72\n11\n73\n7\n" +
           std::string("40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n2\n40\n2\n40\n2\n40\n2\n") + bump,
       ID::ID_BSPLINE, {{{0, 0}, {30, 30}}, {{30, 30}, {60, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities("0\nSPLINE\n8\n0\n" + c.groups));
    ASSERT_TRUE(load.ok);
    std::vector<const As_Pt_Set*> pieces;
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
      ASSERT_EQ(o->object_id(), c.kind);
      if (o->object_id() == ID::ID_LINES) pieces.push_back(static_cast<MB_Lines*>(o));
      if (o->object_id() == ID::ID_BSPLINE) pieces.push_back(&static_cast<MB_Bspline*>(o)->fitpts());
    }
    ASSERT_EQ(pieces.size(), c.pieces.size());
    EXPECT_EQ(load.loader.entity_count(), 1u) << "one record read, however many pieces";
    for (size_t k = 0; k < pieces.size(); ++k) {
      const As_Pt_Set& got = *pieces[k];
      ASSERT_GE(got.count(), 2);
      expect_xy(got.points()[0], c.pieces[k].front().first, c.pieces[k].front().second);
      expect_xy(got.points()[got.count() - 1], c.pieces[k].back().first, c.pieces[k].back().second);
      for (const auto& [x, y] : c.pieces[k]) {
        bool found = false;
        for (int i = 0; i < got.count(); ++i)
          found = found || std::hypot(got.points()[i].x() - x, got.points()[i].y() - y) < 1e-9;
        EXPECT_TRUE(found) << "a point at (" << x << ", " << y << ")";
      }
    }
  }

  // A chain of over a thousand cubic pieces meeting at corners is one
  // polyline through its samples and corners, not as many splines.
  const int pieces = 1100;
  std::string chain = "70\n8\n71\n3\n72\n" + std::to_string(3 * pieces + 5) + "\n73\n" +
                      std::to_string(3 * pieces + 1) + "\n40\n0\n40\n0\n40\n0\n40\n0\n";
  for (int k = 1; k < pieces; ++k) chain += "40\n" + std::to_string(k) + "\n40\n" + std::to_string(k) + "\n40\n" +
                                            std::to_string(k) + "\n";
  for (int k = 0; k < 4; ++k) chain += "40\n" + std::to_string(pieces) + "\n";
  for (int k = 0; k <= 3 * pieces; ++k) chain += "10\n" + std::to_string(k) + "\n20\n" + std::to_string(k % 2) + "\n";
  Dxf_Load load;
  load.text(dxf_entities("0\nSPLINE\n8\n0\n" + chain));
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(load.counts(), (std::map<MB_Object::MB_ID, int>{{ID::ID_LINES, 1}}));
  auto* polyline = load.first<MB_Lines>(ID::ID_LINES);
  expect_xy(polyline->points()[polyline->count() - 1], 3 * pieces, 0);
}

// A helix draws the spline it carries; its own groups (axis point, start
// point, axis, radius and turns) after its AcDbHelix marker are not points
// of the curve.
TEST(DxfCurves, HelixDrawsTheSplineItCarries) {
  Dxf_Load load;
  load.text(dxf_entities(
      "0\nHELIX\n8\n0\n100\nAcDbEntity\n100\nAcDbSpline\n70\n0\n71\n3\n72\n8\n73\n4\n"
      "40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
      "10\n0\n20\n0\n30\n0\n10\n1\n20\n2\n30\n1\n10\n3\n20\n2\n30\n2\n10\n4\n20\n0\n30\n3\n"
      "100\nAcDbHelix\n90\n29\n91\n63\n10\n999\n20\n999\n30\n0\n11\n4\n21\n0\n31\n0\n12\n0\n22\n0\n32\n1\n"
      "40\n2\n41\n3\n42\n1\n290\n1\n280\n1\n"));
  ASSERT_TRUE(load.ok);
  auto* s = load.first<MB_Bspline>(ID::ID_BSPLINE);
  ASSERT_NE(s, nullptr);
  const As_Pt_Set& fit = s->fitpts();
  ASSERT_GE(fit.count(), 5);
  EXPECT_NEAR(fit.points()[0].x(), 0.0, 1e-12);
  EXPECT_NEAR(fit.points()[fit.count() - 1].x(), 4.0, 1e-12);
  EXPECT_NEAR(fit.points()[fit.count() / 2].y(), 1.5, 1e-12);  // the cubic's middle
  for (int i = 0; i < fit.count(); ++i) EXPECT_LE(fit.points()[i].x(), 4.0) << "the axis point is no control point";
}

// A multi-polygon fills as a hatch does, in its fill colour, and draws each
// boundary ring in its own colour over the fill.
TEST(DxfHatch, MultiPolygonsFillAndDrawTheirBoundary) {
  const std::string rings =
      "91\n2\n92\n3\n73\n1\n72\n0\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n"
      "92\n3\n73\n1\n72\n0\n93\n4\n10\n3\n20\n3\n10\n7\n20\n3\n10\n7\n20\n7\n10\n3\n20\n7\n";
  const struct {
    const char* what;
    std::string head, tail;
    int solids, hatches;
    int64_t fill;  // the colour of the fill, -1: the entity's
  } cases[] = {
      {"solid in its fill colour", "2\nSOLID\n71\n1\n", "76\n1\n63\n5\n", 1, 0, int64_t(dxf_aci_color(5))},
      {"solid in a true colour", "2\nSOLID\n71\n1\n", "76\n1\n63\n5\n421\n16744448\n", 1, 0,
       int64_t(dxf_true_color(0xFF8000))},
      {"solid by layer: its layer's (0, white)", "2\nSOLID\n71\n1\n", "76\n1\n63\n256\n", 1, 0,
       int64_t(dxf_aci_color(7))},
      {"solid of no fill colour: its own", "2\nSOLID\n71\n1\n", "76\n1\n", 1, 0, -1},
      {"a pattern", "2\nANSI31\n71\n0\n", "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-1\n46\n1\n79\n0\n",
       0, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities("0\nMPOLYGON\n8\n0\n62\n3\n100\nAcDbMPolygon\n70\n1\n10\n0\n20\n0\n30\n0\n" + c.head +
                           rings + c.tail));
    ASSERT_TRUE(load.ok);
    auto counts = load.counts();
    EXPECT_EQ(counts[ID::ID_SOLID], c.solids);
    EXPECT_EQ(counts[ID::ID_HATCH], c.hatches);
    ASSERT_EQ(counts[ID::ID_LINES], 2) << "both rings";
    MB_Object* first = load.drawing->object_list().head();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->object_id(), ID::ID_LINES) << "the fill lies beneath the boundary";
    if (auto* fill = load.first<MB_Solid>(ID::ID_SOLID)) {
      EXPECT_EQ(int64_t(uint32_t(fill->general().color())), c.fill < 0 ? int64_t(dxf_aci_color(3)) : c.fill);
    }
    EXPECT_EQ(uint32_t(load.first<MB_Lines>(ID::ID_LINES)->general().color()), dxf_aci_color(3));
  }
}

// A multi-polygon naming a standard pattern without its lines takes the
// library's, in millimetres in a metric drawing as a hatch does.
TEST(DxfHatch, MultiPolygonsTakeTheMetricLibraryPattern) {
  Dxf_Load load;
  load.text("0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n" +
            dxf_entities("0\nMPOLYGON\n8\n0\n100\nAcDbMPolygon\n70\n1\n10\n0\n20\n0\n30\n0\n2\nANSI31\n71\n0\n"
                         "91\n1\n92\n3\n73\n1\n72\n0\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n"
                         "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n0\n"));
  ASSERT_TRUE(load.ok);
  MB_Hatch* h = load.first<MB_Hatch>(ID::ID_HATCH);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->pattern()->line_list().count(), 1);
  EXPECT_STREQ(static_cast<MB_String*>(h->pattern()->line_list().head()->entity())->ascii(), "45, 0, 0, 0, 3.175");
}

// A kind no pass draws is named in the log's count of what was skipped;
// the parts of other entities are not.
TEST(DxfHandles, KindsNotDrawnAreNamedInTheLog) {
  Dxf_Load load;
  load.text(dxf_entities("0\nREGION\n8\n0\n1\n21200 244 1 1\n"
                         "0\nLIGHT\n8\n0\n1\nLamp\n"
                         "0\n3DSOLID\n8\n0\n0\nREGION\n8\n0\n"
                         "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n"
                         "0\nVERTEX\n8\n0\n10\n1\n20\n1\n0\nSEQEND\n8\n0\n"));
  ASSERT_TRUE(load.ok);
  const std::map<std::string, size_t> expected = {{"3DSOLID", 1}, {"LIGHT", 1}, {"REGION", 2}};
  EXPECT_EQ(load.loader.skipped(), expected);
  // A file cut before its section ends still ends: its EOF is no kind.
  Dxf_Load cut;
  cut.text("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nEOF\n");
  EXPECT_TRUE(cut.loader.skipped().empty());
}

// Handles are optional in old files: a DIMSTYLE record's group 5 (its arrow
// block there) keeps the style, and the load is whole.
TEST(DxfHandles, OldDimensionStylesKeepTheirArrowName) {
  Dxf_Log_Folder folder;
  Dxf_Load load;
  load.text(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n2\nBIG\n5\nOPEN\n70\n0\n140\n7\n0\nENDTAB\n"
      "0\nENDSEC\n" +
      dxf_entities("0\nLINE\n5\n\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"));
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(load.result, kCadbridgeLoaded);
  EXPECT_EQ(load.counts()[ID::ID_LINE], 1);
  const std::string log = folder.log();
  EXPECT_EQ(log.find("DIMSTYLE"), std::string::npos) << log;
  EXPECT_NE(log.find("is not a handle; the record is kept"), std::string::npos) << log;
}

// Entities marked invisible (group 60 of 1, as dynamic blocks keep the
// parts their other states show) are never drawn, with what belongs to them:
// a polyline's vertices, an insert's attributes. What follows them is.
TEST(DxfHandles, InvisibleEntitiesAreLeftOut) {
  Dxf_Log_Folder folder;
  Dxf_Load load;
  load.text(
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
      "0\nLINE\n8\n0\n60\n1\n10\n0\n20\n0\n11\n1\n21\n0\n"
      "0\nCIRCLE\n8\n0\n60\n0\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n8\n0\n0\nENDSEC\n" +
      dxf_entities("0\nPOLYLINE\n8\n0\n60\n1\n66\n1\n70\n0\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n"
                   "0\nVERTEX\n8\n0\n10\n1\n20\n1\n0\nSEQEND\n8\n0\n"
                   "0\nINSERT\n8\n0\n60\n1\n66\n1\n2\nB\n10\n5\n20\n0\n"
                   "0\nATTRIB\n8\n0\n10\n5\n20\n0\n40\n1\n1\nA1\n2\nA\n70\n0\n0\nSEQEND\n8\n0\n"
                   "0\nINSERT\n8\n0\n66\n1\n2\nB\n10\n9\n20\n0\n"
                   "0\nATTRIB\n8\n0\n60\n1\n10\n9\n20\n0\n40\n1\n1\nA2\n2\nA\n70\n0\n"
                   "0\nATTRIB\n8\n0\n10\n9\n20\n2\n40\n1\n1\nA3\n2\nB\n70\n0\n0\nSEQEND\n8\n0\n"
                   "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"));
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(load.result, kCadbridgeLoaded) << folder.log();
  const std::map<MB_Object::MB_ID, int> drawn = {{ID::ID_INSERT, 1}, {ID::ID_TEXT, 1}, {ID::ID_LINE, 1}};
  EXPECT_EQ(load.counts(), drawn);
  MB_Text* text = load.first<MB_Text>(ID::ID_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_DOUBLE_EQ(text->base_pos().y(), 2.0);
  MB_Block* b = load.drawing->find_block("B");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->object_list().head(), nullptr);
  EXPECT_EQ(b->object_list().head()->object_id(), ID::ID_CIRCLE);
  EXPECT_EQ(b->object_list().count(), 1);
  const std::string log = folder.log();
  EXPECT_NE(log.find("left out 4 entities marked invisible"), std::string::npos) << log;
}

// An insert's clip boundary (XCLIP) is not applied: the block is drawn
// whole, and the log says so for each boundary that is on.
// Blocks that insert themselves, directly or through others, are named in
// the log once each; the rest of the drawing still draws.
TEST(DxfHandles, BlocksInsertingThemselvesAreNamedInTheLog) {
  Dxf_Log_Folder folder;
  Dxf_Load load;
  auto block = [](const std::string& name, const std::string& inserts) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n" +
           "0\nINSERT\n8\n0\n2\n" + inserts + "\n10\n1\n20\n0\n0\nENDBLK\n8\n0\n";
  };
  load.text("0\nSECTION\n2\nBLOCKS\n" + block("A", "B") + block("B", "C") + block("C", "B") + block("D", "D") +
            "0\nENDSEC\n" + dxf_entities("0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nD\n10\n5\n20\n0\n"));
  ASSERT_TRUE(load.ok);
  EXPECT_NE(folder.log().find("2 blocks insert themselves, directly or through other blocks (\"B\", \"D\")"),
            std::string::npos)
      << folder.log();
  EXPECT_EQ(load.counts()[ID::ID_INSERT], 2);
}

TEST(DxfHandles, InsertClipBoundariesAreNamedInTheLog) {
  Dxf_Log_Folder folder;
  Dxf_Load load;
  const std::string filter = "0\nSPATIAL_FILTER\n5\nA7\n100\nAcDbFilter\n100\nAcDbSpatialFilter\n70\n2\n"
                             "10\n0\n20\n0\n10\n1\n20\n1\n210\n0\n220\n0\n230\n1\n11\n0\n21\n0\n31\n0\n71\n";
  load.text("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n2\n0\nENDSEC\n"
            "0\nSECTION\n2\nOBJECTS\n" + filter + "1\n" + filter + "0\n0\nENDSEC\n0\nEOF\n");
  ASSERT_TRUE(load.ok);
  EXPECT_NE(folder.log().find("1 clip boundaries of inserts (SPATIAL_FILTER) not applied"), std::string::npos)
      << folder.log();
}

}  // namespace
