// Custom entities drawn from their proxy graphics: each command a reader
// can draw, the traits that colour and layer what follows them, the model
// transforms, and which records carry a picture where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "database/entities/mb_block.h"
#include "database/entities/mb_circle.h"
#include "database/entities/mb_line.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_solid.h"
#include "database/entities/mb_text.h"
#include "database/mb_layer.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "tests/cadbridge/dxf_fixture.h"
#include "tests/support/proxy_graphics.h"

namespace {

using namespace proxy;

constexpr double kTol = 1e-9;

// The drawing's top-level entities in order.
std::vector<MB_Drawable*> entities(const Dxf_Load& load) {
  std::vector<MB_Drawable*> out;
  for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next())
    if (o->is_drawable()) out.push_back(static_cast<MB_Drawable*>(o));
  return out;
}

// A table of layers "0" and "L" (green), in that order.
const std::string kLayers =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nL\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n";

}  // namespace

// Each command a reader can draw, alone in the picture of a proxy entity,
// makes the entity it describes where it says.
TEST(DxfProxyGraphics, EachDrawnCommandMakesItsEntity) {
  struct Case {
    const char* what;
    std::string command;
    MB_Object::MB_ID kind;
    size_t count;
    std::function<void(MB_Drawable&)> check;
  };
  const double pi = std::acos(-1.0);
  const Case cases[] = {
      {"circle", command(CIRCLE, point(5, 6) + real(2) + up()), MB_Object::ID_CIRCLE, 1,
       [](MB_Drawable& e) {
         auto& c = static_cast<MB_Circle&>(e);
         EXPECT_NEAR(c.center().x(), 5, kTol);
         EXPECT_NEAR(c.center().y(), 6, kTol);
         EXPECT_NEAR(c.radius(), 2, kTol);
       }},
      {"circle through three points", command(CIRCLE_3P, point(1, 0) + point(0, 1) + point(-1, 0)),
       MB_Object::ID_CIRCLE, 1,
       [](MB_Drawable& e) {
         auto& c = static_cast<MB_Circle&>(e);
         EXPECT_NEAR(c.center().x(), 0, kTol);
         EXPECT_NEAR(c.center().y(), 0, kTol);
         EXPECT_NEAR(c.radius(), 1, kTol);
       }},
      {"arc: a quarter from 90 degrees",
       command(ARC, point(0, 0) + real(3) + up() + point(0, 1) + real(pi / 2) + u32(0)), MB_Object::ID_ARC, 1,
       [pi](MB_Drawable& e) {
         auto& a = static_cast<MB_Arc&>(e);
         EXPECT_NEAR(a.radius(), 3, kTol);
         EXPECT_NEAR(a.start_angle(), pi / 2, 1e-6);
         EXPECT_NEAR(a.end_angle(), pi, 1e-6);
       }},
      {"arc turning clockwise: the same points counter-clockwise",
       command(ARC, point(0, 0) + real(1) + up() + point(1, 0) + real(-pi / 2) + u32(0)), MB_Object::ID_ARC, 1,
       [pi](MB_Drawable& e) {
         auto& a = static_cast<MB_Arc&>(e);
         EXPECT_NEAR(std::remainder(a.start_angle() + pi / 2, 2 * pi), 0, 1e-6);
         EXPECT_NEAR(std::remainder(a.end_angle(), 2 * pi), 0, 1e-6);
       }},
      {"arc through three points, clockwise", command(ARC_3P, point(0, 1) + point(1, 0) + point(0, -1)),
       MB_Object::ID_ARC, 1,
       [pi](MB_Drawable& e) {
         auto& a = static_cast<MB_Arc&>(e);
         EXPECT_NEAR(a.radius(), 1, kTol);
         EXPECT_NEAR(std::remainder(a.start_angle() + pi / 2, 2 * pi), 0, 1e-6);
         EXPECT_NEAR(std::remainder(a.end_angle() - pi / 2, 2 * pi), 0, 1e-6);
       }},
      {"polyline: open", command(POLYLINE, points({point(0, 0), point(4, 0), point(4, 3)})), MB_Object::ID_LINES, 1,
       [](MB_Drawable& e) {
         auto& l = static_cast<MB_Lines&>(e);
         ASSERT_EQ(l.count(), 3);
         EXPECT_NEAR(l[2].y(), 3, kTol);
       }},
      {"polygon: closed by its first point again",
       command(POLYGON, points({point(0, 0), point(4, 0), point(4, 3)})), MB_Object::ID_LINES, 1,
       [](MB_Drawable& e) {
         auto& l = static_cast<MB_Lines&>(e);
         ASSERT_EQ(l.count(), 4);
         EXPECT_NEAR(l[3].x(), 0, kTol);
       }},
      {"mesh of 2 x 3 points: two rows and three columns",
       command(MESH, u32(2) + u32(3) + point(0, 0) + point(1, 0) + point(2, 0) + point(0, 1) + point(1, 1) +
                         point(2, 1) + u32(0) + u32(0)),
       MB_Object::ID_LINES, 5, [](MB_Drawable&) {}},
      {"shell of two triangles: their outlines",
       command(SHELL, points({point(0, 0), point(1, 0), point(1, 1), point(0, 1)}) + u32(8) + u32(3) + u32(0) +
                          u32(1) + u32(2) + u32(3) + u32(0) + u32(2) + u32(3) + u32(0) + u32(0)),
       MB_Object::ID_LINES, 2,
       [](MB_Drawable& e) {
         auto& l = static_cast<MB_Lines&>(e);
         ASSERT_EQ(l.count(), 4);
         EXPECT_NEAR(l[2].x(), 1, kTol);
       }},
      {"text", command(TEXT, point(1, 2) + up() + point(1, 0) + real(2.5) + real(1) + real(0) + text("Wall A")),
       MB_Object::ID_TEXT, 1,
       [](MB_Drawable& e) {
         auto& t = static_cast<MB_Text&>(e);
         EXPECT_STREQ(t.string().ascii(), "Wall A");
         EXPECT_NEAR(t.base_pos().x(), 1, kTol);
         EXPECT_NEAR(t.text_style().height(), 2.5, kTol);
       }},
      {"text of the second form, turned a quarter",
       command(TEXT2, point(0, 0) + up() + point(0, 3) + text("B2") + u32(2) + u32(0) + real(1.5) + real(1) +
                          real(0) + real(0) + u32(0) + u32(0) + u32(0) + u32(0) + u32(0) + text("txt") + text("")),
       MB_Object::ID_TEXT, 1,
       [pi](MB_Drawable& e) {
         auto& t = static_cast<MB_Text&>(e);
         EXPECT_STREQ(t.string().ascii(), "B2");
         EXPECT_NEAR(t.text_style().angle(), pi / 2, 1e-9);
         EXPECT_NEAR(t.text_style().height(), 1.5, kTol);
       }},
      {"text of 16-bit units",
       command(UNICODE_TEXT, point(0, 0) + up() + point(1, 0) + real(1) + real(1) + real(0) +
                                 std::string("O\0K\0\0\0\0\0", 8)),
       MB_Object::ID_TEXT, 1,
       [](MB_Drawable& e) { EXPECT_STREQ(static_cast<MB_Text&>(e).string().ascii(), "OK"); }},
      {"light polyline: each point against the one before (whole, the same, 6 or 4 bytes replaced)",
       command(LWPOLYLINE, light_polyline(Bits()
                                              .bit_short(0)  // flags: nothing optional
                                              .bit_long(4)   // vertices
                                              .raw_double(0)
                                              .raw_double(0)
                                              .default_double(4, 0)  // whole
                                              .default_double(0, 0)  // the same
                                              .default_double(4.01, 4)  // 6 bytes
                                              .default_double(0, 0)
                                              .default_double(4.01 + 1e-12, 4.01)  // 4 bytes
                                              .default_double(3, 0))),
       MB_Object::ID_LINES, 1,
       [](MB_Drawable& e) {
         auto& l = static_cast<MB_Lines&>(e);
         ASSERT_EQ(l.count(), 4);
         EXPECT_DOUBLE_EQ(l[1].x(), 4);
         EXPECT_DOUBLE_EQ(l[2].x(), 4.01);
         EXPECT_DOUBLE_EQ(l[3].x(), 4.01 + 1e-12);
         EXPECT_DOUBLE_EQ(l[3].y(), 3);
       }},
      {"light polyline: closed, a half turn of bulge 1 and at an elevation",
       command(LWPOLYLINE, light_polyline(Bits()
                                              .bit_short(512 | 16 | 8)  // closed, bulges, elevation
                                              .bit_double(5)            // elevation
                                              .bit_long(2)              // vertices
                                              .bit_long(2)              // bulges
                                              .raw_double(0)
                                              .raw_double(0)
                                              .default_double(2, 0)
                                              .default_double(0, 0)
                                              .bit_double(1)
                                              .bit_double(0))),
       MB_Object::ID_LINES, 1,
       [](MB_Drawable& e) {
         auto& l = static_cast<MB_Lines&>(e);
         ASSERT_GT(l.count(), 4);
         double lowest = 0;
         for (int k = 0; k < l.count(); ++k) lowest = std::min(lowest, l[k].y());
         EXPECT_NEAR(lowest, -1, 1e-9);  // the arc from (0, 0) to (2, 0) counter-clockwise
         EXPECT_NEAR(l[l.count() - 1].x(), 0, kTol);
         EXPECT_NEAR(l[0].z(), 5, kTol);
       }},
      {"construction line", command(XLINE, point(0, 0) + point(1, 1)), MB_Object::ID_XLINE, 1, [](MB_Drawable&) {}},
      {"ray", command(RAY, point(0, 0) + point(1, 1)), MB_Object::ID_RAY, 1, [](MB_Drawable&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities(proxy_entity(picture({c.command}))));
    ASSERT_TRUE(load.ok);
    const std::vector<MB_Drawable*> made = entities(load);
    ASSERT_EQ(made.size(), c.count);
    for (MB_Drawable* e : made) EXPECT_EQ(e->object_id(), c.kind);
    c.check(*made.front());
    EXPECT_EQ(load.loader.converted().count("ACAD_PROXY_ENTITY"), 1u);
  }
}

// Fill on makes solids of what follows that is closed: a polygon, a
// circle (with its outline); an open polyline stays a line.
TEST(DxfProxyGraphics, FillMakesSolidsOfClosedShapes) {
  Dxf_Load load;
  load.text(dxf_entities(proxy_entity(picture({
      command(FILL, u32(1)),
      command(POLYGON, points({point(0, 0), point(4, 0), point(4, 3)})),
      command(CIRCLE, point(10, 0) + real(1) + up()),
      command(POLYLINE, points({point(0, 5), point(4, 5), point(4, 8)})),
      command(FILL, u32(0)),
      command(POLYGON, points({point(0, 0), point(4, 0), point(4, 3)})),
  }))));
  ASSERT_TRUE(load.ok);
  std::vector<MB_Object::MB_ID> kinds;
  for (MB_Drawable* e : entities(load)) kinds.push_back(e->object_id());
  EXPECT_EQ(kinds, (std::vector<MB_Object::MB_ID>{MB_Object::ID_SOLID, MB_Object::ID_SOLID, MB_Object::ID_CIRCLE,
                                                  MB_Object::ID_LINES, MB_Object::ID_LINES}));
}

// The colour and layer traits colour what follows them: an index or a true
// colour of its own, BYLAYER the colour of the layer (the one a layer trait
// names, by its place in the table), BYBLOCK the entity's; before any trait
// the entity's own colour and layer.
TEST(DxfProxyGraphics, TraitsColourAndLayerWhatFollows) {
  const uint32_t red = dxf_aci_color(1), green = dxf_aci_color(3), blue = dxf_aci_color(5);
  const std::string circle = command(CIRCLE, point(0, 0) + real(1) + up());
  // Each trait, then a circle drawn with it.
  const std::vector<std::string> traits = {
      "",                                    // none: the entity's blue on its layer "0"
      command(COLOR, u32(1)),                // red
      command(TRUE_COLOR, u32(0xC2102030)),  // 0x102030
      command(LAYER, u32(1)),                // layer "L", still 0x102030
      command(COLOR, u32(256)),              // BYLAYER: the green of "L"
      command(TRUE_COLOR, u32(0xC1000000)),  // BYBLOCK: the entity's blue
      command(TRUE_COLOR, u32(0xC3000001)),  // index 1: red
  };
  std::vector<std::string> commands;
  for (const std::string& t : traits) {
    if (!t.empty()) commands.push_back(t);
    commands.push_back(circle);
  }
  Dxf_Load load;
  load.text(kLayers + dxf_entities(proxy_entity(picture(commands), "62\n5\n")));
  ASSERT_TRUE(load.ok);
  const uint32_t own = dxf_true_color(0x102030);
  const struct {
    uint32_t colour;
    const char* layer;
  } expected[] = {{blue, "0"}, {red, "0"}, {own, "0"}, {own, "L"}, {green, "L"}, {blue, "L"}, {red, "L"}};
  const std::vector<MB_Drawable*> made = entities(load);
  ASSERT_EQ(made.size(), std::size(expected));
  for (size_t k = 0; k < made.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(uint32_t(made[k]->general().display_color()), expected[k].colour);
    ASSERT_NE(made[k]->general().layer(), nullptr);
    EXPECT_STREQ(made[k]->general().layer()->name().ascii(), expected[k].layer);
  }
}

// A pushed transform carries what follows it until popped; pushes nest
// (the inner applied first); a pop without a push is ignored.
TEST(DxfProxyGraphics, ModelTransformsNest) {
  const std::string circle = command(CIRCLE, point(1, 0) + real(1) + up());
  Dxf_Load load;
  load.text(dxf_entities(proxy_entity(picture({
      command(PUSH, scaled_moved(2, 10, 0)),
      circle,  // (12, 0), radius 2
      command(PUSH, scaled_moved(1, 0, 5)),
      circle,  // (1, 5) then (12, 10), radius 2
      command(TEXT, point(0, 0) + up() + point(1, 0) + real(1) + real(1) + real(0) + text("T")),  // (10, 10), 2 high
      command(POP, ""), command(POP, ""), command(POP, ""),
      circle,  // as written
  }))));
  ASSERT_TRUE(load.ok);
  const std::vector<MB_Drawable*> made = entities(load);
  ASSERT_EQ(made.size(), 4u);
  const struct { double x, y, r; } circles[] = {{12, 0, 2}, {12, 10, 2}, {1, 0, 1}};
  const size_t at[] = {0, 1, 3};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(made[at[k]]->object_id(), MB_Object::ID_CIRCLE);
    auto* c = static_cast<MB_Circle*>(made[at[k]]);
    EXPECT_NEAR(c->center().x(), circles[k].x, kTol);
    EXPECT_NEAR(c->center().y(), circles[k].y, kTol);
    EXPECT_NEAR(c->radius(), circles[k].r, kTol);
  }
  ASSERT_EQ(made[2]->object_id(), MB_Object::ID_TEXT);
  auto* t = static_cast<MB_Text*>(made[2]);
  EXPECT_NEAR(t->base_pos().x(), 10, kTol);
  EXPECT_NEAR(t->base_pos().y(), 10, kTol);
  EXPECT_NEAR(t->text_style().height(), 2, kTol);
}

// Which records draw a picture: a kind no pass draws (a proxy entity, an
// object of an application the reader lacks, an ACIS solid) draws the one
// it carries, in model space or a block; a kind drawn natively ignores its
// own; the data after a proxy entity's picture, and a count group of
// another subclass, are no picture; a kind without one is counted skipped,
// once (an arc-aligned text, which dxflib reports too, among them).
TEST(DxfProxyGraphics, KindsNotDrawnOtherwiseDrawTheirPicture) {
  const std::string circle = picture({command(CIRCLE, point(0, 0) + real(1) + up())});
  const std::string xline = picture({command(XLINE, point(0, 0) + point(1, 1))});
  struct Case {
    const char* what;
    std::string file;
    std::vector<MB_Object::MB_ID> kinds;
    const char* skipped;
  };
  const Case cases[] = {
      {"proxy entity, its data after group 93 no picture",
       dxf_entities("0\nACAD_PROXY_ENTITY\n100\nAcDbEntity\n8\n0\n100\nAcDbProxyEntity\n90\n498\n91\n500\n" +
                    groups(circle) + "93\n" + std::to_string(xline.size() * 8) + "\n" +
                    groups(xline).substr(groups(xline).find("310")) + "94\n0\n"),
       {MB_Object::ID_CIRCLE},
       nullptr},
      {"an application's object, the count in group 160",
       dxf_entities("0\nAEC_WALL\n5\n3B\n100\nAcDbEntity\n8\n0\n" + groups(circle, 160) + "100\nAecDbEntity\n90\n7\n"),
       {MB_Object::ID_CIRCLE},
       nullptr},
      {"ACIS solid with a picture",
       dxf_entities("0\n3DSOLID\n100\nAcDbEntity\n8\n0\n" + groups(circle) +
                    "100\nAcDbModelerGeometry\n70\n1\n1\nacis\n"),
       {MB_Object::ID_CIRCLE},
       nullptr},
      {"a line ignores its picture",
       dxf_entities("0\nLINE\n100\nAcDbEntity\n8\n0\n" + groups(circle) +
                    "100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n"),
       {MB_Object::ID_LINE},
       nullptr},
      {"a count group of another subclass",
       dxf_entities("0\nAEC_DOOR\n100\nAcDbEntity\n8\n0\n100\nAecDbDoor\n" + groups(circle)),
       {},
       "AEC_DOOR"},
      {"no picture", dxf_entities("0\nAEC_WINDOW\n100\nAcDbEntity\n8\n0\n"), {}, "AEC_WINDOW"},
      {"arc-aligned text with a picture, drawn and not counted skipped",
       dxf_entities("0\nARCALIGNEDTEXT\n100\nAcDbEntity\n8\n0\n" + groups(circle) +
                    "100\nAcDbArcAlignedText\n1\nabc\n10\n0\n20\n0\n40\n5\n50\n0\n51\n90\n"),
       {MB_Object::ID_CIRCLE},
       nullptr},
      {"arc-aligned text without, counted once",
       dxf_entities("0\nARCALIGNEDTEXT\n100\nAcDbEntity\n8\n0\n100\nAcDbArcAlignedText\n1\nabc\n40\n5\n"),
       {},
       "ARCALIGNEDTEXT"},
      {"in a block, shown by its insert",
       "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n" + proxy_entity(circle) +
           "0\nENDBLK\n8\n0\n0\nENDSEC\n" + dxf_entities("0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n"),
       {MB_Object::ID_INSERT},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(c.file);
    ASSERT_TRUE(load.ok);
    std::vector<MB_Object::MB_ID> kinds;
    for (MB_Drawable* e : entities(load)) kinds.push_back(e->object_id());
    EXPECT_EQ(kinds, c.kinds);
    const auto skipped = load.loader.skipped();
    if (c.skipped) {
      ASSERT_EQ(skipped.count(c.skipped), 1u);
      EXPECT_EQ(skipped.at(c.skipped), 1u);  // once, by one pass
    }
    EXPECT_EQ(skipped.count("ARCALIGNEDTEXT"), c.skipped && std::string(c.skipped) == "ARCALIGNEDTEXT" ? 1u : 0u);
  }
  Dxf_Load in_block;
  in_block.text(cases[std::size(cases) - 1].file);
  MB_Block* block = in_block.drawing->find_block("B");
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->object_list().head(), nullptr);
  EXPECT_EQ(block->object_list().head()->object_id(), MB_Object::ID_CIRCLE);
}

// What a reader cannot draw (line types, thickness...) is left out and
// counted in the log by what it is; what follows it is drawn.
TEST(DxfProxyGraphics, CommandsNotDrawnAreCounted) {
  Dxf_Log_Folder folder;
  Dxf_Load load;
  load.text(dxf_entities(proxy_entity(picture({
      command(LINE_TYPE, u32(0)),
      command(THICKNESS, real(2)),
      command(CIRCLE, point(0, 0) + real(1) + up()),
  }))));
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(entities(load).size(), 1u);
  EXPECT_EQ(load.loader.skipped().count("proxy graphics line type"), 1u);
  EXPECT_EQ(load.loader.skipped().count("proxy graphics thickness"), 1u);
  EXPECT_NE(folder.log().find("proxy graphics thickness"), std::string::npos);
}

// A light polyline's vertex identifiers are written by files of 2010 and
// later only, whatever its flags say: read there, not looked for before.
TEST(DxfProxyGraphics, LightPolylineVertexIdsBelongToNewerFiles) {
  const struct {
    const char* version;
    bool ids;
  } cases[] = {{"AC1024", true}, {"AC1027", true}, {"AC1018", false}, {"AC1015", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    Bits b;
    b.bit_short(1024).bit_long(2);  // flags: identifiers; vertices
    if (c.ids) b.bit_long(2);       // identifiers
    b.raw_double(0).raw_double(0).default_double(5, 0).default_double(0, 0);
    if (c.ids) b.bit_long(7).bit_long(8);
    Dxf_Load load;
    load.text("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(c.version) + "\n0\nENDSEC\n" +
              dxf_entities(proxy_entity(picture({command(LWPOLYLINE, light_polyline(b))}))));
    ASSERT_TRUE(load.ok);
    const std::vector<MB_Drawable*> made = entities(load);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->object_id(), MB_Object::ID_LINES);
    auto* l = static_cast<MB_Lines*>(made[0]);
    ASSERT_EQ(l->count(), 2);
    EXPECT_DOUBLE_EQ((*l)[1].x(), 5);
  }
}
