// Hostile input to the readers of multilines, multileaders, images,
// attributes, texts, splines, tilted planes and dimensions: numbers at the
// ends of the range, counts far beyond real files, blocks that show
// themselves, codes cut short. Each file loads, builds and draws; the
// sanitizer build checks that nothing reads out of bounds or overflows on
// the way. Records of very many parts load whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_record.h"
#include "exchange/cadbridge/dxf_text.h"
#include "tests/cadbridge/dxf_fixture.h"
#include "tests/support/proxy_graphics.h"

namespace {

std::string objects(const std::string& records) { return "0\nSECTION\n2\nOBJECTS\n" + records + "0\nENDSEC\n"; }

// A feature control frame of the string and further groups, and a shape
// BOX with further groups.
std::string tolerance(const std::string& string, const std::string& groups) {
  return "0\nTOLERANCE\n8\n0\n3\nStandard\n10\n0\n20\n0\n1\n" + string + "\n" + groups;
}
std::string shape(const std::string& groups) { return "0\nSHAPE\n8\n0\n2\nBOX\n" + groups; }

// A file of `entities`, after `blocks` (the BLOCKS section's records) and
// a BLOCK_RECORD table of `block_records`, with the `after` sections.
std::string drawing(const std::string& entities, const std::string& after = "", const std::string& blocks = "",
                    const std::string& block_records = "") {
  std::string s;
  if (!block_records.empty()) {
    s += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n" + block_records + "0\nENDTAB\n0\nENDSEC\n";
  }
  if (!blocks.empty()) s += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  return s + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n" + after + "0\nEOF\n";
}

// A multiline style of `elements` elements (at most 16) with a fill, round
// caps and inner arcs at both ends and mitres.
std::string mline_style(int elements) {
  std::string s = "0\nMLINESTYLE\n5\n8D\n2\nF\n70\n1635\n62\n3\n71\n" + std::to_string(elements) + "\n";
  for (int k = 0; k < elements; ++k)
    s += "49\n" + std::to_string(elements / 2 - k) + "\n62\n" + std::to_string(k + 1) + "\n";
  return objects(s);
}

// A multiline of the style above through `count` vertices, each element
// at its offset along the mitre; `flags` 1 open, 3 closed.
std::string mline(int count, int elements, int flags, const std::string& x, const std::string& y,
                  const std::string& offset, const std::string& mitre = "1") {
  std::string s = "0\nMLINE\n8\n0\n2\nF\n340\n8D\n71\n" + std::to_string(flags) + "\n72\n" + std::to_string(count) +
                  "\n73\n" + std::to_string(elements) + "\n";
  for (int i = 0; i < count; ++i) {
    s += "11\n" + (x == "i" ? std::to_string(i) : x) + "\n21\n" + (y == "i" ? std::to_string(i % 2) : y) +
         "\n13\n0\n23\n" + mitre + "\n";
    for (int k = 0; k < elements; ++k) s += "74\n1\n41\n" + (k % 2 ? "-" + offset : offset) + "\n75\n0\n";
  }
  return s;
}

// A multileader showing the block of the record handle, in a block or in
// model space.
std::string mleader_block(const std::string& handle, const std::string& color = "-1056964608") {
  return "0\nMULTILEADER\n8\n0\n100\nAcDbMLeader\n300\nCONTEXT_DATA{\n40\n1\n10\n0\n20\n0\n41\n1\n140\n0."
         "5\n296\n1\n341\n" +
         handle + "\n15\n5\n25\n5\n16\n2\n26\n2\n36\n1\n46\n0.5\n93\n" + color +
         "\n302\nLEADER{\n10\n5\n20\n5\n304\nLEADER_LINE{\n10\n0\n20\n0\n305\n}\n303\n}\n301\n}\n";
}

std::string block(const std::string& name, const std::string& records) {
  return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + records + "0\nENDBLK\n8\n0\n";
}

std::string attrib(const std::string& embedded) {
  return "0\nATTRIB\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n40\n1\n1\nv\n100\nAcDbAttribute\n2\nT\n70\n0\n71\n2\n72\n0\n"
         "101\nEmbedded Object\n" +
         embedded;
}

std::string mtext(const std::string& text, const std::string& height = "1", const std::string& width = "20") {
  return "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n" + height + "\n41\n" + width + "\n1\n" + text + "\n";
}

std::string text(const std::string& value, const std::string& more = "") {
  return "0\nTEXT\n8\n0\n10\n1\n20\n1\n40\n1\n72\n1\n11\n9\n21\n1\n" + more + "1\n" + value + "\n";
}

std::string spline(const std::string& head, const std::string& knots, int count, const std::string& x) {
  std::string s = "0\nSPLINE\n8\n0\n" + head + "73\n" + std::to_string(count) + "\n74\n0\n" + knots;
  for (int i = 0; i < count; ++i) {
    s += "10\n" + (x == "i" ? std::to_string(i) : (i % 2 ? "-" : "") + x) + "\n20\n" + std::to_string(i % 3) +
         "\n30\n0\n";
  }
  return s;
}

TEST(DxfHostile, ExtremeValuesLoadBuildAndDraw) {
  const std::string tabs = [] {
    std::string s = "\\pt";
    for (int i = 1; i <= 3000; ++i) s += std::to_string(i) + ",";
    return s + ";";
  }();
  const std::string chunked_tabs = [&] {
    std::string s;
    for (size_t i = 0; i < tabs.size(); i += 250) s += "3\n" + tabs.substr(i, 250) + "\n";
    return s;
  }();
  const std::string records =
      "0\nBLOCK_RECORD\n5\n1F\n2\nM\n0\nBLOCK_RECORD\n5\n2F\n2\nP\n0\nBLOCK_RECORD\n5\n3F\n2\nQ\n";
  const std::string circle = "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n";
  const std::string tilted = "210\n0.3\n220\n0.4\n230\n0.866\n";
  const std::string images =
      "0\nIMAGE\n8\n0\n100\nAcDbRasterImage\n10\n1e308\n20\n0\n11\n1e308\n21\n0\n12\n0\n22\n1e308\n13\n1e308\n23\n"
      "1e308\n340\n41\n70\n15\n280\n1\n71\n2\n91\n2\n14\n-1e308\n24\n1e308\n14\n1e308\n24\n-1e308\n"
      "0\nIMAGE\n8\n0\n100\nAcDbRasterImage\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n0\n23\n0\n340\n41\n"
      "70\n15\n280\n0\n"
      "0\nIMAGE\n8\n0\n100\nAcDbRasterImage\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n4\n23\n2\n340\n41\n"
      "70\n15\n280\n1\n71\n2\n91\n5\n14\n0\n24\n0\n14\n0\n24\n0\n14\n0\n24\n0\n14\n0\n24\n0\n14\n0\n24\n0\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"multiline of sixteen elements, round caps and fill",
       drawing(mline(200, 16, 1, "i", "i", "0.5"), mline_style(16))},
      {"closed multiline of sixteen elements", drawing(mline(200, 16, 3, "i", "i", "0.5"), mline_style(16))},
      {"multiline at the ends of the range", drawing(mline(3, 4, 1, "1e308", "i", "1e308", "1e308"), mline_style(4))},
      {"multiline of tiny offsets", drawing(mline(3, 4, 1, "i", "i", "1e-320"), mline_style(4))},
      {"multiline whose vertices coincide", drawing(mline(5, 4, 3, "0", "0", "0"), mline_style(4))},
      {"multiline of more elements than its style", drawing(mline(3, 16, 1, "i", "i", "1"), mline_style(2))},
      {"multileader showing its own block",
       drawing(mleader_block("1F"), "", block("M", circle + mleader_block("1F")), records)},
      {"blocks showing each other through multileaders",
       drawing(mleader_block("2F") + "0\nINSERT\n8\n0\n2\nQ\n10\n0\n20\n0\n", "",
               block("P", mleader_block("3F")) + block("Q", mleader_block("2F")), records)},
      {"multileader block colour of the least integer",
       drawing(mleader_block("1F", "-2147483648"), "", block("M", circle), records)},
      {"multileader of a missing block", drawing(mleader_block("99"), "", block("M", circle), records)},
      {"images at the ends of the range, frames shown", drawing(images)},
      {"images after raster settings without frames",
       drawing(images, objects("0\nIMAGEDEF\n5\n41\n1\nnone.png\n10\n4\n20\n2\n0\nRASTERVARIABLES\n70\n0\n"))},
      {"attributes of embedded text, sound and broken",
       drawing("0\nINSERT\n8\n0\n66\n1\n2\nB\n10\n0\n20\n0\n" + attrib("1\none\\Ptwo\n") + attrib("") +
                   attrib("1\n\\p\n") + attrib("40\n-1\n41\n1e308\n44\n1e308\n3\n\\S\n1\n{\\\n") +
                   attrib("71\n2147483647\n72\n-2147483648\n1\n\\pxi1e300,t;\\P\n") + "0\nSEQEND\n8\n0\n",
               "", block("B", circle))},
      {"paragraph indents at the ends of the range",
       drawing(mtext("\\pi1e300,l1e300,r-1e300,t1e300,2e300;a^Ib c d^I^Ie\\P\\pi-1e300,l-1e300,r1e300;x y z", "1e300",
                     "1e300") +
               mtext("\\pt1e-300;a^Ia^Ia^I\\Pb c d e", "1e-300", "1e-300") +
               mtext("\\pxi1e308,l1e308;a^Ib\\Pc", "1e308", "0") + mtext("\\pi,l,r,q,t,;b\\p\\pt", "1", "0"))},
      {"thousands of tab stops", drawing("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n41\n100\n" + chunked_tabs + "1\n" +
                                         std::string(600, '\t') + "a\n")},
      {"single-line codes cut short",
       drawing(text("a^") + text("b%%") + text("c%") + text("%%u") + text("%%o%%u%%9") + text("%%255%%999%%000^@^_") +
               text("^", "7\nStandard\n") + text("%%uab%%u%%oc", "40\n1e308\n41\n1e308\n50\n45\n") +
               text("%%uab%%u%%oc", "40\n1e-300\n41\n1e-300\n"))},
      {"splines without usable knots",
       drawing(spline("70\n2\n71\n3\n72\n0\n", "", 4, "i") +
               spline("70\n2\n71\n3\n72\n5\n", "40\n-1e308\n40\n0\n40\n1\n40\n2\n40\n1e308\n", 4, "i") +
               spline("70\n0\n71\n3\n72\n8\n",
                      "40\n-1e308\n40\n-1e308\n40\n-1e308\n40\n-1e308\n40\n1e308\n40\n1e308\n40\n1e308\n40\n1e308\n", 4,
                      "i") +
               spline("70\n2\n71\n25\n72\n0\n", "", 26, "1e308") + spline("70\n2\n71\n3\n72\n0\n", "", 3, "i"))},
      {"dimensions without blocks at the ends of the range",
       drawing("0\nDIMENSION\n8\n0\n70\n5\n10\n1e308\n20\n0\n13\n-1e308\n23\n0\n14\n0\n24\n1e308\n15\n-"
               "1e308\n25\n0\n42\n1\n"
               "0\nARC_DIMENSION\n8\n0\n10\n1e-300\n20\n0\n13\n5\n23\n0\n14\n-5\n24\n0\n15\n0\n25\n0\n42\n1\n"
               "0\nDIMENSION\n8\n0\n70\n5\n10\n0\n20\n0\n15\n0\n25\n0\n42\n1\n")},
      {"sheared inserts at the ends of the range",
       drawing("0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n41\n1e308\n42\n-1e308\n50\n30\n" + tilted +
                   "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n41\n1e-320\n42\n1e308\n50\n30\n" + tilted +
                   "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n41\n2\n42\n1\n50\n1e308\n" + tilted +
                   "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n38\n1e308\n10\n1\n20\n1\n42\n0.5\n10\n3\n20\n1\n" + tilted,
               "", block("B", circle + "0\nINSERT\n8\n0\n2\nB\n10\n1\n20\n0\n41\n2\n42\n1\n50\n30\n" + tilted))},
      {"feature control frames at the ends of the range",
       drawing(tolerance("{\\Fgdt;jnmz}1e308%%v%%v^J^JA{\\Fgdt;", "10\n1e308\n20\n0\n11\n1e308\n21\n1e308\n" + tilted) +
               tolerance("{\\Fgdt;dk}0.1%%vA", "11\n1e-320\n21\n0\n1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n140\n"
                                                "1040\n1e308\n1070\n147\n1040\n-1e308\n1002\n}\n") +
               tolerance("^%%%{\\fgdt", "11\n0\n21\n0\n31\n0\n"))},
      {"shapes at the ends of the range",
       "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\n\n70\n1\n3\nhostile.shp\n0\nENDTAB\n0\nENDSEC\n" +
           drawing(shape("10\n1e308\n20\n0\n40\n1e308\n41\n-1e308\n51\n90\n") +
                   shape("40\n1e-320\n50\n1e308\n" + tilted) + shape("40\n0\n41\n0\n51\n-1e308\n"))},
  };
  // The shape file the shapes name, beside the drawing.
  const std::string shapes = dxf_temp_path("hostile.shp");
  dxf_write(shapes, "*0,4,hostile\n4,0,2,0\n*1,5,BOX\n040,044,048,04C,0\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(c.bytes, "hostile.dxf");
    EXPECT_TRUE(load.ok);
    dxf_painted(*load.drawing, 64, 64);
  }
  std::remove(shapes.c_str());
}

// Records that place an entity per part of them: a multiline's mitres, a
// multileader's lines, a mesh's faces, a multi-line text's runs, each part
// placed from the few groups placing reads. Each loads whole in a second or
// two even in a sanitizer build; were each part's placing to walk all the
// record's groups (here padded with extended data), the load would take
// minutes.
TEST(DxfHostile, RecordsOfManyPartsLoadWhole) {
  const int kParts = 30000;
  std::string leader_lines, faces, runs;
  for (int i = 0; i < kParts; ++i) {
    leader_lines += "304\nLEADER_LINE{\n10\n" + std::to_string(i) + "\n20\n0\n305\n}\n";
    faces += "90\n2\n90\n0\n90\n1\n";
  }
  for (int i = 0; i < kParts; ++i) runs += "3\n{\\C" + std::to_string(1 + i % 7) + ";a}\n";
  // Runs glued into long words, which a narrow width cannot break.
  std::string glued;
  for (int i = 0; i < kParts; ++i) glued += "3\n{\\C" + std::to_string(1 + i % 7) + (i % 10000 ? ";a}\n" : ";a} \n");
  // Extended data that nothing reads, which makes each walk over the
  // record's groups long.
  std::string xdata = "1001\nQM\n";
  for (int i = 0; i < 6 * kParts; ++i) xdata += "1000\nx\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"multiline of mitred vertices", drawing(mline(kParts, 2, 1, "i", "i", "0.5") + xdata, mline_style(2))},
      {"multileader of many lines",
       drawing("0\nMULTILEADER\n8\n0\n100\nAcDbMLeader\n300\nCONTEXT_DATA{\n140\n0.5\n302\nLEADER{\n10\n5\n20\n5\n" +
               leader_lines + "303\n}\n301\n}\n" + xdata)},
      {"mesh of many faces",
       drawing("0\nMESH\n8\n0\n71\n2\n72\n0\n91\n0\n92\n2\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n"
               "93\n" +
               std::to_string(3 * kParts) + "\n" + faces + xdata)},
      {"multi-line text of many runs", drawing("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n" + runs + "1\nz\n" + xdata)},
      {"multi-line text of long glued words, wrapped",
       drawing("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n41\n0.5\n" + glued + "1\nz\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(c.bytes, "many.dxf");
    EXPECT_TRUE(load.ok);
    int placed = 0;
    for (const auto& kind : load.counts()) placed += kind.second;
    EXPECT_GT(placed, 1);
  }
}

// Placing reads a record's layer, colours, line weight and line type and,
// for texts, its insertion point and plane: the record made for placing
// keeps the first group of each of those codes and nothing else.
TEST(DxfHostile, ThePlacingRecordKeepsWhatPlacingReads) {
  std::vector<Dxf_Group> groups;
  for (int code : {8, 62, 10, 20, 30, 1000, 10, 8, 420, 370, 6, 210, 220, 230, 1000, 11})
    groups.push_back(Dxf_Group{code, "7"});
  groups[0].value = "Walls";
  const Dxf_Record placing = Dxf_Target::placing(Dxf_Record{"MTEXT", groups});
  EXPECT_EQ(placing.type, "MTEXT");
  std::vector<int> codes;
  for (const Dxf_Group& g : placing.groups) codes.push_back(g.code);
  EXPECT_EQ(codes, (std::vector<int>{6, 8, 10, 20, 30, 62, 210, 220, 230, 370, 420}));
  EXPECT_EQ(placing.text(8), "Walls");
}

// Proxy graphics whose sizes and counts claim more than the bytes hold, cut
// short or nesting without end: each picture draws its sound commands (a
// circle before the fault, one after it where the fault lies within one
// command) and counts what it left out; nothing is read past the bytes.
TEST(DxfHostile, ProxyGraphicsDrawOnlyWhatTheirBytesHold) {
  using namespace proxy;
  const std::string circle = command(CIRCLE, point(0, 0) + real(1) + up());
  const std::string sound = picture({circle});
  std::string deep, pops;
  for (int i = 0; i < 200; ++i) deep += command(PUSH, scaled_moved(1, 1, 0));
  for (int i = 0; i < 300; ++i) pops += command(POP, "");
  const double nan = std::nan("");
  std::vector<std::string> dots(kDxfMaxProxyEntities + 10, command(POLYLINE, points({point(1, 1)})));
  const std::string past_bound = "proxy graphics past " + std::to_string(kDxfMaxProxyEntities) + " entities";
  struct Case {
    const char* name;
    std::string groups;
    size_t drawn;
    const char* counted;
  };
  const Case cases[] = {
      {"byte count beyond the chunks", groups(sound, 92, sound.size() + 4000), 1, nullptr},
      {"byte count within the second command", groups(picture({circle, circle}), 92, sound.size() + 10), 1,
       "proxy graphics cut short"},
      {"command size beyond the picture", groups(picture({circle, u32(4000) + u32(CIRCLE) + point(0, 0)})), 1,
       "proxy graphics cut short"},
      {"command size below its own head", groups(picture({circle, u32(0) + u32(CIRCLE), circle})), 1,
       "proxy graphics cut short"},
      {"header's total beyond the bytes", groups(u32(0xFFFFFFFF) + u32(0xFFFFFFFF) + circle + circle), 2, nullptr},
      {"point count far beyond the command",
       groups(picture({command(POLYLINE, u32(0xFFFFFFFF) + point(0, 0)), circle})), 1,
       "proxy graphics command cut short"},
      {"mesh whose rows times columns overflow",
       groups(picture({command(MESH, u32(0x10000) + u32(0x10001) + point(0, 0)), circle})), 1,
       "proxy graphics command cut short"},
      {"shell face of a corner beyond its points",
       groups(picture({command(SHELL, points({point(0, 0)}) + u32(2) + u32(1) + u32(7)), circle})), 1,
       "proxy graphics command cut short"},
      {"shell face of the least corner count",
       groups(picture({command(SHELL, points({point(0, 0)}) + u32(2) + u32(0x80000000) + u32(0)), circle})), 1,
       "proxy graphics command cut short"},
      {"text without its closing zero",
       groups(picture({command(TEXT, point(0, 0) + up() + point(1, 0) + real(1) + real(1) + real(0) + "abcd"),
                       circle})),
       1, "proxy graphics command cut short"},
      {"circle of no finite centre",
       groups(picture({command(CIRCLE, point(nan, 0) + real(1) + up()), circle})), 1,
       "proxy graphics command cut short"},
      {"transforms nested past the bound, popped past the first",
       groups(picture({deep, circle, pops, circle})), 2, "proxy graphics transforms nested too deep"},
      {"transforms carrying shapes beyond the range of numbers",
       groups(picture({command(PUSH, scaled_moved(1e300, 0, 0)), command(PUSH, scaled_moved(1e300, 0, 0)), circle,
                       command(POLYGON, points({point(0, 0), point(1, 0), point(1, 1)})),
                       command(XLINE, point(0, 0) + point(1, 1)),
                       command(TEXT, point(0, 0) + up() + point(1, 0) + real(1) + real(1) + real(0) + text("T")),
                       command(POP, ""), command(POP, ""), circle})),
       1, "proxy graphics beyond the range of numbers"},
      {"header cut short", groups(u32(8)), 0, "AEC_WALL"},
      {"light polyline of more vertices than its bits",
       groups(picture({command(LWPOLYLINE, light_polyline(Bits().bit_short(0).bit_long(0xFFFFFFFF).raw_double(0))),
                       circle})),
       1, "proxy graphics command cut short"},
      {"light polyline whose byte count passes its command",
       groups(picture({command(LWPOLYLINE, u32(100000) + Bits().bit_short(16).bit_long(2).bit_long(2).bytes()),
                       circle})),
       1, "proxy graphics command cut short"},
      {"more entities than a record may make", groups(picture(dots)), kDxfMaxProxyEntities, past_bound.c_str()},
      {"layer beyond the table", groups(picture({command(LAYER, u32(0xFFFFFFFF)), circle})), 1,
       "proxy graphics layer not in the table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(drawing("0\nAEC_WALL\n100\nAcDbEntity\n8\n0\n" + c.groups), "hostile.dxf");
    ASSERT_TRUE(load.ok);
    size_t drawn = 0;
    for (const auto& kind : load.counts()) drawn += size_t(kind.second);
    EXPECT_EQ(drawn, c.drawn);
    if (c.counted) {
      EXPECT_EQ(load.loader.skipped().count(c.counted), 1u);
    }
    dxf_painted(*load.drawing, 64, 64);
  }
  // Hex chunks cut or spoilt: the bytes before the fault are the picture.
  const std::string hex = groups(picture({circle, circle}));
  const size_t second = hex.find("310\n") + 4 + 2 * sound.size();
  for (const std::string& spoilt : {hex.substr(0, second + 1) + "\n", hex.substr(0, second) + "ZZ\n"}) {
    Dxf_Load load;
    load.text(drawing("0\nAEC_WALL\n100\nAcDbEntity\n8\n0\n" + spoilt), "hostile.dxf");
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.counts()[MB_Object::ID_CIRCLE], 1);
  }
}

}  // namespace
