// SHAPE records: the shape of the name drawn from the shape files the
// style table names, found beside the drawing, at the record's size, turn,
// width factor and slant, in its plane; a missing shape file is said once
// by name and its shapes counted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/entities/mb_lines.h"
#include "tests/cadbridge/dxf_fixture.h"
#include "tests/fonts/font_builder.h"

namespace {

using ID = MB_Object::MB_ID;

struct XY {
  double x, y;
};

// Shapes 4 units tall (the font's height above the baseline): BOX a square
// of 4 from the origin, counter-clockwise; HOOK a stroke up 4, then, the
// pen lifted over 2 to the east, a second stroke down 2 and back west 2.
constexpr char kSource[] =
    "*0,4,marks\n4,0,2,0\n"
    "*1,5,BOX\n040,044,048,04C,0\n"
    "*2,8,HOOK\n044,2,020,1,02C,028,0\n";

std::vector<uint8_t> compiled_marks() {
  return font_test::shapes_font(4, 0,
                                {{1, "BOX", {0x40, 0x44, 0x48, 0x4C, 0}},
                                 {2, "HOOK", {0x44, 2, 0x20, 1, 0x2C, 0x28, 0}}});
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  dxf_write(path, std::string(bytes.begin(), bytes.end()));
}

// A file whose style table names the shape files, with the SHAPE records.
std::string shape_dxf(const std::vector<std::string>& files, const std::string& shapes) {
  std::string dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n";
  for (const std::string& f : files) dxf += "0\nSTYLE\n2\n\n70\n1\n40\n0\n41\n1\n3\n" + f + "\n";
  return dxf + "0\nENDTAB\n0\nENDSEC\n" + dxf_entities(shapes);
}

// The strokes the load placed, each its points.
std::vector<std::vector<As_Pt>> strokes(const Dxf_Load& load) {
  std::vector<std::vector<As_Pt>> out;
  for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
    if (o->object_id() != ID::ID_LINES) continue;
    const MB_Lines* l = static_cast<const MB_Lines*>(o);
    out.emplace_back(l->points(), l->points() + l->count());
  }
  return out;
}

struct Folder {
  std::string path;
  explicit Folder(const char* name) : path(dxf_temp_path(name)) { mkdir(path.c_str(), 0700); }
  ~Folder() {
    for (const char* f : {"/marks.shx", "/marks.shp", "/other.shx", "/drawing.dxf"}) std::remove((path + f).c_str());
    rmdir(path.c_str());
  }
};

TEST(DxfShapes, AShapeDrawsItsStrokesAtItsSizeTurnWidthAndSlant) {
  Folder folder("dxf_shapes");
  write_bytes(folder.path + "/marks.shx", compiled_marks());
  dxf_write(folder.path + "/marks.shp", kSource);
  write_bytes(folder.path + "/other.shx", font_test::shapes_font(4, 0, {{1, "DOT", {0x10, 0}}}));
  const double slant = std::tan(30 * qm_pi / 180);
  struct Case {
    const char* file;
    const char* groups;  // after the name
    const char* name;
    std::vector<std::vector<XY>> expected;
  } cases[] = {
      // The size is the font's height: the square of 4 units drawn 8 tall.
      {"marks.shx", "10\n1\n20\n2\n40\n8\n", "BOX", {{{1, 2}, {9, 2}, {9, 10}, {1, 10}, {1, 2}}}},
      // Found by its name in any case, from a source file too.
      {"marks.shp", "10\n1\n20\n2\n40\n8\n", "box", {{{1, 2}, {9, 2}, {9, 10}, {1, 10}, {1, 2}}}},
      // A quarter turn about the insertion point.
      {"marks.shx", "10\n0\n20\n0\n40\n4\n50\n90\n", "BOX", {{{0, 0}, {0, 4}, {-4, 4}, {-4, 0}, {0, 0}}}},
      // Twice as wide, slanted 30 degrees: a point's x moves by its height
      // times the slant's tangent. The lifted pen starts a second stroke.
      {"marks.shx", "10\n0\n20\n0\n40\n4\n41\n2\n51\n30\n", "HOOK",
       {{{0, 0}, {4 * slant, 4}}, {{4 + 4 * slant, 4}, {4 + 2 * slant, 2}, {2 * slant, 2}}}},
      // Seen from below: mirrored about the Y axis.
      {"marks.shx", "10\n1\n20\n0\n40\n4\n230\n-1\n", "BOX", {{{-1, 0}, {-5, 0}, {-5, 4}, {-1, 4}, {-1, 0}}}},
      // The first file of the table with the name draws it.
      {"other.shx\n0\nSTYLE\n2\n\n70\n1\n3\nmarks.shx", "10\n0\n20\n0\n40\n4\n", "BOX",
       {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}}},
  };
  for (const Case& c : cases) {
    Dxf_Load load;
    const std::string path = folder.path + "/drawing.dxf";
    dxf_write(path, shape_dxf({c.file}, "0\nSHAPE\n8\nMARKS\n62\n1\n2\n" + std::string(c.name) + "\n" + c.groups));
    load.file(path);
    ASSERT_TRUE(load.ok) << c.groups;
    const std::vector<std::vector<As_Pt>> got = strokes(load);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name << " " << c.groups;
    for (size_t s = 0; s < got.size(); ++s) {
      ASSERT_EQ(got[s].size(), c.expected[s].size()) << c.groups << " stroke " << s;
      for (size_t k = 0; k < got[s].size(); ++k) {
        EXPECT_NEAR(got[s][k].x(), c.expected[s][k].x, 1e-9) << c.groups << " stroke " << s << " point " << k;
        EXPECT_NEAR(got[s][k].y(), c.expected[s][k].y, 1e-9) << c.groups << " stroke " << s << " point " << k;
      }
    }
    // In the record's layer and colour.
    MB_Lines* first = load.first<MB_Lines>(ID::ID_LINES);
    EXPECT_EQ(uint32_t(first->general().display_color()), 0x0000FFu);
    EXPECT_EQ(load.loader.converted().at("SHAPE"), 1u);
  }
}

// Shapes whose shape file is not found, or is no shape file, are counted
// with the file named; a name no file has, or a file the table does not
// name, are counted too.
TEST(DxfShapes, ShapesThatCannotBeDrawnAreCountedWithTheReason) {
  Folder folder("dxf_shapes_missing");
  write_bytes(folder.path + "/marks.shx", compiled_marks());
  write_bytes(folder.path + "/noise.shx", std::vector<uint8_t>(64, 0x7f));
  struct Case {
    std::vector<std::string> files;
    const char* name;
    const char* reason;
  } cases[] = {
      {{"gone.shx"}, "BOX", "SHAPE of gone.shx, not found"},
      {{"noise.shx"}, "BOX", "SHAPE of noise.shx, not a shape file"},
      {{"marks.shx"}, "STAR", "SHAPE not in the drawing's shape files"},
      {{}, "BOX", "SHAPE without a shape file in the style table"},
  };
  for (const Case& c : cases) {
    Dxf_Load load;
    const std::string path = folder.path + "/drawing.dxf";
    const std::string shape = "0\nSHAPE\n2\n" + std::string(c.name) + "\n10\n0\n20\n0\n40\n1\n";
    dxf_write(path, shape_dxf(c.files, shape + shape));
    load.file(path);
    EXPECT_EQ(strokes(load).size(), 0u) << c.reason;
    ASSERT_EQ(load.loader.skipped().count(c.reason), 1u) << c.reason;
    EXPECT_EQ(load.loader.skipped().at(c.reason), 2u) << c.reason;
  }
}

}  // namespace
