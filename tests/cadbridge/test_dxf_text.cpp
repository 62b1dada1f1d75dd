// Texts of DXF files: multi-line text codes, attachment, wrapping and
// spacing; single-line justifications and flags; attributes; dimensions
// with and without their blocks; leaders; text of each encoding.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/entities/mb_block.h"
#include "database/entities/mb_circle.h"
#include "database/entities/mb_insert.h"
#include "database/entities/mb_line.h"
#include "database/entities/mb_polyline.h"
#include "database/entities/mb_solid.h"
#include "database/entities/mb_text.h"
#include "database/entities/mb_text_style.h"
#include "database/fonts/mb_font_library.h"
#include "database/mb_layer.h"
#include "database/nodes/mb_draw_node.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_encoding.h"
#include "exchange/cadbridge/dxf_mtext.h"
#include "tests/cadbridge/dxf_fixture.h"
#include "tests/surface/surface_probe.h"

namespace {

using ID = MB_Object;
constexpr double kPi = 3.14159265358979323846;

std::vector<MB_Text*> texts_of(const Dxf_Load& load) {
  std::vector<MB_Text*> out;
  for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
    if (o->object_id() == ID::ID_TEXT) out.push_back(static_cast<MB_Text*>(o));
  }
  return out;
}

// A style table whose STANDARD is the kernel's own shape font, so that
// placement follows shape-font metrics whatever faces are installed.
const std::string kShapeStandard =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nStandard\n70\n0\n40\n0\n3\nkst32b.shx\n"
    "0\nENDTAB\n0\nENDSEC\n";

// The width the loader measures for a text of the default style.
double width_of(const std::string& text, double height, MB_Drawing& drawing) {
  Dxf_Text_Look look;
  look.style = "Standard";
  look.height = height;
  std::unique_ptr<MB_Text> t = dxf_new_text(drawing, text, look);
  return dxf_text_width(*t);
}

TEST(DxfMtext, InlineCodesBecomePlainLines) {
  const struct {
    const char* raw;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\\Ptwo\\Pthree", {"one", "two", "three"}},
      {"a\\~b", {"a b"}},
      {"\\\\x\\{y\\}", {"\\x{y}"}},
      {"{\\fArial|b0|i0|c0|p34;Hi} {\\Fsimplex.shx;there}", {"Hi there"}},
      {"\\H2.5;big\\H0.5x;small\\W0.8;wide\\Q15;slant\\T1.2;track", {"bigsmallwideslanttrack"}},
      {"\\C1;red\\c16711680;blue", {"redblue"}},
      {"\\S1/2;+\\S3#4;=\\S2^;\\S+0.1^-0.2;", {"1/2+3/4=2+0.1/-0.2"}},
      {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", {"under over strike"}},
      {"\\A1;\\pxi-3,l5;x", {"x"}},
      {"\\U+4E2D%%d%%c", {"\\U+4E2D%%d%%c"}},
      {"^Ia^Jb^ c", {" a", "b^c"}},
      // Other control characters draw nothing; a caret before anything
      // else is a caret.
      {"x^2^M^@y^", {"x^2y^"}},
      {"\\Na\\Xb", {"", "a", "b"}},
      // A code taking a number ends where the number ends.
      {"\\C1red text; still", {"red text; still"}},
      {"\\H5big;\\C3green", {"big;green"}},
      {"\\H2xbig\\W0.5;x", {"bigx"}},
      // A double-byte character whose second byte is a backslash or brace
      // stays whole.
      {"\x81\\P\x81{x", {"\x81\\P\x81{x"}},
      // Unbalanced braces are forgiven; an unfinished code ends the text.
      {"}}a{{b{", {"ab"}},
      {"x\\H2", {"x"}},
      {"end\\", {"end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(dxf_mtext_plain(c.raw), c.lines) << c.raw;
}

TEST(DxfMtext, LookCodesChangePiecesAndBracesRestoreThem) {
  Dxf_Mtext_Format base;
  base.height = 1.0;
  const auto paragraphs = dxf_mtext_decode("\\H2;a{\\H3x;\\W0.5;b}c\\Q30;\\C1;d", base);
  ASSERT_EQ(paragraphs.size(), 1u);
  const std::vector<Dxf_Mtext_Piece>& p = paragraphs[0].pieces;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].text, "a");
  EXPECT_EQ(p[0].format.height, 2.0);
  EXPECT_EQ(p[1].text, "b");
  EXPECT_EQ(p[1].format.height, 6.0);
  EXPECT_EQ(p[1].format.width, 0.5);
  EXPECT_EQ(p[2].text, "c");
  EXPECT_EQ(p[2].format.height, 2.0);
  EXPECT_EQ(p[2].format.width, 1.0);
  EXPECT_EQ(p[3].text, "d");
  EXPECT_NEAR(p[3].format.oblique, kPi / 6, 1e-12);
  EXPECT_EQ(p[3].format.color, int64_t(dxf_aci_color(1)));
  // By layer and by block name the layer's and the block's colour.
  const auto back = dxf_mtext_decode("\\C1;a\\C256;b\\C3;c\\C0;d", base);
  ASSERT_EQ(back[0].pieces.size(), 4u);
  EXPECT_EQ(back[0].pieces[1].format.color, kDxfMtextByLayer);
  EXPECT_EQ(back[0].pieces[3].format.color, kDxfMtextByBlock);
  // A true colour code holds red in its low byte: \c255 is red, \c16744448
  // (0xFF8000) a light blue.
  const auto rgb = dxf_mtext_decode("\\c255;a\\c16744448;b", base);
  ASSERT_EQ(rgb[0].pieces.size(), 2u);
  EXPECT_EQ(rgb[0].pieces[0].format.color, int64_t(dxf_aci_color(1)));
  EXPECT_EQ(rgb[0].pieces[1].format.color, int64_t(0xFF8000));
}

TEST(DxfMtext, AMillionParagraphsStopAtTheLimit) {
  std::string raw;
  for (int i = 0; i < 1000000; ++i) raw += "\\P";
  bool cut = false;
  const auto paragraphs = dxf_mtext_decode(raw, Dxf_Mtext_Format(), &cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(paragraphs.size(), kDxfMaxMtextLines);
  std::string deep(100000, '{');
  EXPECT_EQ(dxf_mtext_plain(deep + "x"), std::vector<std::string>{"x"});
}

std::string mtext(const std::string& text, int attachment, const std::string& more = "") {
  return "0\nMTEXT\n8\n0\n10\n100\n20\n100\n40\n10\n71\n" + std::to_string(attachment) + "\n" + more + "1\n" + text +
         "\n";
}

// Nine attachment points: the text's left end, middle or right end, and its
// capital top, lower-case middle or lowest point at the insertion point.
TEST(DxfMtext, AttachmentPointsPlaceTheText) {
  const double h = 10.0;
  const double top = 100 - h, middle = 100 - h * kDxfXHeight / 2, bottom = 100 + h * kDxfDescender;
  for (int a = 1; a <= 9; ++a) {
    SCOPED_TRACE(a);
    Dxf_Load load;
    load.text(kShapeStandard + dxf_entities(mtext("ABC", a)));
    ASSERT_TRUE(load.ok);
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    const double w = width_of("ABC", h, *load.drawing);
    ASSERT_GT(w, 0.0);
    const double x[] = {100.0, 100.0 - w / 2, 100.0 - w};
    const double y[] = {top, middle, bottom};
    EXPECT_NEAR(texts[0]->base_pos().x(), x[(a - 1) % 3], 1e-9);
    EXPECT_NEAR(texts[0]->base_pos().y(), y[(a - 1) / 3], 1e-9);
    EXPECT_EQ(texts[0]->text_style().height(), h);
  }
}

// The drawing direction (group 72) sets the lines down the page when it
// says so (3), or the style does (5) and is vertical; left to right (1) or
// none given, a vertical style's lines run along as any others. Down the
// page each line is a column hanging from the top, the next to its left;
// the top-left attachment point is the columns' top left.
TEST(DxfMtext, DrawingDirectionSetsTheLinesInColumns) {
  const std::string styles =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n2\n0\nSTYLE\n2\nColumn\n70\n4\n40\n0\n3\nkst32b.shx\n"
      "0\nSTYLE\n2\nStandard\n70\n0\n40\n0\n3\nkst32b.shx\n0\nENDTAB\n0\nENDSEC\n";
  const struct {
    const char* name;
    const char* more;
    bool columns;
  } cases[] = {
      {"vertical style, no direction", "7\nColumn\n", false},
      {"vertical style, left to right", "7\nColumn\n72\n1\n", false},
      {"vertical style, by style", "7\nColumn\n72\n5\n", true},
      {"plain style, top to bottom", "72\n3\n", true},
      {"plain style, by style", "72\n5\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(styles + dxf_entities(mtext("AB\\PCD", 1, c.more)));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 2u);
    for (MB_Text* t : texts) {
      EXPECT_EQ(dxf_vertical(*t), c.columns);
      EXPECT_EQ(t->text_style().angle(), 0.0);
    }
    const As_Pt first = texts[0]->base_pos(), second = texts[1]->base_pos();
    if (c.columns) {
      // Both hang from the top; the first line stands right of the second,
      // a line's spacing apart, and the columns right of the point.
      EXPECT_NEAR(first.y(), 100.0, 1e-9);
      EXPECT_NEAR(second.y(), 100.0, 1e-9);
      EXPECT_NEAR(first.x() - second.x(), 10.0 * 5 / 3, 1e-9);
      EXPECT_NEAR(second.x(), 100.0 + 10.0 / 2, 1e-9);
    } else {
      EXPECT_NEAR(first.x(), 100.0, 1e-9);
      EXPECT_NEAR(second.x(), 100.0, 1e-9);
      EXPECT_NEAR(first.y() - second.y(), 10.0 * 5 / 3, 1e-9);
    }
  }
}

TEST(DxfMtext, ContinuationGroupsComeBeforeTheLastGroupAndWordsWrap) {
  MB_Drawing measure;
  const double two_words = width_of("aaa bbb", 10.0, measure);
  Dxf_Load load;
  // Continuation groups first in the file order, the group 1 last, whatever
  // order the groups are written in.
  const std::string more = "41\n" + std::to_string(two_words * 1.05) + "\n3\naaa bbb \n3\nccc \n";
  load.text(dxf_entities(mtext("ddd eee", 1, more)));
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->bytes(), "aaa bbb");
  EXPECT_EQ(texts[1]->bytes(), "ccc ddd");
  EXPECT_EQ(texts[2]->bytes(), "eee");
  const double step = 10.0 * 5 / 3;
  EXPECT_NEAR(texts[0]->base_pos().y() - texts[1]->base_pos().y(), step, 1e-9);
  EXPECT_NEAR(texts[1]->base_pos().y() - texts[2]->base_pos().y(), step, 1e-9);
}

TEST(DxfMtext, DirectionSpacingAndRunsOfOtherLooks) {
  Dxf_Load load;
  // Turned a quarter by its direction vector, lines twice as far apart.
  load.text(dxf_entities(mtext("a\\Pb\\H20;c", 1, "11\n0\n21\n1\n44\n2\n")));
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 3u);
  for (MB_Text* t : texts) EXPECT_NEAR(t->text_style().angle(), kPi / 2, 1e-12);
  EXPECT_NEAR(texts[0]->base_pos().x(), 100 + 10, 1e-9);  // one capital height right of the top
  EXPECT_NEAR(texts[0]->base_pos().y(), 100, 1e-9);
  // The second line is as tall as its tallest run.
  EXPECT_NEAR(texts[1]->base_pos().x() - texts[0]->base_pos().x(), 20 * 5.0 / 3 * 2, 1e-9);
  EXPECT_EQ(texts[2]->text_style().height(), 20.0);
  EXPECT_GT(texts[2]->base_pos().y(), texts[1]->base_pos().y());  // after "b", along the line
}

// An object embedded after the text (as newer writers add to every
// multi-line text) has its own location groups; the text keeps its own.
TEST(DxfMtext, EmbeddedObjectLeavesTheTextsOwnGroups) {
  const std::string embedded = "101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n11\n100\n21\n100\n40\n50\n41\n20\n";
  const struct {
    const char* name;
    std::string more, after;
    double angle;
  } cases[] = {
      {"no direction", "", embedded, 0.0},
      {"own direction", "11\n0\n21\n1\n", embedded, kPi / 2},
      {"own rotation", "50\n30\n", embedded, kPi / 6},
      {"without embedded object", "11\n0\n21\n1\n", "", kPi / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(dxf_entities(mtext("ABC", 1, c.more) + c.after));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->text_style().angle(), c.angle, 1e-12);
    EXPECT_EQ(texts[0]->text_style().height(), 10.0);
    EXPECT_NEAR(texts[0]->base_pos().x() - 100, 10 * std::sin(c.angle), 1e-9);  // a capital height down the text
  }
}

// An attribute's embedded multi-line text leaves the attribute's own
// alignment: left on the baseline at its point, whatever the embedded
// groups 11 and 72 hold.
TEST(DxfText, EmbeddedObjectLeavesTheAttributesOwnGroups) {
  for (const char* after : {"", "101\nEmbedded Object\n10\n5\n20\n6\n40\n2\n11\n1\n21\n0\n72\n5\n1\nV\n"}) {
    SCOPED_TRACE(after);
    Dxf_Load load;
    load.text(dxf_entities(std::string("0\nATTRIB\n8\n0\n10\n5\n20\n6\n40\n2\n1\nV\n2\nTAG\n70\n0\n") + after));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->base_pos().x(), 5.0);
    EXPECT_EQ(texts[0]->base_pos().y(), 6.0);
    EXPECT_EQ(texts[0]->text_style().angle(), 0.0);
  }
}

// Newer writers give an attribute's kind in its own subclass with group 71,
// the code of the text's mirroring flags: a single-line attribute stays
// unmirrored; a multi-line one draws the lines of its embedded text from its
// top left, and so does a constant multi-line definition in a block.
TEST(DxfText, MultiLineAttributesDrawTheirEmbeddedText) {
  const std::string embedded =
      "101\nEmbedded Object\n10\n20\n20\n30\n30\n0\n40\n4\n41\n50\n46\n0\n71\n1\n72\n5\n1\nOne\\PTwo\n";
  const struct {
    const char* name;
    bool definition;
    std::string text_flags, kind;
    std::vector<std::string> texts;
    double x, y, width_scale;
  } cases[] = {
      {"single line", false, "", "71\n1\n72\n0\n", {"One"}, 5, 6, 1},
      {"single line, backwards", false, "71\n2\n", "71\n1\n72\n0\n", {"One"}, 5, 6, -1},
      {"multi-line", false, "", "71\n2\n72\n0\n" + embedded, {"One", "Two"}, 20, 30 - 4, 1},
      {"multi-line definition", true, "", "71\n4\n72\n0\n" + embedded, {"One", "Two"}, 20, 30 - 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string record = std::string("0\n") + (c.definition ? "ATTDEF" : "ATTRIB") +
                               "\n8\n0\n100\nAcDbText\n10\n5\n20\n6\n40\n2\n1\nOne\n" + c.text_flags + "100\n" +
                               (c.definition ? "AcDbAttributeDefinition" : "AcDbAttribute") + "\n2\nTAG\n70\n2\n" +
                               c.kind;
    Dxf_Load load;
    std::vector<MB_Text*> texts;
    if (c.definition) {  // in a block, drawn with it
      load.text("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n2\n10\n0\n20\n0\n" + record +
                "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nEOF\n");
      for (MB_Object* o = load.drawing->find_block("B")->object_list().head(); o; o = o->next()) {
        if (o->object_id() == ID::ID_TEXT) texts.push_back(static_cast<MB_Text*>(o));
      }
    } else {
      load.text(dxf_entities(record));
      texts = texts_of(load);
    }
    ASSERT_EQ(texts.size(), c.texts.size());
    for (size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(texts[k]->bytes(), c.texts[k]);
    EXPECT_NEAR(texts[0]->base_pos().x(), c.x, 1e-9);
    EXPECT_NEAR(texts[0]->base_pos().y(), c.y, 1e-9);
    EXPECT_EQ(texts[0]->text_style().width_scale(), c.width_scale);
  }
}

// A definition standing alone shows its tag even when its attributes are to
// be hidden; a hidden constant one in a block draws nothing.
TEST(DxfText, HiddenDefinitionsShowTheirTagOnlyStandingAlone) {
  Dxf_Load load;
  load.text(
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n2\n10\n0\n20\n0\n"
      "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nFIXED\n2\nHIDDEN\n70\n3\n"
      "0\nENDBLK\n8\n0\n0\nENDSEC\n" +
      dxf_entities("0\nATTDEF\n8\n0\n10\n9\n20\n9\n40\n1\n1\nvalue\n2\nLONE\n3\nLone?\n70\n1\n"));
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->bytes(), "LONE");
  EXPECT_TRUE(load.drawing->find_block("B")->object_list().is_empty());
}

// A paragraph's own alignment places its lines in the column the
// reference width makes; later paragraphs keep it, and the first-line
// indent given with it.
TEST(DxfMtext, ParagraphAlignmentPlacesLinesInTheColumn) {
  Dxf_Load load;
  load.text(dxf_entities(mtext("\\pxqc;Mid\\PMid2\\P\\pxi-3,qr;Right\\P{\\pql;Left}", 1, "41\n100\n")));
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 4u);
  MB_Drawing measure;
  const double mid = width_of("Mid", 10, measure), mid2 = width_of("Mid2", 10, measure);
  EXPECT_NEAR(texts[0]->base_pos().x(), 100 + (100 - mid) / 2, 1e-9);
  EXPECT_NEAR(texts[1]->base_pos().x(), 100 + (100 - mid2) / 2, 1e-9);
  EXPECT_NEAR(texts[2]->base_pos().x(), 200 - width_of("Right", 10, measure), 1e-9);
  EXPECT_NEAR(texts[3]->base_pos().x(), 100 - 3 * 10, 1e-9);
}

// A paragraph's indents, in text heights, move its first line and the
// others; its right indent narrows where its lines wrap and end; tabs go on
// to the stops it names, then to one every four text heights.
TEST(DxfMtext, ParagraphIndentsAndTabStopsPlaceTheWords) {
  MB_Drawing measure;
  const double a = width_of("a", 10, measure);
  const struct {
    const char* name;
    const char* raw;
    const char* more;
    std::vector<double> xs;  // of each text's base point, less the insertion point's
    std::vector<double> ys;
  } cases[] = {
      {"first line and the others", "\\pxi-1,l2;a b", "41\n1\n", {10, 20}, {-10, -10 - 50.0 / 3}},
      {"indents put back", "\\pxi-1,l2;a\\P\\pi*,l*;b", "", {10, 0}, {-10, -10 - 50.0 / 3}},
      {"right indent, right aligned", "\\pxr2,qr;a", "41\n100\n", {80 - a}, {-10}},
      {"default stops", "a^Ib^I^Ic", "", {0, 40, 120}, {-10, -10, -10}},
      {"given stops, then the default", "\\pxt3,5;a\tb^Ic^Id", "", {0, 30, 50, 90}, {-10, -10, -10, -10}},
      {"indented tab", "\\pxl2,t3;a^Ib", "", {20, 30}, {-10, -10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(dxf_entities(mtext(c.raw, 1, c.more)));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), c.xs.size());
    for (size_t k = 0; k < texts.size(); ++k) {
      EXPECT_NEAR(texts[k]->base_pos().x() - 100, c.xs[k], 1e-9) << k;
      EXPECT_NEAR(texts[k]->base_pos().y() - 100, c.ys[k], 1e-9) << k;
    }
  }
}

template <class T>
std::vector<T*> all_of(const Dxf_Load& load, MB_Object::MB_ID id) {
  std::vector<T*> out;
  for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
    if (o->object_id() == id) out.push_back(static_cast<T*>(o));
  }
  return out;
}

// Stacks stand their parts over each other (or beside each other, slanted)
// with the divider; strokes are lines along the run, and over a space only
// when the space was written with them. Texts of height 10 at (100, 100),
// attachment top left; (x, y) of each text's base and the lines' ends, from
// the left end of the stack or run and its baseline.
TEST(DxfMtext, StacksAndStrokesDrawAsLines) {
  MB_Drawing measure;
  const double w1 = width_of("1", 10, measure), w2 = width_of("2", 10, measure), w3 = width_of("3", 10, measure);
  const double wab = width_of("ab", 10, measure), wabab = width_of("ab ab", 10, measure);
  const double space = width_of("i i", 10, measure) - width_of("ii", 10, measure), next = wab + space;
  const double w12 = std::max(w1, w2), slant = std::min(w3 + w2, 20.0) / 2;
  const struct {
    const char* raw;
    double cap;  // how far the line stands above its baseline
    std::vector<std::pair<double, double>> bases;
    std::vector<std::array<double, 4>> lines;
  } cases[] = {
      {"\\S1/2;", 24, {{(w12 - w1) / 2, 14}, {(w12 - w2) / 2, 0}}, {{0, 12, w12, 12}}},
      {"\\S1^2;", 24, {{(w12 - w1) / 2, 14}, {(w12 - w2) / 2, 0}}, {}},
      {"\\S1^ 2;", 24, {{(w12 - w1) / 2, 14}, {(w12 - w2) / 2, 0}}, {}},  // a tolerance's space is the stack's
      {"\\S3#2;", 20, {{0, 10}, {w3, 0}}, {{w3 - slant, 10 - slant, w3 + slant, 10 + slant}}},
      {"\\S^2;", 24, {{0, 0}}, {}},
      {"\\Lab\\l", 10, {{0, 0}}, {{0, -2, wab, -2}}},
      {"\\Oab", 10, {{0, 0}}, {{0, 12, wab, 12}}},
      {"\\Kab", 10, {{0, 0}}, {{0, 5, wab, 5}}},
      {"\\Lab ab\\l", 10, {{0, 0}}, {{0, -2, wabab, -2}}},
      {"\\Lab \\lab", 10, {{0, 0}, {next, 0}}, {{0, -2, next, -2}}},
      {"\\Lab\\l \\Lab", 10, {{0, 0}, {next, 0}}, {{0, -2, wab, -2}, {next, -2, next + wab, -2}}},
      {"\\Oab\\o \\L\\Oab",
       10,
       {{0, 0}, {next, 0}},
       {{0, 12, wab, 12}, {next, -2, next + wab, -2}, {next, 12, next + wab, 12}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    Dxf_Load load;
    load.text(dxf_entities(mtext(c.raw, 1)));
    const auto texts = texts_of(load);
    const auto lines = all_of<MB_Line>(load, ID::ID_LINE);
    ASSERT_EQ(texts.size(), c.bases.size());
    ASSERT_EQ(lines.size(), c.lines.size());
    const double baseline = 100 - c.cap;
    for (size_t k = 0; k < texts.size(); ++k) {
      EXPECT_NEAR(texts[k]->base_pos().x(), 100 + c.bases[k].first, 1e-9) << k;
      EXPECT_NEAR(texts[k]->base_pos().y(), baseline + c.bases[k].second, 1e-9) << k;
    }
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_NEAR(lines[k]->start().x(), 100 + c.lines[k][0], 1e-9);
      EXPECT_NEAR(lines[k]->start().y(), baseline + c.lines[k][1], 1e-9);
      EXPECT_NEAR(lines[k]->end().x(), 100 + c.lines[k][2], 1e-9);
      EXPECT_NEAR(lines[k]->end().y(), baseline + c.lines[k][3], 1e-9);
    }
  }
}

// The background fill is a solid beneath the text, around its column and
// wider by (scale - 1) text heights; the frame flag draws its outline,
// unless the file draws the frame as polylines of its own (as versions
// before 2018 do). A fill in the view's colour is a mask.
TEST(DxfMtext, BackgroundFillLiesBeneathTheText) {
  const struct {
    const char* name;
    std::string groups;
    int64_t color;  // of the solid; -1: none, unless a mask
    bool mask;
    size_t frame_lines;
  } cases[] = {
      {"colour index", "90\n1\n63\n1\n45\n1.5\n", int64_t(RGB(255, 0, 0)), false, 0},
      {"true colour", "90\n1\n63\n1\n421\n65280\n45\n1.5\n", int64_t(RGB(0, 255, 0)), false, 0},
      {"with frame", "90\n17\n63\n5\n45\n1.5\n", int64_t(RGB(0, 0, 255)), false, 4},
      {"with a frame the file draws",
       "90\n17\n63\n5\n45\n1.5\n1001\nACAD\n1000\nACAD_MTEXT_TEXT_BORDERS_BEGIN\n1070\n81\n1070\n1\n1005\n9F\n"
       "1000\nACAD_MTEXT_TEXT_BORDERS_END\n",
       int64_t(RGB(0, 0, 255)), false, 0},
      {"view colour", "90\n3\n63\n1\n45\n1.5\n", -1, true, 0},
      {"none", "63\n1\n45\n1.5\n", -1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(dxf_entities(mtext("ab\\Pcd", 1, "41\n50\n" + c.groups)));
    const auto solids = all_of<MB_Solid>(load, ID::ID_SOLID);
    EXPECT_EQ(all_of<MB_Line>(load, ID::ID_LINE).size(), c.frame_lines);
    if (c.color < 0 && !c.mask) {
      EXPECT_TRUE(solids.empty());
      continue;
    }
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->mask(), c.mask);
    if (!c.mask) {
      EXPECT_EQ(solids[0]->general().color(), int32_t(c.color));
    }
    // The solid comes first, so the text draws over it.
    EXPECT_EQ(load.drawing->object_list().head(), solids[0]);
    const double last_baseline = 100 - 10 - 10 * 5.0 / 3;
    const As_Pt expected[4] = {As_Pt(95, 105, 0), As_Pt(155, 105, 0), As_Pt(155, last_baseline - 5, 0),
                               As_Pt(95, last_baseline - 5, 0)};
    ASSERT_EQ(solids[0]->count(), 4);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(solids[0]->points()[k].x(), expected[k].x(), 1e-9) << k;
      EXPECT_NEAR(solids[0]->points()[k].y(), expected[k].y(), 1e-9) << k;
    }
  }
}

// Columns from the embedded object and from the extended data older
// versions write: static ones break at "\N", dynamic ones when a column's
// height is full. (x, y) of each text's base from the insertion point.
TEST(DxfMtext, ColumnsSetTheTextSideBySide) {
  const double step = 10 * 5.0 / 3;
  const std::string embedded_static =
      "46\n100\n101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n11\n0\n21\n0\n40\n30\n71\n1\n72\n2\n44\n30\n45\n5\n73\n0\n";
  const std::string xdata_dynamic =
      "1001\nACAD\n1000\nACAD_MTEXT_COLUMN_INFO_BEGIN\n1070\n75\n1070\n2\n1070\n76\n1070\n2\n1070\n48\n1040\n30\n"
      "1070\n49\n1040\n5\n1000\nACAD_MTEXT_COLUMN_INFO_END\n1000\nACAD_MTEXT_DEFINED_HEIGHT_BEGIN\n1070\n46\n"
      "1040\n20\n1000\nACAD_MTEXT_DEFINED_HEIGHT_END\n";
  const std::string xdata_manual =
      "1001\nACAD\n1000\nACAD_MTEXT_COLUMN_INFO_BEGIN\n1070\n75\n1070\n2\n1070\n48\n1040\n30\n1070\n49\n1040\n5\n"
      "1070\n50\n1070\n2\n1040\n30\n1040\n5\n1000\nACAD_MTEXT_COLUMN_INFO_END\n";
  // The defined height (46 before the column kind) is no column's height.
  const std::string embedded_manual =
      "101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n11\n100\n21\n100\n40\n30\n41\n0\n46\n0\n71\n2\n72\n2\n"
      "44\n30\n45\n5\n73\n0\n74\n0\n46\n30\n46\n5\n";
  const struct {
    const char* name;
    std::string raw, after_text;
    std::vector<std::pair<double, double>> bases;
  } cases[] = {
      {"static", "a\\Pb\\Nc", embedded_static, {{0, -10}, {0, -10 - step}, {35, -10}}},
      {"static, no break", "a\\Pb", embedded_static, {{0, -10}, {0, -10 - step}}},
      {"dynamic", "a\\Pb\\Pc", xdata_dynamic, {{0, -10}, {35, -10}, {70, -10}}},
      {"dynamic, manual heights", "a\\Pb\\Pc", xdata_manual, {{0, -10}, {0, -10 - step}, {35, -10}}},
      {"dynamic, manual heights after the defined height",
       "a\\Pb\\Pc",
       embedded_manual,
       {{0, -10}, {0, -10 - step}, {35, -10}}},
      {"no columns, break is a paragraph", "a\\Nb", "", {{0, -10}, {0, -10 - step}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(dxf_entities(mtext(c.raw, 1) + c.after_text));
    const auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), c.bases.size());
    for (size_t k = 0; k < texts.size(); ++k) {
      EXPECT_NEAR(texts[k]->base_pos().x(), 100 + c.bases[k].first, 1e-9) << k;
      EXPECT_NEAR(texts[k]->base_pos().y(), 100 + c.bases[k].second, 1e-9) << k;
    }
  }
}

// Versions before 2018 write the columns after the first of a static set
// as multi-line texts of their own, whose handles the first lists; their
// own reference width spans every column. Each wraps at the column width,
// and the column break that ends it opens no column beyond it.
TEST(DxfMtext, LaterColumnsOfOlderVersionsWrapAtTheColumnWidth) {
  const std::string columns =
      "1001\nACAD\n1000\nACAD_MTEXT_COLUMN_INFO_BEGIN\n1070\n75\n1070\n1\n1070\n76\n1070\n2\n1070\n48\n1040\n30\n"
      "1070\n49\n1040\n5\n1000\nACAD_MTEXT_COLUMN_INFO_END\n1000\nACAD_MTEXT_COLUMNS_BEGIN\n1070\n47\n1070\n2\n"
      "1005\n71\n1000\nACAD_MTEXT_COLUMNS_END\n";
  Dxf_Load load;
  load.text(dxf_entities(mtext("a\\N", 1, "5\n2D\n41\n30\n") + columns +
                         "0\nMTEXT\n5\n71\n8\n0\n10\n135\n20\n100\n40\n10\n41\n65\n71\n1\n1\nbbb ccc ddd\\N\n"));
  const auto texts = texts_of(load);
  std::set<long> rows;
  for (const MB_Text* t : texts) {
    if (t->base_pos().x() < 130) continue;
    EXPECT_NEAR(t->base_pos().x(), 135, 1e-9) << t->bytes();
    rows.insert(std::lround(t->base_pos().y()));
  }
  EXPECT_EQ(rows.size(), 3u);
}

// Columns of a set height are a frame that tall, which the attachment
// point places (the text hangs from the frame's top), whatever the text's
// own height; columns as tall as their text are placed by the text.
TEST(DxfMtext, ColumnsOfASetHeightArePlacedByTheirFrame) {
  const std::string xdata_dynamic =
      "1001\nACAD\n1000\nACAD_MTEXT_COLUMN_INFO_BEGIN\n1070\n75\n1070\n2\n1070\n48\n1040\n30\n1070\n49\n"
      "1040\n5\n1000\nACAD_MTEXT_COLUMN_INFO_END\n1000\nACAD_MTEXT_DEFINED_HEIGHT_BEGIN\n1070\n46\n1040\n60\n"
      "1000\nACAD_MTEXT_DEFINED_HEIGHT_END\n";
  const std::string embedded_static =
      "46\n60\n101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n11\n0\n21\n0\n40\n30\n71\n1\n72\n1\n44\n30\n45\n5\n"
      "73\n0\n";
  const struct {
    const char* name;
    int attachment;
    std::string after_text;
    double top;  // of the first line's capitals, from the insertion point
  } cases[] = {
      {"dynamic, top", 1, xdata_dynamic, 0},     {"dynamic, middle", 4, xdata_dynamic, 30},
      {"dynamic, bottom", 9, xdata_dynamic, 60}, {"static, middle", 5, embedded_static, 30},
      {"static, bottom", 7, embedded_static, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(dxf_entities(mtext("a\\Pb", c.attachment) + c.after_text));
    const auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0]->base_pos().y(), 100 + c.top - 10, 1e-9);
    EXPECT_NEAR(texts[1]->base_pos().y(), 100 + c.top - 10 - 10 * 5.0 / 3, 1e-9);
  }
}

// A run by layer takes the colour of the text's layer, not the text's
// own; by block, the block's (none in model space: white); a text of a
// true colour gives its runs by layer the layer's colour too.
TEST(DxfMtext, RunsByLayerOrBlockTakeTheLayersOrBlocksColour) {
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nGREEN\n70\n0\n62\n3\n6\nCONTINUOUS\n"
      "0\nENDTAB\n0\nENDSEC\n";
  const int32_t red = int32_t(dxf_aci_color(1)), green = int32_t(dxf_aci_color(3)), white = int32_t(dxf_aci_color(7));
  const struct {
    const char* name;
    std::string colour_groups;
    std::vector<int32_t> colours;  // of the runs a, b, c
  } cases[] = {
      {"colour number", "62\n1\n", {red, green, white}},
      {"true colour", "62\n5\n420\n16711680\n", {red, green, white}},
      {"by layer", "", {green, green, white}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(tables + dxf_entities("0\nMTEXT\n8\nGREEN\n" + c.colour_groups +
                                    "10\n0\n20\n0\n40\n2\n1\na\\C256;b\\C0;c\n"));
    const auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 3u);
    for (size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(texts[k]->general().color(), c.colours[k]) << k;
  }
}

// Every space between two words counts (a title block lines up its
// columns with them); a line that wraps starts at its word.
TEST(DxfMtext, RunsOfSpacesAreKept) {
  const struct {
    const char* text;
    const char* more;
    std::vector<std::string> lines;
  } cases[] = {
      {"AB   CD  E", "", {"AB   CD  E"}},
      {"AB   CD", "41\n0.01\n", {"AB", "CD"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Dxf_Load load;
    load.text(dxf_entities(mtext(c.text, 1, c.more)));
    std::vector<std::string> lines;
    for (MB_Text* t : texts_of(load)) lines.push_back(t->bytes());
    EXPECT_EQ(lines, c.lines);
  }
}

// A word whose look changes within it ("cd{\\C1;ef}gh") wraps whole, at
// the space before it; CJK text still breaks where its look changes.
TEST(DxfMtext, WordsGluedAcrossLooksWrapWhole) {
  const std::string zhong = "\xD6\xD0", wen = "\xCE\xC4";
  const struct {
    std::string text;
    std::vector<std::vector<std::string>> lines;  // the runs of each line
  } cases[] = {
      {"ab cd{\\C1;ef}gh", {{"ab"}, {"cd", "ef", "gh"}}},
      {"{\\C1;ab}cd", {{"ab", "cd"}}},
      {zhong + "{\\C1;" + wen + "}", {{zhong}, {wen}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Dxf_Load load;
    load.text(dxf_entities(mtext(c.text, 1, "41\n0.01\n")));
    std::vector<std::vector<std::string>> lines;
    double baseline = 0.0;
    for (MB_Text* t : texts_of(load)) {
      if (lines.empty() || std::fabs(t->base_pos().y() - baseline) > 1e-9) lines.emplace_back();
      baseline = t->base_pos().y();
      lines.back().push_back(t->bytes());
    }
    EXPECT_EQ(lines, c.lines);
  }
}

// A justified paragraph ("\\pqj") stretches the spaces of each line but
// its last to fill the reference width; its last line stays as set.
TEST(DxfMtext, JustifiedLinesFillTheirWidth) {
  MB_Drawing measure;
  const double w_aa = width_of("aa", 10, measure), w_bb = width_of("bb", 10, measure);
  const double room = (width_of("aa bb", 10, measure) + width_of("aa bb cc", 10, measure)) / 2;  // "cc" does not fit
  Dxf_Load load;
  load.text(dxf_entities(mtext("\\pxqj;aa bb cc dd", 1, "41\n" + std::to_string(room) + "\n")));
  const auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 3u);  // "aa", "bb" apart; "cc dd" as set
  EXPECT_EQ(texts[0]->bytes(), "aa");
  EXPECT_EQ(texts[1]->bytes(), "bb");
  EXPECT_EQ(texts[2]->bytes(), "cc dd");
  EXPECT_NEAR(texts[0]->base_pos().x(), 100.0, 1e-9);
  EXPECT_NEAR(texts[1]->base_pos().x() + w_bb, 100.0 + room, 1e-6);
  EXPECT_NEAR(texts[2]->base_pos().x(), 100.0, 1e-9);
  EXPECT_GT(texts[1]->base_pos().x(), 100.0 + w_aa);
}

// Lines break before and after CJK characters (GBK here, or written as
// "\\U+" codes), never before closing punctuation nor after opening
// punctuation, nor within a Greek, Cyrillic or pinyin word; at a width no
// part fits in, each line is one part.
TEST(DxfMtext, CjkTextBreaksBetweenCharacters) {
  const std::string zhong = "\xD6\xD0", wen = "\xCE\xC4", zi = "\xD7\xD6", open = "\xA3\xA8", close = "\xA3\xA9",
                    comma = "\xA3\xAC";
  const std::string da = "\xA7\xA5\xA7\xD1", alpha_beta = "\xA6\xC1\xA6\xC2", pinyin = "\xA8\xA2\xA8\xA6";
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {zhong + wen + zi, {zhong, wen, zi}},
      {zhong + open + wen + close + comma + zi, {zhong, open + wen + close + comma, zi}},
      {"ab" + zhong + wen + "cd", {"ab", zhong, wen, "cd"}},
      {"ab" + zhong + comma + "(cd)", {"ab", zhong + comma, "(cd)"}},
      {"ab\\U+4E2D\\U+3002\\U+6587cd", {"ab", "\\U+4E2D\\U+3002", "\\U+6587", "cd"}},
      {"\\U+300Ca\\U+300D", {"\\U+300Ca\\U+300D"}},
      {"ab cd", {"ab", "cd"}},
      {da + " " + da, {da, da}},
      {alpha_beta + " " + pinyin, {alpha_beta, pinyin}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Dxf_Load load;
    load.text(dxf_entities(mtext(c.text, 1, "41\n0.01\n")));
    std::vector<std::string> lines;
    for (MB_Text* t : texts_of(load)) lines.push_back(t->bytes());
    EXPECT_EQ(lines, c.lines);
  }
  // A long note at a reference width of 80 stays within it and starts no
  // line with a comma.
  std::string note;
  for (int i = 0; i < 41; ++i) note += i % 10 == 9 ? comma : zhong;
  Dxf_Load load;
  load.text(dxf_entities("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n3\n41\n80\n1\n" + note + "\n"));
  const auto texts = texts_of(load);
  ASSERT_GT(texts.size(), 1u);
  for (MB_Text* t : texts) {
    EXPECT_LE(t->base_pos().x() + dxf_text_width(*t), 80.0 + 1e-9);
    EXPECT_NE(t->bytes().substr(0, 2), comma);
  }
}

// Font switches draw their run in a style of the named TrueType family or
// shape font, made once for each font.
TEST(DxfMtext, FontSwitchesDrawTheirRunInTheNamedFont) {
  Dxf_Load load;
  load.text(dxf_entities(
      mtext("a{\\fSimSun|b0|i0;\xCB\xCE\xCC\xE5}b{\\Fromans;c}d{\\fSimSun|b1;e}{\\f;f}{\\fromans.shx;g}", 1)));
  const auto texts = texts_of(load);
  const struct {
    const char* text;
    const char* style;  // null: the text's own style
    bool truetype;
  } expected[] = {
      {"a", nullptr, false}, {"\xCB\xCE\xCC\xE5", "Standard|SimSun.ttf", true},
      {"b", nullptr, false}, {"c", "Standard|romans.shx", false},
      {"d", nullptr, false}, {"e", "Standard|SimSun.ttf", true},
      {"f", nullptr, false}, {"g", "Standard|romans.shx", false},
  };
  ASSERT_EQ(texts.size(), std::size(expected));
  for (size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(texts[k]->bytes(), expected[k].text);
    const std::string style = texts[k]->text_style().name().ascii();
    EXPECT_EQ(style, expected[k].style ? expected[k].style : texts[0]->text_style().name().ascii());
    ASSERT_NE(texts[k]->text_style().font_lib(), nullptr);
    EXPECT_TRUE(!expected[k].truetype || texts[k]->text_style().font_lib()->is_ttf_font());
  }
  // One style per font, whatever the number of runs.
  int made = 0;
  for (MB_Object* o = load.drawing->text_style_list().head(); o; o = o->next()) {
    const char* name = static_cast<MB_Text_Style*>(o)->name().ascii();
    if (name && std::strchr(name, '|')) ++made;
  }
  EXPECT_EQ(made, 2);
}

TEST(DxfMtext, UnbalancedBracesAndManyParagraphsLoad) {
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "3\n{{{{\\P\\P\\P\\P}}}\\Px\n";
  Dxf_Load load;
  load.text(dxf_entities("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n" + many + "1\n}}}{last\n"));
  ASSERT_TRUE(load.ok);
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 1000u);  // each "x", the last one followed by the last group
  EXPECT_EQ(texts.back()->bytes(), "xlast");
}

struct Text_Case {
  const char* name;
  int h, v;
  const char* more;
  // Expected base point and style values, from the measured width w.
  double (*x)(double w);
  double (*y)(double w);
  double width_scale, height, angle;
};

// TEXT at (0, 0) with its alignment point at (50, 50), height 10.
TEST(DxfText, JustificationsAndFlagsPlaceTheText) {
  const double h = 10.0;
  const Text_Case cases[] = {
      {"left", 0, 0, "", [](double) { return 0.0; }, [](double) { return 0.0; }, 1, h, 0},
      {"centre", 1, 0, "", [](double w) { return 50 - w / 2; }, [](double) { return 50.0; }, 1, h, 0},
      {"right top", 2, 3, "", [](double w) { return 50 - w; }, [](double) { return 40.0; }, 1, h, 0},
      {"middle", 4, 0, "", [](double w) { return 50 - w / 2; }, [](double) { return 50 - 10 * kDxfXHeight / 2; }, 1, h,
       0},
      {"bottom left", 0, 1, "", [](double) { return 50.0; }, [](double) { return 50 + 10 * kDxfDescender; }, 1, h, 0},
      {"middle left", 0, 2, "", [](double) { return 50.0; }, [](double) { return 45.0; }, 1, h, 0},
      {"right, twice as wide", 2, 0, "41\n2\n", [](double w) { return 50 - 2 * w; }, [](double) { return 50.0; }, 2, h,
       0},
      {"left turned", 0, 0, "50\n90\n", [](double) { return 0.0; }, [](double) { return 0.0; }, 1, h, kPi / 2},
      {"backwards", 0, 0, "71\n2\n", [](double) { return 0.0; }, [](double) { return 0.0; }, -1, h, 0},
      {"upside down, top", 0, 3, "71\n4\n", [](double) { return 50.0; }, [](double) { return 60.0; }, -1, h, kPi},
      {"both, right", 2, 0, "71\n6\n", [](double w) { return 50 + w; }, [](double) { return 50.0; }, 1, h, kPi},
  };
  for (const Text_Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(kShapeStandard + dxf_entities("0\nTEXT\n8\n0\n10\n0\n20\n0\n11\n50\n21\n50\n40\n10\n1\nABC\n72\n" +
                                            std::to_string(c.h) + "\n73\n" + std::to_string(c.v) + "\n" + c.more));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    const double w = width_of("ABC", h, *load.drawing);
    EXPECT_NEAR(texts[0]->base_pos().x(), c.x(w), 1e-9);
    EXPECT_NEAR(texts[0]->base_pos().y(), c.y(w), 1e-9);
    EXPECT_NEAR(texts[0]->text_style().width_scale(), c.width_scale, 1e-12);
    EXPECT_EQ(texts[0]->text_style().height(), c.height);
    EXPECT_NEAR(texts[0]->text_style().angle(), c.angle, 1e-12);
  }
}

// "%%u" and "%%o" draw a line under and over their run; "%%nnn" is
// character nnn, and 127 to 129 the standard fonts' degree, plus-minus
// and diameter signs. Mirrored text mirrors its lines with it.
TEST(DxfText, PercentCodesStrokeRunsAndNameCharacters) {
  const struct {
    const char* name;
    const char* more;
    double sign;  // along x
  } cases[] = {{"plain", "", 1}, {"backwards", "71\n2\n", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(kShapeStandard +
              dxf_entities(std::string("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\n%%uAB%%u%%o%%067%%o%%d%%127%%128%%129%%130\n") +
                           c.more));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->bytes(), "ABC%%d%%d%%p%%c");
    const auto lines = all_of<MB_Line>(load, ID::ID_LINE);
    ASSERT_EQ(lines.size(), 2u);
    const double ab = width_of("AB", 10, *load.drawing), abc = width_of("ABC", 10, *load.drawing);
    const double c_start = abc - width_of("C", 10, *load.drawing);
    const struct { double x1, x2, y; } want[] = {{0, ab, -2}, {c_start, abc, 12}};
    for (size_t k = 0; k < 2; ++k) {
      EXPECT_NEAR(lines[k]->start().x(), c.sign * want[k].x1, 1e-9) << k;
      EXPECT_NEAR(lines[k]->end().x(), c.sign * want[k].x2, 1e-9) << k;
      EXPECT_NEAR(lines[k]->start().y(), want[k].y, 1e-9) << k;
      EXPECT_NEAR(lines[k]->end().y(), want[k].y, 1e-9) << k;
    }
  }
}

// A caret before a space is a caret, before "@" to "_" a control
// character, which one line does not draw; before anything else it is
// itself. A double-byte character whose second byte is a caret stays whole.
TEST(DxfText, CaretCodesNameControlCharacters) {
  const struct {
    const char* raw;
    const char* drawn;
  } cases[] = {
      {"x^2 and ^ space", "x^2 and ^space"},
      {"line^Jfeed^Itab^M", "linefeedtab"},
      {"^@null^_", "null"},
      {"end^", "end^"},
      {"lower ^j", "lower ^j"},
      {"\x81^J", "\x81^J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    Dxf_Load load;
    load.text(kShapeStandard + dxf_entities(std::string("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\n") + c.raw + "\n"));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->bytes(), c.drawn);
  }
}

TEST(DxfText, AlignedAndFitStretchBetweenTheirPoints) {
  for (int h : {3, 5}) {
    SCOPED_TRACE(h);
    Dxf_Load load;
    load.text(dxf_entities("0\nTEXT\n8\n0\n10\n0\n20\n0\n11\n0\n21\n100\n40\n10\n51\n15\n1\nABC\n72\n" +
                           std::to_string(h) + "\n"));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    const double stretch = 100 / width_of("ABC", 10, *load.drawing);
    const MB_Text_Style& s = texts[0]->text_style();
    EXPECT_NEAR(s.angle(), kPi / 2, 1e-12);
    EXPECT_NEAR(s.oblique_angle(), 15 * kPi / 180, 1e-12);
    EXPECT_NEAR(texts[0]->base_pos().x(), 0.0, 1e-9);
    EXPECT_NEAR(texts[0]->base_pos().y(), 0.0, 1e-9);
    if (h == 5) {  // fit: as tall as given, as wide as the points are apart
      EXPECT_NEAR(s.width_scale(), stretch, 1e-9);
      EXPECT_EQ(s.height(), 10.0);
    } else {  // aligned: scaled whole
      EXPECT_EQ(s.width_scale(), 1.0);
      EXPECT_NEAR(s.height(), 10 * stretch, 1e-9);
    }
  }
}

// A style set in columns (flag 4): the text hangs from its base, and its
// justification places the column's top, middle or foot at the anchor, as
// a Japanese writer's own boxes about such texts show.
TEST(DxfText, VerticalStylesHangTheirColumnFromTheAnchor) {
  const std::string column_style =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nColumn\n70\n4\n40\n0\n3\nkst32b.shx\n"
      "0\nENDTAB\n0\nENDSEC\n";
  const Text_Case cases[] = {
      {"left", 0, 0, "", [](double) { return 0.0; }, [](double) { return 0.0; }, 1, 10, 0},
      {"left top", 0, 3, "", [](double) { return 50.0; }, [](double) { return 50.0; }, 1, 10, 0},
      {"centre", 1, 0, "", [](double) { return 50.0; }, [](double l) { return 50 + l / 2; }, 1, 10, 0},
      {"middle", 4, 0, "", [](double) { return 50.0; }, [](double l) { return 50 + l / 2; }, 1, 10, 0},
      {"right bottom", 2, 1, "", [](double) { return 50.0; }, [](double l) { return 50 + l; }, 1, 10, 0},
      {"fit, down the line", 5, 0, "11\n0\n21\n-100\n", [](double) { return 0.0; },
       [](double l) { return -50 + l / 2; }, 1, 10, 0},
      {"aligned, along the line", 3, 0, "11\n100\n21\n0\n", [](double l) { return 50 - l / 2; },
       [](double) { return 0.0; }, 1, 10, kPi / 2},
  };
  for (const Text_Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    const std::string at = c.more[0] ? c.more : "11\n50\n21\n50\n";
    load.text(column_style + dxf_entities("0\nTEXT\n8\n0\n7\nColumn\n10\n0\n20\n0\n" + at +
                                          "40\n10\n1\nABC\n72\n" + std::to_string(c.h) + "\n73\n" +
                                          std::to_string(c.v) + "\n"));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    Dxf_Text_Look look;
    look.style = "Column";
    look.height = 10;
    std::unique_ptr<MB_Text> measured = dxf_new_text(*load.drawing, "ABC", look);
    ASSERT_TRUE(dxf_vertical(*measured));
    const double length = dxf_text_width(*measured);
    // Three characters down the column, each below the one before.
    EXPECT_GT(length, 2 * 10.0);
    EXPECT_NEAR(texts[0]->base_pos().x(), c.x(length), 1e-9);
    EXPECT_NEAR(texts[0]->base_pos().y(), c.y(length), 1e-9);
    EXPECT_EQ(texts[0]->text_style().width_scale(), c.width_scale);
    EXPECT_EQ(texts[0]->text_style().height(), c.height);
    EXPECT_NEAR(texts[0]->text_style().angle(), c.angle, 1e-12);
  }
}

TEST(DxfText, VisibleAttributesDrawWhereTheyStandAndOnlyConstantDefinitionsInBlocks) {
  Dxf_Load load;
  load.text(
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nTAG\n70\n2\n10\n0\n20\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
      "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\ndefault\n2\nPART\n3\nPart?\n70\n0\n"
      "0\nATTDEF\n8\n0\n10\n0\n20\n2\n40\n1\n1\nACME\n2\nMAKER\n3\nMaker?\n70\n2\n"
      "0\nENDBLK\n8\n0\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nINSERT\n8\n0\n66\n1\n2\nTAG\n10\n5\n20\n5\n"
      "0\nATTRIB\n8\n0\n10\n5\n20\n6\n40\n1\n1\nR12\n2\nPART\n70\n0\n"
      "0\nATTRIB\n8\n0\n10\n5\n20\n7\n40\n1\n1\nsecret\n2\nCODE\n70\n1\n"
      "0\nSEQEND\n8\n0\n"
      "0\nATTDEF\n8\n0\n10\n9\n20\n9\n40\n1\n1\nvalue\n2\nLONE\n3\nLone?\n70\n0\n"
      "0\nENDSEC\n0\nEOF\n");
  ASSERT_TRUE(load.ok);
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->bytes(), "R12");
  EXPECT_EQ(texts[0]->base_pos().y(), 6.0);
  EXPECT_EQ(texts[1]->bytes(), "LONE");  // a definition alone shows its tag
  EXPECT_EQ(load.loader.skipped().at("invisible ATTRIB"), 1u);
  // In the block, only the constant definition draws, with its value.
  MB_Block* block = load.drawing->find_block("TAG");
  ASSERT_NE(block, nullptr);
  std::vector<std::string> in_block;
  for (MB_Object* o = block->object_list().head(); o; o = o->next()) {
    if (o->object_id() == ID::ID_TEXT) in_block.push_back(static_cast<MB_Text*>(o)->bytes());
  }
  EXPECT_EQ(in_block, std::vector<std::string>{"ACME"});
}

const char* const kDimensionBlock =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n10\n11\n30\n21\n10\n"
    "0\nMTEXT\n8\n0\n10\n15\n20\n11\n40\n2.5\n71\n8\n1\n30\n"
    "0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\n*D2\n70\n1\n10\n0\n20\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n";

std::string dimension(const char* block_groups) {
  return std::string("0\nDIMENSION\n8\n0\n") + block_groups +
         "10\n30\n20\n10\n11\n15\n21\n11\n70\n32\n1\n<> mm\n13\n0\n23\n0\n14\n30\n24\n0\n42\n30\n";
}

TEST(DxfDimension, DrawnFromItsBlockOrElseFromItsPoints) {
  {
    Dxf_Load load;
    load.text(std::string(kDimensionBlock) + dxf_entities(dimension("2\n*D1\n")));
    auto c = load.counts();
    EXPECT_EQ(c[ID::ID_INSERT], 1);
    EXPECT_EQ(c[ID::ID_LINE], 0);
    MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
    ASSERT_NE(insert->block(), nullptr);
    EXPECT_EQ(insert->block(), load.drawing->find_block("*D1"));
    EXPECT_EQ(insert->point().x(), 0.0);
    EXPECT_EQ(load.loader.converted().at("DIMENSION"), 1u);
  }
  for (const char* groups : {"2\n*D9\n", ""}) {
    SCOPED_TRACE(groups);
    Dxf_Load load;
    load.text(kShapeStandard + kDimensionBlock + dxf_entities(dimension(groups)));
    auto c = load.counts();
    EXPECT_EQ(c[ID::ID_INSERT], 0);
    EXPECT_EQ(c[ID::ID_LINE], 4);   // two extension lines and the dimension line, broken by the text
    EXPECT_EQ(c[ID::ID_SOLID], 2);  // its arrow heads
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->bytes(), "30 mm");
    EXPECT_NEAR(texts[0]->base_pos().y(), 11 - 2.5 * kDxfXHeight / 2, 1e-9);
  }
  // A block the file defines empty is all there is to draw (AutoCAD's
  // dimensional constraints).
  Dxf_Load empty;
  empty.text(kShapeStandard + kDimensionBlock + dxf_entities(dimension("2\n*D2\n")));
  ASSERT_TRUE(empty.ok);
  EXPECT_TRUE(empty.drawing->object_list().is_empty());
}

// A table draws its anonymous block as a block reference does; one naming
// no block, or an empty one, is skipped.
TEST(DxfTable, DrawnAsAnInsertOfItsBlock) {
  const std::string blocks =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n*T1\n70\n1\n10\n0\n20\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n60\n21\n0\n0\nENDBLK\n8\n0\n"
      "0\nBLOCK\n8\n0\n2\n*T2\n70\n1\n10\n0\n20\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n";
  const struct {
    const char* name;
    std::string groups;
    bool drawn;
    double x, y, angle, sx;
  } cases[] = {
      {"placed", "2\n*T1\n10\n20\n20\n40\n30\n0\n11\n1\n21\n0\n", true, 20, 40, 0, 1},
      {"turned and scaled", "2\n*T1\n10\n20\n20\n40\n41\n2\n50\n90\n", true, 20, 40, kPi / 2, 2},
      {"missing block", "2\n*T9\n10\n20\n20\n40\n", false, 0, 0, 0, 0},
      {"empty block", "2\n*T2\n10\n20\n20\n40\n", false, 0, 0, 0, 0},
      {"no block", "10\n20\n20\n40\n", false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(blocks + dxf_entities("0\nACAD_TABLE\n8\n0\n100\nAcDbBlockReference\n" + c.groups +
                                    "100\nAcDbTable\n280\n0\n91\n1\n92\n1\n"));
    ASSERT_TRUE(load.ok);
    MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
    ASSERT_EQ(insert != nullptr, c.drawn);
    if (!insert) continue;
    EXPECT_EQ(insert->block(), load.drawing->find_block("*T1"));
    EXPECT_EQ(insert->point().x(), c.x);
    EXPECT_EQ(insert->point().y(), c.y);
    EXPECT_NEAR(insert->angle(), c.angle, 1e-12);
    EXPECT_EQ(insert->scale()[0], c.sx);
    // The block's line drawn from the insertion point.
    const PixelSet painted = dxf_painted(*load.drawing, 200, 200);
    const int px = int(std::lround(c.x + 10 * std::cos(c.angle) * c.sx));
    const int py = int(std::lround(c.y + 10 * std::sin(c.angle) * c.sx));
    EXPECT_TRUE(painted.count({px, py})) << px << "," << py;
  }
}

// A wipeout is a mask solid over its boundary, drawn where it stands among
// the file's entities, whatever their handles say; its frame only when the
// drawing's wipeout settings show frames.
TEST(DxfWipeout, MasksInDrawingOrderOverItsBoundary) {
  // A picture of 1 x 1 pixel spanning (10, 20) to (40, 60).
  const std::string frame = "10\n10\n20\n20\n11\n30\n21\n0\n12\n0\n22\n40\n13\n1\n23\n1\n";
  const struct {
    const char* name;
    std::string boundary;
    std::vector<std::pair<double, double>> corners;
  } cases[] = {
      {"rectangle", "71\n1\n91\n2\n14\n-0.5\n24\n-0.5\n14\n0.5\n24\n0.5\n", {{10, 60}, {40, 60}, {40, 20}, {10, 20}}},
      {"polygon",
       "71\n2\n91\n4\n14\n-0.5\n24\n0.5\n14\n0.5\n24\n0.5\n14\n0\n24\n-0.5\n14\n-0.5\n24\n0.5\n",
       {{10, 20}, {40, 20}, {25, 60}}},
      {"no boundary", "", {{10, 60}, {40, 60}, {40, 20}, {10, 20}}},
      {"beyond the range of numbers", "71\n2\n91\n3\n14\n-0.5\n24\n0.5\n14\n1e308\n24\n0.5\n14\n0\n24\n-1e308\n", {}},
  };
  // The line's, the wipeout's and the circle's.
  const std::vector<std::vector<std::string>> handles = {
      {"1A", "1B", "1C"}, {"", "", ""}, {"1A", "1A", "1A"}, {"1C", "1B", "1A"}};
  for (const auto& h : handles) {
    const auto handle = [&](size_t k) { return h[k].empty() ? std::string() : "5\n" + h[k] + "\n"; };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", handles " + h[0] + " " + h[1] + " " + h[2]);
      Dxf_Load load;
      load.text(dxf_entities("0\nLINE\n" + handle(0) + "8\n0\n10\n0\n20\n40\n11\n50\n21\n40\n0\nWIPEOUT\n" + handle(1) +
                             "8\n0\n" + frame + c.boundary + "0\nCIRCLE\n" + handle(2) +
                             "8\n0\n10\n25\n20\n40\n40\n5\n"));
      ASSERT_TRUE(load.ok);
      std::vector<MB_Object::MB_ID> order;
      for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) order.push_back(o->object_id());
      if (c.corners.empty()) {  // no place to draw at: left out
        EXPECT_EQ(order, (std::vector<MB_Object::MB_ID>{ID::ID_LINE, ID::ID_CIRCLE}));
        continue;
      }
      EXPECT_EQ(order, (std::vector<MB_Object::MB_ID>{ID::ID_LINE, ID::ID_SOLID, ID::ID_CIRCLE}));
      MB_Solid* mask = load.first<MB_Solid>(ID::ID_SOLID);
      ASSERT_NE(mask, nullptr);
      EXPECT_TRUE(mask->mask());
      ASSERT_EQ(mask->count(), int(c.corners.size()));
      for (int k = 0; k < mask->count(); ++k) {
        EXPECT_NEAR(mask->points()[k].x(), c.corners[size_t(k)].first, 1e-9) << k;
        EXPECT_NEAR(mask->points()[k].y(), c.corners[size_t(k)].second, 1e-9) << k;
      }
    }
  }
  for (int shown : {0, 1}) {
    SCOPED_TRACE(shown);
    Dxf_Load load;
    load.text("0\nSECTION\n2\nENTITIES\n0\nWIPEOUT\n5\n1B\n8\n0\n" + frame +
              "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nWIPEOUTVARIABLES\n5\n3C\n100\nAcDbWipeoutVariables\n70\n" +
              std::to_string(shown) + "\n0\nENDSEC\n0\nEOF\n");
    EXPECT_EQ(load.counts()[ID::ID_LINES], shown);
  }
}

// A draw order table (SORTENTSTABLE) of the model space or of a block
// draws each entity by its sort handle, an entity it leaves out by its own
// handle: a wipeout sent to the back masks nothing drawn after it. A table
// of another block is not the model space's.
TEST(DxfWipeout, TheDrawOrderTableSortsTheModelSpaceAndBlocks) {
  const std::string frame = "10\n10\n20\n20\n11\n30\n21\n0\n12\n0\n22\n40\n13\n1\n23\n1\n";
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n1F\n2\n*Model_Space\n"
      "0\nBLOCK_RECORD\n5\n2A\n2\n*Paper_Space\n0\nENDTAB\n0\nENDSEC\n";
  const std::string entities = "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n2F\n8\n0\n10\n0\n20\n40\n11\n50\n21\n40\n"
                               "0\nCIRCLE\n5\n30\n8\n0\n10\n25\n20\n40\n40\n5\n"
                               "0\nWIPEOUT\n5\n31\n8\n0\n" + frame + "0\nENDSEC\n";
  auto table = [](const char* block) {
    return std::string("0\nSECTION\n2\nOBJECTS\n0\nSORTENTSTABLE\n5\n40\n330\n41\n100\nAcDbSortentsTable\n330\n") +
           block + "\n331\n31\n5\nA0\n331\n2F\n5\nA1\n0\nENDSEC\n";
  };
  const struct {
    const char* name;
    std::string objects;
    std::vector<MB_Object::MB_ID> order;
  } cases[] = {
      {"no table: file order", "", {ID::ID_LINE, ID::ID_CIRCLE, ID::ID_SOLID}},
      {"the model space's", table("1F"), {ID::ID_CIRCLE, ID::ID_SOLID, ID::ID_LINE}},
      {"another block's", table("2A"), {ID::ID_LINE, ID::ID_CIRCLE, ID::ID_SOLID}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(tables + entities + c.objects + "0\nEOF\n");
    ASSERT_TRUE(load.ok);
    std::vector<MB_Object::MB_ID> order;
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) order.push_back(o->object_id());
    EXPECT_EQ(order, c.order);
  }
  // The same entities in the block "B" (record 2A), its table sorting them.
  std::string in_block = entities;
  in_block.replace(0, std::string("0\nSECTION\n2\nENTITIES\n").size(),
                   "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n");
  in_block.replace(in_block.rfind("0\nENDSEC\n"), 9, "0\nENDBLK\n8\n0\n0\nENDSEC\n");
  Dxf_Load load;
  load.text(std::string(tables).replace(tables.find("*Paper_Space"), 12, "B") + in_block +
            "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n0\nENDSEC\n" + table("2A") +
            "0\nEOF\n");
  ASSERT_TRUE(load.ok);
  MB_Block* block = load.drawing->find_block("B");
  ASSERT_NE(block, nullptr);
  std::vector<MB_Object::MB_ID> order;
  for (MB_Object* o = block->object_list().head(); o; o = o->next()) order.push_back(o->object_id());
  EXPECT_EQ(order, (std::vector<MB_Object::MB_ID>{ID::ID_CIRCLE, ID::ID_SOLID, ID::ID_LINE}));
  // A file of no wipeout, a record of two objects (an array of two
  // inserts): both move with their record.
  Dxf_Load arrays;
  arrays.text(tables + "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nP\n70\n0\n10\n0\n20\n0\n" +
              "0\nPOINT\n8\n0\n10\n0\n20\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n" +
              "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n2F\n8\n0\n10\n0\n20\n40\n11\n50\n21\n40\n"
              "0\nCIRCLE\n5\n30\n8\n0\n10\n25\n20\n40\n40\n5\n"
              "0\nINSERT\n5\n31\n8\n0\n2\nP\n10\n0\n20\n0\n70\n2\n44\n5\n0\nENDSEC\n" +
              table("1F") + "0\nEOF\n");
  ASSERT_TRUE(arrays.ok);
  order.clear();
  for (MB_Object* o = arrays.drawing->object_list().head(); o; o = o->next()) order.push_back(o->object_id());
  EXPECT_EQ(order, (std::vector<MB_Object::MB_ID>{ID::ID_CIRCLE, ID::ID_INSERT, ID::ID_INSERT, ID::ID_LINE}));
}

// Without a block, an angle of three points and an arc's length draw their
// dimension arc about the centre (15) through the point on it (10), from one
// measured point's direction (13, 14) to the other's on the side of that
// point, and extension lines from the measured points out to it.
TEST(DxfDimension, AnglesAndArcLengthsWithoutABlockDrawTheirArc) {
  const struct {
    const char* what;
    const char* record;
    const char* points;
    double start, end;  // degrees
  } cases[] = {
      {"angle of three points", "DIMENSION\n70\n37", "10\n0\n20\n20\n13\n10\n23\n0\n14\n0\n24\n10\n", 0, 90},
      {"its other side", "DIMENSION\n70\n37", "10\n0\n20\n-20\n13\n10\n23\n0\n14\n0\n24\n10\n", 90, 0},
      {"arc length", "ARC_DIMENSION\n70\n40", "10\n-20\n20\n0\n13\n0\n23\n10\n14\n0\n24\n-10\n", 90, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities(std::string("0\n") + c.record + "\n8\n0\n15\n0\n25\n0\n" + c.points + "42\n1\n"));
    ASSERT_TRUE(load.ok);
    MB_Arc* arc = load.first<MB_Arc>(ID::ID_ARC);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->radius(), 20.0, 1e-12);
    EXPECT_NEAR(std::remainder(arc->start_angle() - c.start * kDxfDegree, 2 * M_PI), 0.0, 1e-12);
    EXPECT_NEAR(std::remainder(arc->end_angle() - c.end * kDxfDegree, 2 * M_PI), 0.0, 1e-12);
    EXPECT_EQ(load.counts()[ID::ID_LINE], 2);  // the extension lines
  }
}

// Without a block, the angle between two lines (13 to 14, 15 to 10) draws
// its dimension arc about where the lines cross, through the point on it
// (16), between the rays of the two lines that hold that point; an
// extension line joins the arc where it misses a line's own stretch (from
// the style's offset, 0.625 by default, to 1.25 past the arc).
TEST(DxfDimension, AnAngleOfTwoLinesWithoutABlockDrawsItsArc) {
  const struct {
    const char* what;
    const char* points;
    bool drawn;
    std::array<double, 5> arc;  // centre x and y, radius, start and end angles in degrees
    std::vector<std::array<double, 4>> extensions;
  } cases[] = {
      {"lines from a shared corner",
       "13\n60\n23\n0\n14\n0\n24\n0\n15\n0\n25\n0\n10\n0\n20\n30\n16\n6\n26\n8\n",
       true,
       {0, 0, 10, 0, 90},
       {}},
      {"the far side of one line",
       "13\n60\n23\n0\n14\n0\n24\n0\n15\n0\n25\n0\n10\n0\n20\n30\n16\n-6\n26\n8\n",
       true,
       {0, 0, 10, 90, 180},
       {{-0.625, 0, -11.25, 0}}},
      {"lines short of their crossing",
       "13\n20\n23\n10\n14\n30\n24\n10\n15\n10\n25\n20\n10\n10\n20\n40\n16\n40\n26\n50\n",
       true,
       {10, 10, 50, 0, 90},
       {{30.625, 10, 61.25, 10}, {10, 40.625, 10, 61.25}}},
      {"parallel lines", "13\n0\n23\n0\n14\n10\n24\n0\n15\n0\n25\n5\n10\n10\n20\n5\n16\n5\n26\n9\n", false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities(std::string("0\nDIMENSION\n8\n0\n70\n34\n") + c.points + "42\n1.5707963267948966\n"));
    ASSERT_TRUE(load.ok);
    MB_Arc* arc = load.first<MB_Arc>(ID::ID_ARC);
    if (!c.drawn) {
      EXPECT_EQ(arc, nullptr);
      EXPECT_EQ(load.counts()[ID::ID_LINE], 0);
      continue;
    }
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->center().x(), c.arc[0], 1e-9);
    EXPECT_NEAR(arc->center().y(), c.arc[1], 1e-9);
    EXPECT_NEAR(arc->radius(), c.arc[2], 1e-9);
    EXPECT_NEAR(std::remainder(arc->start_angle() - c.arc[3] * kDxfDegree, 2 * M_PI), 0.0, 1e-12);
    EXPECT_NEAR(std::remainder(arc->end_angle() - c.arc[4] * kDxfDegree, 2 * M_PI), 0.0, 1e-12);
    std::vector<MB_Line*> lines;
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next())
      if (o->object_id() == ID::ID_LINE) lines.push_back(static_cast<MB_Line*>(o));
    ASSERT_EQ(lines.size(), c.extensions.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto& e = c.extensions[i];
      EXPECT_NEAR(lines[i]->start().x(), e[0], 1e-9) << "extension " << i;
      EXPECT_NEAR(lines[i]->start().y(), e[1], 1e-9) << "extension " << i;
      EXPECT_NEAR(lines[i]->end().x(), e[2], 1e-9) << "extension " << i;
      EXPECT_NEAR(lines[i]->end().y(), e[3], 1e-9) << "extension " << i;
    }
  }
}

// Without a block, a radius draws from the centre (10) to its point on the
// curve (15) with an arrow there; a diameter spans the curve from 15 to the
// point across (10) with an arrow at each end.
TEST(DxfDimension, RadiusAndDiameterWithoutABlockPointAtTheCurve) {
  const struct {
    const char* what;
    int kind;
    std::vector<double> tips_x;
  } cases[] = {
      {"radius", 4, {20}},
      {"diameter", 3, {20, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(dxf_entities("0\nDIMENSION\n8\n0\n70\n" + std::to_string(c.kind) +
                           "\n10\n0\n20\n0\n15\n20\n25\n0\n11\n30\n21\n5\n42\n20\n"));
    std::vector<double> tips;
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next())
      if (o->object_id() == ID::ID_SOLID) tips.push_back(static_cast<MB_Solid*>(o)->points()[0].x());
    ASSERT_EQ(tips.size(), c.tips_x.size());
    for (size_t i = 0; i < tips.size(); ++i) EXPECT_NEAR(tips[i], c.tips_x[i], 1e-12) << "arrow " << i;
    EXPECT_EQ(load.counts()[ID::ID_LINE], 2);  // broken by the text in its middle
  }
}

TEST(DxfDimension, ItsStyleSizesTheTextAndArrowsOfAPlainDrawing) {
  Dxf_Load load;
  load.text(
      "0\nSECTION\n2\nHEADER\n9\n$DIMSCALE\n40\n2\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n"
      "0\nDIMSTYLE\n2\nBig\n70\n0\n140\n5\n41\n4\n0\nENDTAB\n0\nENDSEC\n" +
      dxf_entities(std::string("0\nDIMENSION\n8\n0\n3\nBIG\n") +
                   "10\n30\n20\n10\n11\n15\n21\n11\n70\n0\n13\n0\n23\n0\n14\n30\n24\n0\n42\n30\n"));
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text_style().height(), 10.0);  // 5 at the header's scale of 2
  MB_Solid* arrow = load.first<MB_Solid>(ID::ID_SOLID);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NEAR(arrow->points()[0].x(), 0.0, 1e-12);  // the tip, 8 long
  EXPECT_NEAR(arrow->points()[1].x(), 8.0, 1e-12);
}

TEST(DxfDimension, PlainTextShowsTheMeasurementAsTheStyleSays) {
  const struct {
    const char* header;
    int kind;
    const char* second_x;  // of the second point measured (14)
    const char* measured;  // the file's copy of the measurement (42)
    const char* override_text;
    const char* shown;  // null: no text
  } cases[] = {
      {"", 0, "12.5", nullptr, nullptr, "12.5"},
      {"", 1, "12.3456", nullptr, nullptr, "12.35"},
      {"", 0, "30", nullptr, "R<> mm", "R30 mm"},
      {"", 0, "30", nullptr, "fixed", "fixed"},
      {"", 0, "30", nullptr, " ", nullptr},
      {"9\n$DIMDEC\n70\n0\n", 0, "12.5", nullptr, nullptr, "12"},
      // The points give the measurement: along the dimension line, between
      // the origins, from the centre; the file's copy of it, which writers
      // leave at 0 or -1 or out of date, has no say.
      {"", 0, "30", "0", nullptr, "30"},
      {"", 0, "30", "-1", nullptr, "30"},
      {"", 1, "30", "12.5", nullptr, "30"},
      // A radius and a diameter show their sign before it.
      {"", 4, "30", nullptr, "<> typ", "R25.5 typ"},
      {"", 3, "30", "3", nullptr, "%%c25.5"},
      // The style's prefix and suffix (DIMPOST), decimal separator
      // (DIMDSEP) and zeros left out (DIMZIN): none but as it says.
      {"9\n$DIMPOST\n1\n<> mm\n", 0, "12.5", nullptr, nullptr, "12.5 mm"},
      {"9\n$DIMPOST\n1\nD=<>\n", 4, "30", nullptr, nullptr, "D=25.5"},
      {"9\n$DIMDSEP\n70\n44\n", 0, "12.5", nullptr, nullptr, "12,5"},
      {"9\n$DIMZIN\n70\n0\n", 0, "12.5", nullptr, nullptr, "12.50"},
      {"9\n$DIMZIN\n70\n12\n", 0, "0.5", nullptr, nullptr, ".5"},
      {"9\n$DIMZIN\n70\n4\n", 0, "0.5", nullptr, nullptr, ".50"},
      // An ordinate's: how far its feature (13, at 0, 0) lies from the
      // origin (10, at 30, 10) along Y, or along X (flag 64).
      {"", 6, "30", "12.5", nullptr, "10"},
      {"", 6 | 64, "30", nullptr, nullptr, "30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown ? c.shown : "(none)");
    std::string groups = "0\nDIMENSION\n8\n0\n10\n30\n20\n10\n11\n15\n21\n11\n70\n" + std::to_string(c.kind) +
                         "\n13\n0\n23\n0\n14\n" + c.second_x + "\n24\n0\n15\n5\n25\n5\n";
    if (c.measured) groups += std::string("42\n") + c.measured + "\n";
    if (c.override_text) groups += std::string("1\n") + c.override_text + "\n";
    Dxf_Load load;
    load.text("0\nSECTION\n2\nHEADER\n" + std::string(c.header) + "0\nENDSEC\n" + dxf_entities(groups));
    auto texts = texts_of(load);
    if (!c.shown) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->bytes(), c.shown);
  }
}

// Without a block, the dimension line and arrows take the colour of
// dimension lines (DIMCLRD), the extension lines theirs (DIMCLRE) and the
// text its own (DIMCLRT); a text without a position of its own (11) stands
// at the middle of the dimension line, above it by the gap where the style
// says (DIMTAD), else on it; an angle without a measurement shows the angle
// its arc sweeps.
// A dimension without a block turns its text as its style says: level
// between the extension lines (DIMTIH, which the program starts on in
// imperial drawings and off in metric ones), else along the dimension line;
// a turn of its own (53) other than 0 turns it so.
TEST(DxfDimension, WithoutABlockItTurnsItsTextAsItsStyleSays) {
  const struct {
    const char* what;
    std::string header, style, own;
    double angle;  // degrees
  } cases[] = {
      {"imperial, nothing said", "", "", "", 0},
      {"metric, nothing said", "9\n$MEASUREMENT\n70\n1\n", "", "", 90},
      {"level off in the style", "", "73\n0\n", "", 90},
      {"level off in the header, 53 of 0", "9\n$DIMTIH\n70\n0\n", "", "53\n0\n", 90},
      {"level off, turned by 53", "9\n$DIMTIH\n70\n0\n", "", "53\n30\n", 30},
      {"metric, level in the style", "9\n$MEASUREMENT\n70\n1\n", "73\n1\n", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text("0\nSECTION\n2\nHEADER\n" + c.header + "0\nENDSEC\n" +
              "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n2\nS\n70\n0\n" + c.style +
              "0\nENDTAB\n0\nENDSEC\n" +
              dxf_entities("0\nDIMENSION\n8\n0\n3\nS\n70\n1\n10\n48\n20\n12.5\n13\n40\n23\n0\n14\n40\n24\n25\n" +
                           c.own));
    ASSERT_TRUE(load.ok);
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->text_style().angle(), c.angle * kPi / 180, 1e-12);
  }
}

// A drawing of the dimension style "S" (text 2 high, then the groups
// `style`) and a dimension of it without a block, of the groups `own`
// besides: from (0, 0) to (30, 0), its line through (30, 10).
std::string styled_dimension(const std::string& style, const std::string& own = "") {
  return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n2\nS\n70\n0\n140\n2\n" + style +
         "0\nENDTAB\n0\nENDSEC\n" +
         dxf_entities("0\nDIMENSION\n8\n0\n" + own +
                      "3\nS\n70\n0\n10\n30\n20\n10\n13\n0\n23\n0\n14\n30\n24\n0\n");
}

// Without a block, the style may leave out either extension line (DIMSE1,
// DIMSE2) and either half of the dimension line with its arrow (DIMSD1,
// DIMSD2); the halves meet where the text stands.
TEST(DxfDimension, WithoutABlockItsStyleLeavesOutLinesAndHalves) {
  const struct {
    const char* style;
    std::vector<double> extension_x;                  // where the extension lines stand
    std::vector<std::pair<double, double>> pieces;    // of the dimension line, from x to x
    std::vector<double> arrow_x;                      // where the arrows point
  } cases[] = {
      {"77\n1\n", {0, 30}, {{0, 30}}, {0, 30}},
      {"77\n1\n75\n1\n", {30}, {{0, 30}}, {0, 30}},
      {"77\n1\n76\n1\n", {0}, {{0, 30}}, {0, 30}},
      {"77\n1\n282\n1\n", {0, 30}, {{0, 15}}, {0}},
      {"77\n1\n281\n1\n", {0, 30}, {{15, 30}}, {30}},
      {"77\n1\n281\n1\n282\n1\n", {0, 30}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    Dxf_Load load;
    load.text(styled_dimension(c.style));
    ASSERT_TRUE(load.ok);
    std::vector<double> extension_x, arrow_x;
    std::vector<std::pair<double, double>> pieces;
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
      if (o->object_id() == ID::ID_LINE) {
        const MB_Line* l = static_cast<const MB_Line*>(o);
        if (std::fabs(l->start().x() - l->end().x()) < 1e-9) {
          extension_x.push_back(l->start().x());
        } else {
          pieces.emplace_back(l->start().x(), l->end().x());
        }
      } else if (o->object_id() == ID::ID_SOLID) {
        arrow_x.push_back(static_cast<MB_Solid*>(o)->points()[0].x());
      }
    }
    EXPECT_EQ(extension_x, c.extension_x);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_NEAR(pieces[i].first, c.pieces[i].first, 1e-9);
      EXPECT_NEAR(pieces[i].second, c.pieces[i].second, 1e-9);
    }
    ASSERT_EQ(arrow_x.size(), c.arrow_x.size());
    for (size_t i = 0; i < arrow_x.size(); ++i) EXPECT_NEAR(arrow_x[i], c.arrow_x[i], 1e-9);
  }
}

TEST(DxfDimension, WithoutABlockItDrawsInItsStylesColoursAndPlacesItsText) {
  const uint32_t red = dxf_aci_color(1), yellow = dxf_aci_color(2), blue = dxf_aci_color(5);
  const uint32_t own = dxf_aci_color(3), white = dxf_aci_color(7);
  const struct {
    const char* what;
    const char* style;
    uint32_t line, extension, text;
    bool above;
  } cases[] = {
      {"coloured, text above", "176\n1\n177\n5\n178\n2\n77\n1\n", red, blue, yellow, true},
      {"by block, text on the line", "176\n0\n177\n0\n178\n0\n77\n0\n", own, own, own, false},
      {"by layer: its layer's (0, white)", "176\n256\n177\n256\n178\n256\n77\n1\n", white, white, white, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(styled_dimension("147\n0.5\n" + std::string(c.style), "62\n3\n"));
    ASSERT_TRUE(load.ok);
    int lines = 0, arrows = 0;
    std::vector<std::pair<double, double>> pieces;  // of the dimension line
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
      const uint32_t colour = uint32_t(static_cast<MB_Drawable*>(o)->general().display_color());
      if (o->object_id() == ID::ID_LINE) {
        const MB_Line* l = static_cast<const MB_Line*>(o);
        const bool dimension_line = std::fabs(l->start().y() - 10.0) < 1e-9 && std::fabs(l->end().y() - 10.0) < 1e-9;
        if (dimension_line) pieces.emplace_back(l->start().x(), l->end().x());
        EXPECT_EQ(colour, dimension_line ? c.line : c.extension) << "line " << lines;
        ++lines;
      } else if (o->object_id() == ID::ID_SOLID) {
        EXPECT_EQ(colour, c.line) << "arrow " << arrows;
        ++arrows;
      }
    }
    EXPECT_EQ(lines, c.above ? 3 : 4);  // a text on the line breaks it
    EXPECT_EQ(arrows, 2);
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(uint32_t(texts[0]->general().display_color()), c.text);
    EXPECT_EQ(texts[0]->bytes(), "30");
    const As_Pt& base = texts[0]->base_pos();
    EXPECT_GT(base.x(), 10.0);  // about the middle, 15
    EXPECT_LT(base.x(), 15.0);
    if (c.above) {
      EXPECT_GT(base.y(), 10.0);
    } else {
      EXPECT_LT(base.y(), 10.0);
      EXPECT_GT(base.y() + 2.0, 10.0);
      // The line leaves the text's width and the gap (0.5) on either side.
      ASSERT_EQ(pieces.size(), 2u);
      EXPECT_NEAR(pieces[0].first, 0.0, 1e-9);
      EXPECT_NEAR(pieces[0].second, base.x() - 0.5, 1e-9);
      EXPECT_NEAR(pieces[1].first, 30.0 - base.x() + 0.5, 1e-9);
      EXPECT_NEAR(pieces[1].second, 30.0, 1e-9);
    }
  }
  Dxf_Load angle;
  angle.text(dxf_entities("0\nDIMENSION\n8\n0\n70\n5\n15\n0\n25\n0\n10\n0\n20\n20\n13\n10\n23\n0\n14\n0\n24\n10\n"));
  auto texts = texts_of(angle);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->bytes(), "90%%d");
}

// Drawn from its points, a dimension's text stands at the file's position
// (11) where the user put it (flag 128), or where its writer worked out the
// default place near the dimension; a position far from it (dxflib's
// writers leave 0, 0) gives way to the default place, the middle of the
// dimension line.
TEST(DxfDimension, WithoutABlockItsTextStandsWhereItsWriterPutItNearTheDimension) {
  const struct {
    const char* what;
    int flags;
    double x, y;          // group 11
    double want_x, want_y;  // where the text's middle should stand
  } cases[] = {
      {"worked out near the line", 0, 16, 12, 16, 12},
      {"left far away", 0, -100, -100, 15, 10},
      {"moved far away by the user", 128, -100, -100, -100, -100},
      {"none given", -1, 0, 0, 15, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text_at =
        c.flags < 0 ? "" : "11\n" + std::to_string(c.x) + "\n21\n" + std::to_string(c.y) + "\n";
    Dxf_Load load;
    load.text(dxf_entities("0\nDIMENSION\n8\n0\n70\n" + std::to_string(std::max(c.flags, 0)) +
                           "\n10\n30\n20\n10\n13\n0\n23\n0\n14\n30\n24\n0\n" + text_at));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    As_Rect extent;
    ASSERT_TRUE(texts[0]->stroke_extent(extent));
    EXPECT_NEAR((extent.lt().x() + extent.rb().x()) / 2, c.want_x, 1.5);
    EXPECT_NEAR((extent.lt().y() + extent.rb().y()) / 2, c.want_y, 1.5);
  }
}

TEST(DxfLeader, LineWithArrowHeadAtItsFirstVertex) {
  Dxf_Load load;
  load.text(dxf_entities(
      "0\nLEADER\n8\n0\n71\n1\n72\n0\n76\n3\n10\n0\n20\n0\n30\n0\n10\n10\n20\n10\n30\n0\n10\n20\n20\n10\n30\n0\n"
      "0\nLEADER\n8\n0\n71\n0\n76\n1\n10\n0\n20\n0\n30\n0\n"));
  auto c = load.counts();
  ASSERT_EQ(c[ID::ID_POLYLINE], 1);
  EXPECT_EQ(load.first<MB_Polyline>(ID::ID_POLYLINE)->count(), 3);
  ASSERT_EQ(c[ID::ID_SOLID], 1);
  MB_Solid* arrow = load.first<MB_Solid>(ID::ID_SOLID);
  EXPECT_EQ(arrow->points()[0].x(), 0.0);
  EXPECT_EQ(arrow->points()[0].y(), 0.0);
  EXPECT_EQ(load.loader.skipped().at("LEADER with fewer than two vertices"), 1u);
}

// The arrow head is as long as the style's arrow size (DIMASZ) times its
// scale (DIMSCALE), or as the leader's overrides of either make it.
TEST(DxfLeader, ArrowTakesTheSizeOfItsStyleAndOverrides) {
  const struct {
    const char* what;
    const char* overrides;
    double length;
  } cases[] = {
      {"the style's", "", 4.0},
      {"its own size", "1070\n41\n1040\n5\n", 10.0},
      {"its own scale", "1070\n40\n1040\n3\n", 6.0},
      {"both its own", "1070\n40\n1040\n3\n1070\n41\n1040\n0.5\n", 1.5},
      {"a size of 0 keeps the style's", "1070\n41\n1040\n0\n", 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(
        std::string("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n2\nS\n70\n0\n40\n2\n41\n2\n"
                    "0\nENDTAB\n0\nENDSEC\n") +
        dxf_entities(std::string("0\nLEADER\n8\n0\n3\nS\n71\n1\n76\n2\n10\n0\n20\n0\n30\n0\n10\n20\n20\n0\n30\n0\n"
                                 "1001\nACAD\n1000\nDSTYLE\n1002\n{\n") +
                     c.overrides + "1002\n}\n"));
    ASSERT_TRUE(load.ok);
    MB_Solid* arrow = load.first<MB_Solid>(ID::ID_SOLID);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR((arrow->points()[1].x() + arrow->points()[2].x()) / 2, c.length, 1e-9);
  }
}

// The tables and blocks of a file whose arrow block "_DOT" (a circle about
// the unit arrow's tip) has the record handle 7A; 7B names no block.
const std::string kArrowBlockTables =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n7A\n2\n_DOT\n0\nBLOCK_RECORD\n5\n7B\n2\n"
    "_GONE\n0\nENDTAB\n0\nTABLE\n2\nDIMSTYLE\n70\n2\n0\nDIMSTYLE\n2\nS\n70\n0\n41\n2\n0\nDIMSTYLE\n2\nDOTS\n70\n0\n41\n"
    "2\n341\n7a\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n_DOT\n70\n0\n10\n0\n20\n0\n"
    "0\nCIRCLE\n8\n0\n10\n-0.5\n20\n0\n40\n0.5\n0\nENDBLK\n8\n0\n0\nENDSEC\n";

// A leader's arrow head is the block its style (DIMLDRBLK) or its own
// override names, inserted at the first vertex along the first segment and
// scaled by the arrow size; without one, or naming a record without a
// block, it is the filled one.
TEST(DxfLeader, ArrowHeadIsTheBlockItsStyleNames) {
  const struct {
    const char* what;
    const char* style;
    const char* overrides;
    bool block;
  } cases[] = {
      {"none named", "S", "", false},
      {"the style's", "DOTS", "", true},
      {"its own", "S", "1070\n341\n1005\n7A\n", true},
      {"a record without a block", "DOTS", "1070\n341\n1005\n7B\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(kArrowBlockTables + dxf_entities(std::string("0\nLEADER\n8\n0\n3\n") + c.style +
                                               "\n71\n1\n76\n2\n10\n5\n20\n5\n30\n0\n10\n5\n20\n25\n30\n0\n"
                                               "1001\nACAD\n1000\nDSTYLE\n1002\n{\n" +
                                               c.overrides + "1002\n}\n"));
    ASSERT_TRUE(load.ok);
    auto counts = load.counts();
    EXPECT_EQ(counts[ID::ID_SOLID], c.block ? 0 : 1);
    MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
    ASSERT_EQ(insert != nullptr, c.block);
    if (!insert) continue;
    EXPECT_EQ(insert->block(), load.drawing->find_block("_DOT"));
    EXPECT_EQ(insert->point().x(), 5.0);
    EXPECT_EQ(insert->point().y(), 5.0);
    EXPECT_NEAR(insert->angle(), -qm_pi / 2, 1e-12);
    EXPECT_EQ(insert->scale()[0], 2.0);
  }
}

// Without a block, a dimension's extension lines start the style's offset
// from their points (DIMEXO) and run on past the dimension line by its
// extension (DIMEXE), both scaled by DIMSCALE; with separate arrows
// (DIMSAH) each end takes its own block (DIMBLK1, DIMBLK2), the filled one
// where it names none.
TEST(DxfDimension, WithoutABlockItsStyleSetsExtensionLinesAndEachEndsArrow) {
  const struct {
    const char* what;
    const char* overrides;
    double from_y, to_y;  // of both extension lines
    int block_end;        // the end whose arrow is the block, -1 for none
  } cases[] = {
      {"the defaults", "", 0.625, 11.25, -1},
      {"its own offset and extension", "1070\n42\n1040\n2\n1070\n44\n1040\n3\n", 2, 13, -1},
      {"scaled", "1070\n40\n1040\n2\n1070\n42\n1040\n1\n1070\n44\n1040\n0.5\n", 2, 11, -1},
      {"the first end's block", "1070\n173\n1070\n1\n1070\n343\n1005\n7A\n", 0.625, 11.25, 0},
      {"the second end's block", "1070\n173\n1070\n1\n1070\n344\n1005\n7A\n", 0.625, 11.25, 1},
      {"an end's block without separate arrows", "1070\n343\n1005\n7A\n", 0.625, 11.25, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(kArrowBlockTables +
              dxf_entities(std::string("0\nDIMENSION\n8\n0\n3\nS\n70\n0\n1\n \n10\n30\n20\n10\n13\n0\n23\n0\n"
                                       "14\n30\n24\n0\n1001\nACAD\n1000\nDSTYLE\n1002\n{\n") +
                           c.overrides + "1002\n}\n"));
    ASSERT_TRUE(load.ok);
    int extensions = 0;
    std::vector<double> solid_x, insert_x;
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
      if (o->object_id() == ID::ID_LINE) {
        const MB_Line* l = static_cast<const MB_Line*>(o);
        if (std::fabs(l->start().x() - l->end().x()) > 1e-9) continue;  // the dimension line
        ++extensions;
        EXPECT_NEAR(l->start().y(), c.from_y, 1e-9);
        EXPECT_NEAR(l->end().y(), c.to_y, 1e-9);
      } else if (o->object_id() == ID::ID_SOLID) {
        solid_x.push_back(static_cast<MB_Solid*>(o)->points()[0].x());
      } else if (o->object_id() == ID::ID_INSERT) {
        insert_x.push_back(static_cast<MB_Insert*>(o)->point().x());
      }
    }
    EXPECT_EQ(extensions, 2);
    const std::vector<double> ends = {0.0, 30.0};
    if (c.block_end < 0) {
      EXPECT_EQ(solid_x, ends);
      EXPECT_TRUE(insert_x.empty());
    } else {
      EXPECT_EQ(insert_x, std::vector<double>{ends[size_t(c.block_end)]});
      EXPECT_EQ(solid_x, std::vector<double>{ends[size_t(1 - c.block_end)]});
    }
  }
}

// A multileader's own groups: its arrow heads' block (342), its lines'
// colour (91), landings left off (291), its leaders straight, splines into
// the landing's end or none (170), and the text underlined where a leader
// from its side meets it so (173, 95); per leader a landing left off where
// the leader meets the content from above or below (271); its text's
// alignment (171) puts the top left, centre or right at the text location.
TEST(DxfLeader, MultileaderTakesItsOwnGroups) {
  const int64_t blue = int64_t(dxf_aci_color(5));
  const struct {
    const char* what;
    const char* own;
    const char* leader;
    const char* alignment;
    int inserts, solids, lines, polylines, splines;
    int64_t line_color;
    int text_from;  // -1: its right end at the location, 0 its middle, 1 its left
  } cases[] = {
      {"the style's", "", "", "1", 0, 1, 1, 1, 0, blue, 1},
      {"an arrow block", "342\n7A\n", "", "1", 1, 0, 1, 1, 0, blue, 1},
      {"a block record without a block", "342\n7B\n", "", "1", 0, 1, 1, 1, 0, blue, 1},
      {"red lines", "91\n-1023410175\n", "", "1", 0, 1, 1, 1, 0, int64_t(dxf_aci_color(1)), 1},
      {"lines by block", "91\n-1056964608\n", "", "1", 0, 1, 1, 1, 0, blue, 1},
      {"no landing", "291\n0\n", "", "1", 0, 1, 0, 1, 0, blue, 1},
      {"met from above", "291\n1\n", "271\n1\n", "1", 0, 1, 0, 1, 0, blue, 1},
      {"splines", "170\n2\n", "", "1", 0, 1, 0, 0, 1, blue, 1},
      {"no leaders", "170\n0\n173\n5\n", "", "1", 0, 0, 0, 0, 0, blue, 1},
      {"underlined from the left", "173\n5\n", "", "1", 0, 1, 2, 1, 0, blue, 1},
      {"underlined from the right only", "95\n6\n", "", "1", 0, 1, 1, 1, 0, blue, 1},
      {"centred", "", "", "2", 0, 1, 1, 1, 0, blue, 0},
      {"to the right", "", "", "3", 0, 1, 1, 1, 0, blue, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(kArrowBlockTables +
              dxf_entities(
                  std::string("0\nMULTILEADER\n8\n0\n62\n5\n300\nCONTEXT_DATA{\n40\n1\n41\n2.5\n140\n1\n"
                              "304\nNote\n12\n20\n22\n12\n32\n0\n13\n1\n23\n0\n33\n0\n171\n") +
                  c.alignment + "\n302\nLEADER{\n10\n18\n20\n10\n30\n0\n11\n1\n21\n0\n31\n0\n40\n1\n" + c.leader +
                  "304\nLEADER_LINE{\n10\n0\n20\n0\n30\n0\n10\n10\n20\n10\n30\n0\n305\n}\n303\n}\n301\n}\n" + c.own));
    ASSERT_TRUE(load.ok);
    auto counts = load.counts();
    EXPECT_EQ(counts[ID::ID_INSERT], c.inserts);
    EXPECT_EQ(counts[ID::ID_SOLID], c.solids);
    EXPECT_EQ(counts[ID::ID_LINE], c.lines);
    EXPECT_EQ(counts[ID::ID_POLYLINE], c.polylines);
    EXPECT_EQ(counts[ID::ID_BSPLINE], c.splines);
    if (MB_Polyline* line = load.first<MB_Polyline>(ID::ID_POLYLINE)) {
      EXPECT_EQ(int64_t(uint32_t(line->general().color())), c.line_color);
    }
    // The landing ends left of the text, a unit short of it.
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    // "Note" is some 9 units wide.
    const double x = texts[0]->base_pos().x(), expected = c.text_from > 0 ? 20.0 : c.text_from == 0 ? 17.0 : 14.0;
    EXPECT_NEAR(x, expected, c.text_from > 0 ? 1e-9 : 2.0);
  }
}

// A multiline of three vertices, its elements at 0, -3 and -6 along each
// mitre, after the objects holding its style (read wherever they stand).
std::string mline(const char* style, int flags) {
  auto element = [](const char* along) { return std::string("74\n2\n41\n") + along + "\n41\n0\n75\n0\n"; };
  std::string groups = std::string("0\nMLINE\n8\n0\n62\n3\n2\n") + style + "\n340\n8C\n40\n1\n70\n0\n71\n" +
                       std::to_string(flags) + "\n72\n3\n73\n3\n10\n0\n20\n0\n30\n0\n";
  const char* vertices[] = {"11\n0\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n",
                            "11\n40\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n-0.6\n23\n0.8\n33\n0\n",
                            "11\n40\n21\n30\n31\n0\n12\n0\n22\n1\n32\n0\n13\n-1\n23\n0\n33\n0\n"};
  for (const char* v : vertices) groups += v + element("0") + element("-3") + element("-6");
  return groups;
}

TEST(DxfMline, ElementsRunThroughTheirPointsInTheirStylesColours) {
  const std::string objects =
      "0\nSECTION\n2\nOBJECTS\n0\nMLINESTYLE\n5\n8C\n2\nWALL\n70\n274\n62\n256\n71\n3\n"
      "49\n3\n62\n1\n6\nBYLAYER\n49\n0\n62\n256\n6\nBYLAYER\n49\n-3\n62\n0\n6\nBYLAYER\n0\nENDSEC\n";
  const struct {
    const char* name;
    const char* style;
    int flags;
    int lines;  // caps and the mitre, each in two halves
    int points;
  } cases[] = {
      {"open, capped and mitred", "WALL", 1, 6, 3},
      {"caps left off", "WALL", 1 | 4 | 8, 2, 3},
      {"closed", "WALL", 1 | 2, 6, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text("0\nSECTION\n2\nENTITIES\n" + mline(c.style, c.flags) + "0\nENDSEC\n" + objects + "0\nEOF\n");
    auto lines = all_of<MB_Polyline>(load, ID::ID_POLYLINE);
    ASSERT_EQ(lines.size(), 3u);
    // Its own, its layer's (BYLAYER), the multiline's (BYBLOCK).
    MB_Layer* layer = load.drawing->find_layer("0");
    ASSERT_NE(layer, nullptr);
    const uint32_t colours[] = {dxf_aci_color(1), uint32_t(layer->color()), dxf_aci_color(3)};
    for (size_t e = 0; e < 3; ++e) {
      ASSERT_EQ(lines[e]->count(), c.points);
      EXPECT_EQ(uint32_t(lines[e]->general().color()), colours[e]) << e;
      // Each vertex plus its mitre times the element's distance.
      const double d = -3.0 * double(e);
      EXPECT_NEAR(lines[e]->pline_pos()[0].point.y(), d, 1e-9);
      EXPECT_NEAR(lines[e]->pline_pos()[1].point.x(), 40 - 0.6 * d, 1e-9);
      EXPECT_NEAR(lines[e]->pline_pos()[1].point.y(), 0.8 * d, 1e-9);
      EXPECT_NEAR(lines[e]->pline_pos()[2].point.x(), 40 - d, 1e-9);
    }
    EXPECT_EQ(load.counts()[ID::ID_LINE], c.lines);
  }
  // A style the file lacks: the elements in the multiline's colour, no caps.
  Dxf_Load lacking;
  lacking.text(dxf_entities(mline("GONE", 1)));
  auto lines = all_of<MB_Polyline>(lacking, ID::ID_POLYLINE);
  ASSERT_EQ(lines.size(), 3u);
  for (MB_Polyline* l : lines) EXPECT_EQ(uint32_t(l->general().color()), dxf_aci_color(3));
  EXPECT_EQ(lacking.counts()[ID::ID_LINE], 0);
}

TEST(DxfMline, RoundCapsBulgeOutwardAndTheFillLiesBeneathTheElements) {
  // Filled in blue, round caps at both ends (outer arcs), inner arcs asked
  // for too: of three elements the centre one has no partner.
  const std::string objects =
      "0\nSECTION\n2\nOBJECTS\n0\nMLINESTYLE\n5\n8C\n2\nROUND\n70\n1633\n62\n5\n71\n3\n"
      "49\n3\n62\n1\n6\nBYLAYER\n49\n0\n62\n2\n6\nBYLAYER\n49\n-3\n62\n0\n6\nBYLAYER\n0\nENDSEC\n";
  Dxf_Load load;
  load.text("0\nSECTION\n2\nENTITIES\n" + mline("ROUND", 1) + "0\nENDSEC\n" + objects + "0\nEOF\n");
  MB_Object* first = load.drawing->object_list().head();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->object_id(), ID::ID_SOLID) << "the fill is drawn first, beneath the elements";
  EXPECT_EQ(uint32_t(static_cast<MB_Solid*>(first)->general().color()), dxf_aci_color(5));
  EXPECT_EQ(load.counts()[ID::ID_SOLID], 1);
  EXPECT_EQ(load.counts()[ID::ID_LINE], 0) << "no square caps, no mitres";
  auto lines = all_of<MB_Polyline>(load, ID::ID_POLYLINE);
  ASSERT_EQ(lines.size(), 7u) << "three elements and two caps of two quarter circles";
  // The middle of each cap's half circle lies behind the first vertex
  // (0, 0) and beyond the last (40, 30), whose mitres run along y and -x;
  // each quarter takes the colour of the element it starts or ends on.
  const As_Pt middles[] = {As_Pt(-3, -3, 0), As_Pt(43, 33, 0)};
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const MB_Polyline& from = *lines[3 + 2 * k];
    const MB_Polyline& to = *lines[4 + 2 * k];
    ASSERT_EQ(from.count(), 2);
    ASSERT_EQ(to.count(), 2);
    EXPECT_NEAR(from.pline_pos()[1].point.x(), middles[k].x(), 1e-9);
    EXPECT_NEAR(from.pline_pos()[1].point.y(), middles[k].y(), 1e-9);
    EXPECT_NEAR(std::fabs(from.pline_pos()[0].bulge), std::tan(qm_pi / 8), 1e-12);
    EXPECT_EQ(from.pline_pos()[0].bulge, to.pline_pos()[0].bulge);
    EXPECT_EQ(uint32_t(from.general().color()), dxf_aci_color(1));
    EXPECT_EQ(uint32_t(to.general().color()), dxf_aci_color(3));
  }
  // The fill reaches round the caps: out to their middles.
  const MB_Solid& fill = *static_cast<MB_Solid*>(first);
  double least_x = 0, most_y = 0;
  for (int i = 0; i < fill.count(); ++i) {
    least_x = std::min(least_x, fill.points()[i].x());
    most_y = std::max(most_y, fill.points()[i].y());
  }
  EXPECT_NEAR(least_x, -3, 1e-9);
  EXPECT_NEAR(most_y, 33, 1e-9);
}

TEST(DxfLeader, MultileaderLinesArrowsAndText) {
  Dxf_Load load;
  load.text(
      dxf_entities("0\nMULTILEADER\n8\n0\n300\nCONTEXT_DATA{\n40\n1\n41\n2.5\n140\n1\n304\nNote\\PTwo\n"
                   "12\n20\n22\n12\n32\n0\n13\n1\n23\n0\n33\n0\n"
                   "302\nLEADER{\n10\n18\n20\n10\n30\n0\n11\n1\n21\n0\n31\n0\n40\n2\n"
                   "304\nLEADER_LINE{\n10\n0\n20\n0\n30\n0\n10\n10\n20\n10\n30\n0\n305\n}\n303\n}\n301\n}\n"));
  auto c = load.counts();
  EXPECT_EQ(c[ID::ID_POLYLINE], 1);  // first vertex, second, the last leader point
  EXPECT_EQ(c[ID::ID_LINE], 1);      // the landing
  EXPECT_EQ(c[ID::ID_SOLID], 1);
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->bytes(), "Note");
  EXPECT_NEAR(texts[0]->base_pos().x(), 20.0, 1e-9);
  EXPECT_NEAR(texts[0]->base_pos().y(), 12 - 2.5, 1e-9);
}

// A multileader's text takes the colour its content gives (a colour number
// or red, green and blue after the method byte; by block is the entity's)
// and the style it names by handle.
TEST(DxfLeader, MultileaderTextTakesItsContentsColourAndStyle) {
  const std::string styles =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n2\n0\nSTYLE\n5\n11\n2\nStandard\n70\n0\n40\n0\n3\n"
      "kst32b.shx\n0\nSTYLE\n5\n2A\n2\nNotes\n70\n0\n40\n0\n3\nkst32b.shx\n0\nENDTAB\n0\nENDSEC\n";
  const struct {
    const char* name;
    const char* groups;
    int64_t color;
    const char* style;
  } cases[] = {
      {"colour number", "90\n-1023410175\n", int64_t(dxf_aci_color(1)), "Standard"},
      {"red, green and blue", "90\n-1023442944\n", int64_t(RGB(0xFF, 0x80, 0x00)), "Standard"},
      {"by block", "90\n-1056964608\n", int64_t(dxf_aci_color(3)), "Standard"},
      {"style by handle", "340\n2a\n", int64_t(dxf_aci_color(3)), "Notes"},
      {"style of an unknown handle", "340\n2B\n", int64_t(dxf_aci_color(3)), "Standard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf_Load load;
    load.text(styles +
              dxf_entities(std::string("0\nMULTILEADER\n8\n0\n62\n3\n300\nCONTEXT_DATA{\n41\n2.5\n304\nNote\n") +
                           c.groups + "12\n20\n22\n12\n32\n0\n301\n}\n"));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(int64_t(uint32_t(texts[0]->general().color())), c.color);
    EXPECT_STREQ(texts[0]->text_style().name().ascii(), c.style);
  }
}

// A multileader of block content inserts the block its block record's
// handle names, where and as its context places it, in the content's colour
// (93: a colour index or a true colour; BYBLOCK leaves the record's own).
TEST(DxfLeader, MultileaderInsertsItsBlockContent) {
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n8f\n2\nTAG\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nTAG\n70\n0\n10\n1\n20\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n4\n21\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n";
  const struct {
    const char* what;
    const char* content;
    bool drawn;
    uint32_t color;
  } cases[] = {
      {"an index colour", "296\n1\n341\n8F\n15\n30\n25\n20\n16\n2\n26\n3\n36\n1\n46\n0.5\n93\n-1023410174\n", true,
       dxf_aci_color(2)},
      {"a true colour", "296\n1\n341\n8F\n15\n30\n25\n20\n16\n2\n26\n3\n36\n1\n46\n0.5\n93\n-1040122112\n", true,
       dxf_true_color(0x00FF00)},
      {"BYBLOCK", "296\n1\n341\n8F\n15\n30\n25\n20\n16\n2\n26\n3\n36\n1\n46\n0.5\n93\n-1056964608\n", true,
       dxf_aci_color(5)},
      {"no content", "296\n0\n341\n8F\n15\n30\n25\n20\n", false, 0},
      {"a handle of no record", "296\n1\n341\n99\n15\n30\n25\n20\n", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dxf_Load load;
    load.text(tables +
              dxf_entities(std::string("0\nMULTILEADER\n8\n0\n62\n5\n300\nCONTEXT_DATA{\n40\n1\n140\n1\n290\n0\n") +
                           c.content +
                           "302\nLEADER{\n10\n18\n20\n10\n30\n0\n11\n1\n21\n0\n31\n0\n40\n2\n"
                           "304\nLEADER_LINE{\n10\n0\n20\n0\n30\n0\n305\n}\n303\n}\n301\n}\n"));
    ASSERT_TRUE(load.ok);
    MB_Insert* insert = load.first<MB_Insert>(ID::ID_INSERT);
    ASSERT_EQ(insert != nullptr, c.drawn);
    if (!insert) continue;
    EXPECT_EQ(insert->block(), load.drawing->find_block("TAG"));
    EXPECT_EQ(insert->point().x(), 30.0);
    EXPECT_EQ(insert->point().y(), 20.0);
    EXPECT_EQ(insert->angle(), 0.5);
    EXPECT_EQ(insert->scale()[0], 2.0);
    EXPECT_EQ(insert->scale()[1], 3.0);
    EXPECT_EQ(uint32_t(insert->general().color()), c.color);
  }
}

// The same words in each encoding: Chinese, Cyrillic and accented letters,
// and one letter GBK lacks, kept as an escape.
TEST(DxfEncoding, EveryEncodingArrivesAsGbk) {
  const std::string gbk = "\xD6\xD0\xA7\xA8\xA8\xA6\\U+00F1";
  const struct {
    const char* name;
    const char* version;
    const char* code_page;
    std::string text;
    std::string expected;
  } cases[] = {
      {"utf-8 of 2007", "AC1021", "ANSI_1252", "\xE4\xB8\xAD\xD0\x96\xC3\xA9\xC3\xB1", gbk},
      {"utf-8 of 2018, the version after a blank", " AC1032", nullptr, "\xE4\xB8\xAD", "\xD6\xD0"},
      {"ANSI_936", "AC1015", "ANSI_936", "\xD6\xD0\xA7\xA8\xA8\xA6", "\xD6\xD0\xA7\xA8\xA8\xA6"},
      {"ANSI_1252", "AC1015", "ANSI_1252", "caf\xE9 se\xF1or", "caf\xA8\xA6 se\\U+00F1or"},
      {"ANSI_1251", "AC1015", "ANSI_1251", "\xC6", "\xA7\xA8"},
      {"a name in lower case, with blanks", "AC1015", " ansi_1252 ", "\xE9", "\xA8\xA6"},
      {"ANSI_932", "AC1015", "ANSI_932", "\x92\x86\x82\xA0", "\xD6\xD0\xA4\xA2"},
      {"no code page", "AC1009", nullptr, "\xD6\xD0", "\xD6\xD0"},
      // Japanese writers name none either: Shift-JIS text, a tenth or more
      // of it kana, is read so (グループの文字); Chinese text, or a kana or
      // two, stays GBK; a code page the header names is believed.
      {"no code page, Shift-JIS", "AC1009", nullptr, "\x83\x4F\x83\x8B\x81\x5B\x83\x76\x82\xCC\x95\xB6\x8E\x9A",
       "\xA5\xB0\xA5\xEB\xA9\x60\xA5\xD7\xA4\xCE\xCE\xC4\xD7\xD6"},
      {"no code page, Chinese", "AC1009", nullptr, "\xCD\xBC\xB2\xE3\xC3\xFB\xB3\xC6\xCB\xB5\xC3\xF7",
       "\xCD\xBC\xB2\xE3\xC3\xFB\xB3\xC6\xCB\xB5\xC3\xF7"},
      {"no code page, one kana", "AC1009", nullptr, "\x82\xCC\xCD\xBC", "\x82\xCC\xCD\xBC"},
      {"Shift-JIS bytes under a code page named", "AC1015", "ANSI_936", "\x83\x4F\x83\x8B\x83\x76\x82\xCC",
       "\x83\x4F\x83\x8B\x83\x76\x82\xCC"},
      // Writers on systems of UTF-8 text name no code page: bytes that are all
      // UTF-8 are read so, "\xC2\xB0" a degree sign, not the GBK character.
      {"no code page, every byte UTF-8", "AC1009", nullptr, "\xC2\xB0" "C \xC2\xB5m", "\xA1\xE3" "C \\U+00B5m"},
      // A single-byte code page named by rote over UTF-8 bytes (a writer's
      // "90\xC2\xB0"); a double-byte one is believed.
      {"a single-byte code page named over UTF-8 bytes", "AC1015", "ANSI_1252", "90\xC2\xB0", "90\xA1\xE3"},
      {"UTF-8 named", "AC1015", "UTF-8", "\xC2\xB0", "\xA1\xE3"},
      {"a double-byte code page named over UTF-8 bytes", "AC1015", "ANSI_936", "\xD2\xBB", "\xD2\xBB"},
      {"bad UTF-8: the missing-character byte", "AC1021", nullptr,
       "a\xFF"
       "b\xC3",
       "a\xFF"
       "b\xFF"},
      {"past U+FFFF, which no escape holds", "AC1021", nullptr, "a\xF0\x9F\x98\x80", "a\xFF"},
      {"a byte its code page leaves undefined", "AC1015", "ANSI_1253", "\xAA", "\xFF"},
      // "\M+nXXXX": XXXX in the code page n names (Shift-JIS, Big5, Korean,
      // Johab, GBK): 変 面 도 도 中.
      {"code page escapes", "AC1015", "ANSI_936", "\\M+195CF\\M+2ADB1\\M+3B5B5\\M+495A1\\M+5D6D0",
       "\x89\xE4\xC3\xE6\\U+B3C4\\U+B3C4\xD6\xD0"},
      {"a code page escape in UTF-8, lower case", "AC1021", nullptr, "a\\m+2adb1", "a\xC3\xE6"},
      {"a code page escape in Big5", "AC1015", "ANSI_950", "\xAD\xB1\\M+5D6D0", "\xC3\xE6\xD6\xD0"},
      {"a Big5 trail byte that is a backslash starts no escape", "AC1015", "ANSI_950", "\xA5\\M+5D6D0",
       "\xB9\xA6M+5D6D0"},
      {"a GBK trail byte that is a backslash starts no escape", "AC1015", "ANSI_936", "\x81\\M+5D6D0", "\x81\\M+5D6D0"},
      {"a code the code page lacks", "AC1015", "ANSI_936", "\\M+1FFFF", "\xFF"},
      {"no such code page", "AC1015", "ANSI_936", "\\M+9D6D0", "\\M+9D6D0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(c.version) + "\n";
    if (c.code_page) header += "9\n$DWGCODEPAGE\n3\n" + std::string(c.code_page) + "\n";
    Dxf_Load load;
    load.text(header + "0\nENDSEC\n" +
              dxf_entities("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n" + c.text +
                           "\n0\nMTEXT\n8\n0\n10\n0\n20\n5\n40\n1\n1\n" + c.text + "\n"));
    auto texts = texts_of(load);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->bytes(), c.expected);
    EXPECT_EQ(texts[1]->bytes(), c.expected);
  }
}

// Japanese text is told from Chinese by its kana, whatever a damaged byte
// or a last character cut short.
TEST(DxfEncoding, ShiftJisIsToldByItsKana) {
  const std::string japanese = "\x83\x4F\x83\x8B\x81\x5B\x83\x76\x82\xCC\x95\xB6\x8E\x9A";  // グループの文字
  std::string many;
  for (int i = 0; i < 30; ++i) many += japanese + " ";
  const struct {
    const char* what;
    std::string bytes;
    bool shift_jis;
  } cases[] = {
      {"kana and kanji", japanese, true},
      {"cut short in its last character", many + "\x82", true},
      {"a damaged byte in a hundred pairs", many + "\xFF" + many + many + many, true},
      {"damaged throughout", many + "\xFF\xFF\xFF\xFF\xFF", false},
      {"Chinese", "\xCD\xBC\xB2\xE3\xC3\xFB\xB3\xC6\xCB\xB5\xC3\xF7", false},
      {"a kana or two", "\x82\xCC\x82\xCC\x95\xB6", false},
      {"ASCII", "LINE", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dxf_Text_Codec::reads_as_shift_jis(c.bytes), c.shift_jis) << c.what;
  }
}

// Each character of each encoding draws: a Chinese, a Cyrillic and an
// accented letter GBK has, and one it lacks, each a text of its own in its
// own cell, has ink in its cell that is not the mark of a character no font
// has.
TEST(DxfEncoding, EveryCharacterOfEveryEncodingDraws) {
  constexpr int kChars = 4, kCell = 40, kScale = 2;  // a cell of 20 units
  const struct {
    const char* name;
    const char* version;
    const char* code_page;
    const char* chars[kChars];
  } cases[] = {
      {"utf-8 of 2007", "AC1021", nullptr, {"\xE4\xB8\xAD", "\xD0\x96", "\xC3\xA9", "\xC3\xB1"}},
      {"ANSI_936", "AC1015", "ANSI_936", {"\xD6\xD0", "\xA7\xA8", "\xA8\xA6", "\\U+00F1"}},
      {"ANSI_1252", "AC1015", "ANSI_1252", {"\\U+4E2D", "\\U+0416", "\xE9", "\xF1"}},
  };
  // World to pixels: y up, the base line at y 40.
  const As_Tran view = scale_transf(kScale, -kScale, 1) * translate_transf(As_Vec(4, 40, 0));
  const auto ink_of = [&view](const std::vector<MB_Text*>& texts) {
    CMyDC dc;
    make_surface(dc, kChars * kCell + 8, 60);
    clear_white(dc.GetDC(), kChars * kCell + 8, 60);
    As_Tran t = view;
    for (MB_Text* text : texts) {
      text->build_draw();
      dc.SetColor(0);
      text->draw(nullptr, dc, t);
    }
    return Probe(dc).painted(kWhite32);
  };
  // The kernel's default style (its unifont), and the file's own style of
  // txt (a TrueType face where txt is not installed).
  const std::string tables[] = {
      "",
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nStandard\n70\n0\n40\n0\n3\ntxt\n"
      "0\nENDTAB\n0\nENDSEC\n"};
  for (const auto& c : cases) {
    for (const std::string& table : tables) {
      SCOPED_TRACE(std::string(c.name) + (table.empty() ? "" : ", style of txt"));
      std::string header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(c.version) + "\n";
      if (c.code_page) header += "9\n$DWGCODEPAGE\n3\n" + std::string(c.code_page) + "\n";
      header += "0\nENDSEC\n" + table;
      std::string entities;
      for (int i = 0; i < kChars; ++i) {
        entities +=
            "0\nTEXT\n8\n0\n10\n" + std::to_string(i * kCell / kScale) + "\n20\n0\n40\n10\n1\n" + c.chars[i] + "\n";
      }
      // A byte that is no GBK character, drawn as the mark in the first cell.
      entities += "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\n\x80\n";
      Dxf_Load load;
      load.text(header + dxf_entities(entities));
      auto texts = texts_of(load);
      ASSERT_EQ(texts.size(), size_t(kChars + 1));
      const PixelSet mark = ink_of({texts.back()});
      ASSERT_FALSE(mark.empty());
      texts.pop_back();
      const PixelSet ink = ink_of(texts);
      for (int i = 0; i < kChars; ++i) {
        PixelSet cell;  // moved to the first cell
        for (const auto& p : ink) {
          if (p.first >= 4 + i * kCell && p.first < 4 + (i + 1) * kCell) cell.insert({p.first - i * kCell, p.second});
        }
        EXPECT_GT(cell.size(), 10u) << "character " << i;
        EXPECT_NE(cell, mark) << "character " << i;
      }
    }
  }
}

// A byte that is no UTF-8 draws the visible mark of a missing character,
// which a real '?' beside it does not.
TEST(DxfEncoding, BadBytesDrawTheMissingCharacterMarkNotAQuestionMark) {
  Dxf_Load load;
  load.text("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n" +
            dxf_entities("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n\xFE\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n?\n"));
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 2u);
  auto strokes = [](MB_Text& t) {
    t.build_draw();
    std::vector<std::pair<double, double>> out;
    auto* node = static_cast<MB_Draw_Lines_Sets*>(t.draw_node());
    for (unsigned long i = 0; node && i < node->pts_count(); ++i)
      out.emplace_back(node->points()[i].x(), node->points()[i].y());
    return out;
  };
  const auto bad = strokes(*texts[0]), question = strokes(*texts[1]);
  EXPECT_FALSE(bad.empty());
  EXPECT_FALSE(question.empty());
  EXPECT_NE(bad, question);
}

TEST(DxfEncoding, ConvertedTextLongerThanAValueIsCutBetweenCharacters) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "\xC3\xB1";  // ñ, an escape of 7 bytes each
  Dxf_Load load;
  load.text("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n" +
            dxf_entities("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n" + text + "\n"));
  EXPECT_EQ(load.result, kCadbridgePartly);
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->bytes().size(), 994u);  // 142 whole escapes
}

TEST(DxfStyle, StylesOfTheFileMapTheirFontsToInstalledOnes) {
  Dxf_Load load;
  load.text(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n2\n"
      "0\nSTYLE\n2\nNOTES\n70\n0\n40\n0\n41\n0.8\n50\n0\n71\n0\n3\nsimplex\n4\ngbcbig.shx\n"
      "0\nSTYLE\n2\nSHAPES\n70\n1\n3\nltypeshp.shx\n"
      // A TrueType face named by its family in the program's data alone,
      // as GDAL writes it, after another application's strings.
      "0\nSTYLE\n2\nLABELS\n70\n0\n3\n\n4\n\n1001\nAcadAnnotative\n1000\nAnnotativeData\n"
      "1001\nACAD\n1000\n Arial \n1071\n0\n"
      // A shape font named so, as dxflib writes it, is that shape font.
      "0\nSTYLE\n2\nPLAIN\n70\n0\n3\ntxt\n0\nSTYLE\n2\nWRITTEN\n70\n0\n3\n\n1001\nACAD\n1000\ntxt\n"
      "0\nENDTAB\n0\nENDSEC\n" +
      dxf_entities("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n7\nNOTES\n1\nabc\n"));
  MB_Text_Style* notes = load.drawing->find_text_style("NOTES");
  ASSERT_NE(notes, nullptr);
  EXPECT_NE(notes->font_lib(), nullptr);
  EXPECT_NE(notes->big_font_lib(), nullptr);
  EXPECT_EQ(notes->width_scale(), 0.8);
  EXPECT_EQ(load.drawing->find_text_style("SHAPES"), nullptr) << "a shape file entry is not a style";
  MB_Text_Style* labels = load.drawing->find_text_style("LABELS");
  ASSERT_NE(labels, nullptr);
  ASSERT_NE(labels->font_lib(), nullptr);
  EXPECT_STREQ(labels->font_lib()->file_name(), "Arial.ttf");
  MB_Text_Style* plain = load.drawing->find_text_style("PLAIN");
  MB_Text_Style* written = load.drawing->find_text_style("WRITTEN");
  ASSERT_TRUE(plain && written);
  EXPECT_EQ(written->font_lib(), plain->font_lib());
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text_style().font_lib(), notes->font_lib());
}

// A style of the file whose flags say vertical stands its characters in a
// column hanging from the insertion point; a TrueType face, which has no
// vertical form, stays level.
TEST(DxfStyle, VerticalStylesOfShapeFontsStandTheirTextsInAColumn) {
  Dxf_Load load;
  load.text(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n3\n"
      "0\nSTYLE\n2\nUP\n70\n4\n40\n0\n3\nkst32b.shx\n"
      "0\nSTYLE\n2\nUPTT\n70\n4\n40\n0\n3\nDejaVuSans.ttf\n"
      "0\nSTYLE\n2\nFLAT\n70\n0\n40\n0\n3\nkst32b.shx\n"
      "0\nENDTAB\n0\nENDSEC\n" +
      dxf_entities("0\nTEXT\n8\n0\n10\n5\n20\n7\n40\n2\n7\nUP\n1\nABC\n"
                   "0\nTEXT\n8\n0\n10\n5\n20\n7\n40\n2\n7\nUPTT\n1\nABC\n"
                   "0\nTEXT\n8\n0\n10\n5\n20\n7\n40\n2\n7\nFLAT\n1\nABC\n"));
  ASSERT_NE(load.drawing->find_text_style("UP"), nullptr);
  EXPECT_TRUE(load.drawing->find_text_style("UP")->font_style() & MB_Text_Style::kVertical);
  for (const char* name : {"UPTT", "FLAT"}) {
    ASSERT_NE(load.drawing->find_text_style(name), nullptr);
    EXPECT_FALSE(load.drawing->find_text_style(name)->font_style() & MB_Text_Style::kVertical) << name;
  }
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 3u);
  {
    texts[0]->build_draw();
    const As_Rect r = texts[0]->rect();
    // Three characters of 2 down a column 1.2 heights per character: the
    // column from the base line of the last one to the top of the first.
    EXPECT_LE(r.rb().x() - r.lt().x(), 2.5);
    EXPECT_GT(r.lt().y() - r.rb().y(), 2 * 2.4);
    EXPECT_LE(r.lt().y(), 7 + 1e-9);
    EXPECT_GE(r.rb().y(), 7 - 2 - 2 * 2.4 - 0.8);  // the last baseline, and a descent
  }
  for (int i = 1; i < 3; ++i) {
    texts[i]->build_draw();
    const As_Rect flat = texts[i]->rect();
    EXPECT_GT(flat.rb().x() - flat.lt().x(), flat.lt().y() - flat.rb().y()) << "level, " << i;
  }
}

// A Latin shape font the fonts folder lacks draws with the installed
// sans-serif face, as wide and tall as such fonts; an installed shape font,
// a TrueType face, and a style whose big font is installed keep their fonts.
// Styles made outside DXF files keep the kernel's own fallback.
TEST(DxfStyle, MissingLatinShapeFontsDrawWithTheInstalledFace) {
  char installed[MAX_PATH];
  if (QmGdiFindFontFile("DejaVuSans.ttf", installed, sizeof installed) == 0) {
    GTEST_SKIP() << "DejaVuSans.ttf (fonts-dejavu-core) is not installed";
  }
  const struct {
    const char* font;
    const char* big;
    const char* drawn_by;  // the font file of the style's main library
  } cases[] = {
      {"simplex", "", "DejaVuSans.ttf"},
      {"ROMANS.SHX", "", "DejaVuSans.ttf"},
      {"", "", "DejaVuSans.ttf"},  // txt, the default
      {"gbenor.shx", "gbcbig.shx", "DejaVuSans.ttf"},
      {"kst32b.shx", "", "kst32b.shx"},
      {"gbenor.shx", "kst32b.shx", "txt.shx"},  // the kernel's fallback, beside the big font
      {"arial.ttf", "", "arial.ttf"},
      {"NoSuchFace.ttf", "", "NoSuchFace.ttf"},  // drawn by the kernel's fallback face
  };
  Dxf_Log_Folder log_folder;
  std::string styles;
  for (size_t i = 0; i < std::size(cases); ++i) {
    styles +=
        "0\nSTYLE\n2\nS" + std::to_string(i) + "\n70\n0\n40\n0\n3\n" + cases[i].font + "\n4\n" + cases[i].big + "\n";
  }
  Dxf_Load load;
  load.text("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n8\n" + styles + "0\nENDTAB\n0\nENDSEC\n" +
            dxf_entities(""));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].font);
    MB_Text_Style* style = load.drawing->find_text_style(("S" + std::to_string(i)).c_str());
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->font_lib(), nullptr);
    EXPECT_STRCASEEQ(style->font_lib()->file_name(), cases[i].drawn_by);
  }
  // The kernel's log names the fonts drawn otherwise.
  const std::string text = log_folder.log();
  const size_t last = text.rfind("made.dxf");
  ASSERT_NE(last, std::string::npos);
  const std::string summary = text.substr(last, text.find('\n', last) - last);
  EXPECT_NE(summary.find("1 STYLE of simplex.shx, not installed, drawn with DejaVuSans.ttf"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("1 STYLE of txt.shx, not installed"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("STYLE of kst32b.shx"), std::string::npos) << summary;
  EXPECT_NE(summary.find("1 STYLE of NoSuchFace.ttf, not installed, drawn with the fallback face"), std::string::npos)
      << summary;
  MB_Text_Style native("N", "simplex.shx", nullptr, 0, 1, 0, 0, 0, 0);
  ASSERT_NE(native.font_lib(), nullptr);
  EXPECT_FALSE(native.font_lib()->is_ttf_font());
}

// A text naming a style the file lacks takes the file's STANDARD style
// (any case); a file without one has the STANDARD every reader assumes, of
// the default font, drawn as a style table's STANDARD of that font draws.
TEST(DxfStyle, AMissingStyleIsTheFilesStandard) {
  const std::string text = "0\nTEXT\n8\n0\n7\nnormal\n10\n0\n20\n0\n40\n1\n1\nabc\n";
  Dxf_Load with;
  with.text(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0\n3\n"
      "DejaVuSans.ttf\n0\nENDTAB\n0\nENDSEC\n" +
      dxf_entities(text));
  auto texts = texts_of(with);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text_style().font_lib(), with.drawing->find_text_style("STANDARD")->font_lib());
  EXPECT_TRUE(texts[0]->text_style().font_lib()->is_ttf_font());
  Dxf_Load without;
  without.text(dxf_entities(text));
  texts = texts_of(without);
  ASSERT_EQ(texts.size(), 1u);
  Dxf_Load default_font;
  default_font.text(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nStandard\n70\n0\n40\n0\n3\n\n"
      "0\nENDTAB\n0\nENDSEC\n" +
      dxf_entities(text));
  auto named = texts_of(default_font);
  ASSERT_EQ(named.size(), 1u);
  ASSERT_NE(texts[0]->text_style().font_lib(), nullptr);
  ASSERT_NE(named[0]->text_style().font_lib(), nullptr);
  EXPECT_STRCASEEQ(texts[0]->text_style().font_lib()->file_name(), named[0]->text_style().font_lib()->file_name());
  texts[0]->build_draw();
  named[0]->build_draw();
  EXPECT_NEAR(texts[0]->rect().lt().y(), named[0]->rect().lt().y(), 1e-9);
}

// In a TrueType face, middle attachment centres the face's own lower-case
// letters on the anchor, in texts and multi-line texts alike.
TEST(DxfStyle, MiddleOfATrueTypeTextIsThatOfItsLowerCaseLetters) {
  Dxf_Load load;
  load.text(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nSANS\n70\n0\n40\n0\n3\nDejaVuSans.ttf\n"
      "0\nENDTAB\n0\nENDSEC\n" +
      dxf_entities("0\nTEXT\n8\n0\n7\nSANS\n10\n0\n20\n0\n11\n0\n21\n50\n40\n10\n72\n4\n1\nxz\n"
                   "0\nMTEXT\n8\n0\n7\nSANS\n10\n0\n20\n20\n40\n10\n71\n5\n1\nxz\n"));
  auto texts = texts_of(load);
  ASSERT_EQ(texts.size(), 2u);
  ASSERT_TRUE(texts[0]->text_style().font_lib()->is_ttf_font());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    texts[size_t(i)]->build_draw();
    const As_Rect& r = texts[size_t(i)]->rect();
    EXPECT_NEAR((r.lt().y() + r.rb().y()) / 2, i == 0 ? 50.0 : 20.0, 0.1);
    EXPECT_GT(r.lt().y() - texts[size_t(i)]->base_pos().y(), 10 * kDxfXHeight + 0.5) << "the face's x is taller";
  }
}

}  // namespace

namespace {

// The linear congruential generator of the C runtime, seeded here, so the
// cases are the same on every run.
struct Lcg {
  uint32_t state;
  uint32_t next(uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16 & 0x7FFF) % n;
  }
};

}  // namespace

// Random strings of the codes' own characters: every one decodes within
// the limits, whatever its braces and codes.
TEST(DxfMtext, RandomCodesDecodeWithinLimits) {
  static const char kAlphabet[] = "\\\\\\{}{}^;;PSHWCcQTLOfU+/#^~x 01.5\xD6\xD0%";
  Lcg rng{7};
  for (int trial = 0; trial < 3000; ++trial) {
    std::string raw;
    const uint32_t n = rng.next(60);
    for (uint32_t i = 0; i < n; ++i) raw += kAlphabet[rng.next(sizeof kAlphabet - 1)];
    bool cut = true;
    const auto paragraphs = dxf_mtext_decode(raw, Dxf_Mtext_Format(), &cut);
    EXPECT_FALSE(cut);
    ASSERT_GE(paragraphs.size(), 1u) << raw;
    size_t bytes = 0;
    for (const auto& p : paragraphs)
      for (const auto& piece : p.pieces) {
        bytes += piece.text.size();
        EXPECT_GT(piece.format.height, 0.0) << raw;
      }
    EXPECT_LE(bytes, raw.size() + 8) << raw;
  }
}

// Records of the text kinds with random groups (each value of its group's
// kind): each loads what it can.
TEST(DxfText, RandomRecordsOfTheTextKindsLoad) {
  static const char* const kKinds[] = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF", "DIMENSION", "LEADER", "MULTILEADER"};
  static const int kCodes[] = {1,  2,  3,  7,  10, 20, 11, 21, 12, 22,  13,  14,  15,  40,  41,  42, 44,
                               50, 51, 53, 70, 71, 72, 73, 74, 76, 140, 300, 301, 302, 303, 304, 305};
  static const char* const kTexts[] = {
      "CONTEXT_DATA{", "LEADER{", "LEADER_LINE{", "}", "*D1", "a\\Pb{\\H2;c", "<>", " ", "Standard"};
  static const char* const kNumbers[] = {"0", "1", "-1", "5", "1e300", "-1e-300", "3", "9", "1000000", "0.5"};
  Lcg rng{11};
  for (int trial = 0; trial < 150; ++trial) {
    std::string groups;
    for (int r = 0; r < 4; ++r) {
      groups += std::string("0\n") + kKinds[rng.next(7)] + "\n8\n0\n";
      const uint32_t n = rng.next(30);
      for (uint32_t i = 0; i < n; ++i) {
        const int code = kCodes[rng.next(sizeof kCodes / sizeof kCodes[0])];
        const bool text = code < 10 || code >= 300;
        groups += std::to_string(code) + "\n" + (text ? kTexts[rng.next(9)] : kNumbers[rng.next(10)]) + "\n";
      }
    }
    Dxf_Load load;
    load.text(std::string(kDimensionBlock) + dxf_entities(groups));
    EXPECT_TRUE(load.ok) << groups;
    load.drawing->build_draw();
  }
}
