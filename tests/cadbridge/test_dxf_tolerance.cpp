// TOLERANCE records: feature control frames drawn from their string, a box
// round each part of a row, rows stacked below the first, the text of the
// dimension style's size centred in its row, and the geometric symbols as
// line work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/entities/mb_circle.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_text.h"
#include "database/entities/mb_text_style.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "tests/cadbridge/dxf_fixture.h"

namespace {

using ID = MB_Object::MB_ID;

// A file with the dimension style FRAMES (text 2, scale 1.5, gap 0.5) and
// one TOLERANCE of that style at (10, 20) with the string and x-axis.
std::string tolerance_dxf(const std::string& string, const char* x_axis = "11\n1\n21\n0\n31\n0\n",
                          const char* scale = "1.5", const std::string& header = "", const std::string& colours = "") {
  return header + "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n0\nDIMSTYLE\n2\nFRAMES\n70\n0\n140\n2\n40\n" +
         std::string(scale) + "\n147\n0.5\n" + colours + "0\nENDTAB\n0\nENDSEC\n" +
         dxf_entities("0\nTOLERANCE\n8\nGDT\n62\n3\n3\nFRAMES\n10\n10\n20\n20\n30\n0\n1\n" + string + "\n" + x_axis);
}

struct Rect {
  double left, bottom, right, top;
};

// The boxes: closed runs of five points along the axes.
std::vector<Rect> boxes(const Dxf_Load& load) {
  std::vector<Rect> out;
  for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
    if (o->object_id() != ID::ID_LINES) continue;
    const MB_Lines* l = static_cast<const MB_Lines*>(o);
    if (l->count() != 5) continue;
    const As_Pt* p = l->points();
    Rect r{p[0].x(), p[0].y(), p[0].x(), p[0].y()};
    bool square = std::hypot(p[4].x() - p[0].x(), p[4].y() - p[0].y()) < 1e-9;
    for (int k = 0; k < 4; ++k) {
      square = square && (std::fabs(p[k].x() - p[k + 1].x()) < 1e-9 || std::fabs(p[k].y() - p[k + 1].y()) < 1e-9);
      r.left = std::min(r.left, p[k].x());
      r.right = std::max(r.right, p[k].x());
      r.bottom = std::min(r.bottom, p[k].y());
      r.top = std::max(r.top, p[k].y());
    }
    if (square) out.push_back(r);
  }
  return out;
}

std::vector<const MB_Text*> texts(const Dxf_Load& load) {
  std::vector<const MB_Text*> out;
  for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next())
    if (o->object_id() == ID::ID_TEXT) out.push_back(static_cast<const MB_Text*>(o));
  return out;
}

// Text 2 x 1.5 = 3 tall in rows 6 tall, the first row's left side centred
// on the insertion point (10, 20); each row's boxes side by side, an empty
// one left out, a lone symbol's box square.
TEST(DxfTolerance, BoxesStandInRowsOfTwiceTheTextHeight) {
  struct Case {
    const char* string;
    std::vector<int> boxes_per_row;
    std::vector<const char*> texts;
  } cases[] = {
      {"{\\Fgdt;j}%%v0.1%%vA", {3}, {"0.1", "A"}},
      {"A%%v%%vB", {2}, {"A", "B"}},
      {"{\\Fgdt;f}%%v0.02%%vA^J{\\Fgdt;b}%%v0.05", {3, 2}, {"0.02", "A", "0.05"}},
  };
  for (const Case& c : cases) {
    Dxf_Load load;
    load.text(tolerance_dxf(c.string));
    ASSERT_TRUE(load.ok) << c.string;
    const std::vector<Rect> got = boxes(load);
    size_t all = 0;
    for (int n : c.boxes_per_row) all += size_t(n);
    ASSERT_EQ(got.size(), all) << c.string;
    size_t k = 0;
    for (size_t row = 0; row < c.boxes_per_row.size(); ++row) {
      double left = 10.0;
      for (int b = 0; b < c.boxes_per_row[row]; ++b, ++k) {
        EXPECT_NEAR(got[k].left, left, 1e-9) << c.string << " box " << k;
        EXPECT_NEAR(got[k].top, 23.0 - 6.0 * double(row), 1e-9) << c.string << " box " << k;
        EXPECT_NEAR(got[k].bottom, 17.0 - 6.0 * double(row), 1e-9) << c.string << " box " << k;
        EXPECT_GT(got[k].right, left + 1.0) << c.string << " box " << k;
        left = got[k].right;
      }
    }
    if (c.string[0] == '{') {
      EXPECT_NEAR(got[0].right - got[0].left, 6.0, 1e-9) << c.string;
    }
    const std::vector<const MB_Text*> words = texts(load);
    ASSERT_EQ(words.size(), c.texts.size()) << c.string;
    for (size_t i = 0; i < words.size(); ++i) {
      EXPECT_STREQ(words[i]->string().ascii(), c.texts[i]) << c.string;
      EXPECT_DOUBLE_EQ(words[i]->text_style().height(), 3.0) << c.string;
      // Centred in its row: the capitals' middle on the row's.
      const double row_middle = i + 1 == words.size() && c.boxes_per_row.size() > 1 ? 14.0 : 20.0;
      EXPECT_NEAR(words[i]->base_pos().y() + 1.5, row_middle, 1e-9) << c.string << " " << c.texts[i];
      EXPECT_EQ(uint32_t(words[i]->general().display_color()), 0x00FF00u) << c.string;
    }
  }
}

// The frame turns with its x-axis direction; a style scale of 0 leaves the
// text its own height.
TEST(DxfTolerance, TheFrameFollowsItsDirectionAndScale) {
  Dxf_Load turned;
  turned.text(tolerance_dxf("A", "11\n0\n21\n2\n31\n0\n"));
  const std::vector<Rect> box = boxes(turned);
  ASSERT_EQ(box.size(), 1u);
  // Rows run up the page, their top to the left of the insertion point.
  EXPECT_NEAR(box[0].bottom, 20.0, 1e-9);
  EXPECT_NEAR(box[0].left, 7.0, 1e-9);
  EXPECT_NEAR(box[0].right, 13.0, 1e-9);
  const std::vector<const MB_Text*> word = texts(turned);
  ASSERT_EQ(word.size(), 1u);
  EXPECT_NEAR(word[0]->text_style().angle(), qm_pi / 2, 1e-9);

  Dxf_Load unscaled;
  unscaled.text(tolerance_dxf("A", "11\n1\n21\n0\n31\n0\n", "0"));
  ASSERT_EQ(texts(unscaled).size(), 1u);
  EXPECT_DOUBLE_EQ(texts(unscaled)[0]->text_style().height(), 2.0);
}

// Each geometric symbol is line work of its own, not a letter; a modifier
// is its capital letter in a circle.
TEST(DxfTolerance, SymbolsAreDrawnAsLineWork) {
  for (char letter : std::string("jrifbagceudkhtn")) {
    Dxf_Load load;
    load.text(tolerance_dxf(std::string("{\\Fgdt;") + letter + "}"));
    EXPECT_TRUE(texts(load).empty()) << letter;
    // More than the box.
    const auto counts = load.counts();
    int drawn = 0;
    for (const auto& c : counts) drawn += c.second;
    EXPECT_GT(drawn, 1) << letter;
  }
  for (char letter : std::string("mlsp")) {
    Dxf_Load load;
    load.text(tolerance_dxf(std::string("0.1{\\Fgdt;") + letter + "}"));
    const std::vector<const MB_Text*> words = texts(load);
    ASSERT_EQ(words.size(), 2u) << letter;
    EXPECT_EQ(words[1]->string().ascii()[0], letter - 32) << letter;
    EXPECT_EQ(load.counts()[ID::ID_CIRCLE], 1) << letter;
  }
}

// The boxes take the colour of dimension lines (DIMCLRD), texts and symbols
// that of dimension texts (DIMCLRT), from the style or else the header; of
// BYBLOCK or BYLAYER, the record's own green.
TEST(DxfTolerance, BoxesTakeTheDimensionLineColourAndTextsTheTextColour) {
  const uint32_t red = dxf_aci_color(1), green = dxf_aci_color(3), blue = dxf_aci_color(5);
  const std::string header = "0\nSECTION\n2\nHEADER\n9\n$DIMCLRD\n70\n1\n9\n$DIMCLRT\n70\n5\n0\nENDSEC\n";
  struct Case {
    const char* what;
    std::string header, colours;
    uint32_t box, text;
  } cases[] = {
      {"the style's", "", "176\n1\n178\n5\n", red, blue},
      {"the header's", header, "", red, blue},
      {"BYBLOCK: its own; BYLAYER: its layer's (0, white)", "", "176\n0\n178\n256\n", green, dxf_aci_color(7)},
      {"none", "", "", green, green},
  };
  for (const Case& c : cases) {
    Dxf_Load load;
    load.text(tolerance_dxf("{\\Fgdt;j}0.1%%vA", "11\n1\n21\n0\n31\n0\n", "1.5", c.header, c.colours));
    ASSERT_TRUE(load.ok) << c.what;
    int boxes = 0, words = 0, circles = 0;
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
      const uint32_t colour = uint32_t(static_cast<MB_Drawable*>(o)->general().display_color());
      if (o->object_id() == ID::ID_LINES && static_cast<const MB_Lines*>(o)->count() == 5) {
        EXPECT_EQ(colour, c.box) << c.what;
        ++boxes;
      } else if (o->object_id() == ID::ID_TEXT) {
        EXPECT_EQ(colour, c.text) << c.what;
        ++words;
      } else if (o->object_id() == ID::ID_CIRCLE) {  // the position symbol
        EXPECT_EQ(colour, c.text) << c.what;
        ++circles;
      }
    }
    EXPECT_EQ(boxes, 2) << c.what;
    EXPECT_EQ(words, 2) << c.what;
    EXPECT_GE(circles, 1) << c.what;
  }
}

}  // namespace
