// Pictures in blocks shown as their inserts place them: turned, mirrored,
// stretched, through nested inserts and in the cells of an array.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "database/entities/mb_block.h"
#include "database/entities/mb_image.h"
#include "database/entities/mb_insert.h"
#include "exchange/cadbridge/dxf_block_images.h"
#include "exchange/cadbridge/dxf_image.h"
#include "geometry/as_tran.h"
#include "tests/cadbridge/dxf_fixture.h"
#include "ximage.h"

namespace {

// Block PIC holds an IMAGE of 4 x 2 pixels, one unit each, from (0, 0) to
// (4, 2); block NEST inserts PIC stretched 2 x 1. The entities are
// `inserts`.
std::string block_image_dxf(const std::string& inserts) {
  return "0\nSECTION\n2\nBLOCKS\n"
         "0\nBLOCK\n8\n0\n2\nPIC\n70\n0\n10\n0\n20\n0\n"
         "0\nIMAGE\n5\n40\n8\n0\n100\nAcDbRasterImage\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
         "12\n0\n22\n1\n32\n0\n13\n4\n23\n2\n340\n41\n70\n7\n"
         "0\nENDBLK\n"
         "0\nBLOCK\n8\n0\n2\nNEST\n70\n0\n10\n0\n20\n0\n"
         "0\nINSERT\n8\n0\n2\nPIC\n10\n0\n20\n0\n41\n2\n42\n1\n"
         "0\nENDBLK\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n" +
         inserts +
         "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
         "0\nIMAGEDEF\n5\n41\n100\nAcDbRasterImageDef\n1\npic.png\n10\n4\n20\n2\n0\nENDSEC\n0\nEOF\n";
}

// Where the kernel draws a picture of a block: upright, its centre carried
// by the transform from the block to the drawing, its sizes by the
// transform's one scale factor.
struct Drawn {
  double low_x, low_y, high_x, high_y;  // its box
  double red_x, red_y;                  // the middle of its red pixels
  int red = 0;                          // how many there are
};

void drawn_pictures(MB_Block* block, const As_Tran& placed, std::vector<Drawn>& out) {
  for (MB_Object* o = block ? block->object_list().head() : nullptr; o; o = o->next()) {
    if (MB_Insert* inner = mb_to_insert(o)) drawn_pictures(inner->block(), inner->placement() * placed, out);
    if (o->object_id() != MB_Object::ID_IMAGE) continue;
    const MB_Image* image = static_cast<MB_Image*>(o);
    const As_Pt c = image->center() * placed;
    const double w = image->width() * placed.scaling(), h = image->height() * placed.scaling();
    Drawn d{c.x() - w / 2, c.y() - h / 2, c.x() + w / 2, c.y() + h / 2, 0.0, 0.0};
    const CxImage* raster = image->raster();
    const long pw = long(raster->GetWidth()), ph = long(raster->GetHeight());
    for (long y = 0; y < ph; ++y) {
      for (long x = 0; x < pw; ++x) {
        if (raster->AlphaGet(x, y) == 0 || raster->GetPixelColor(x, y) != RGB(255, 0, 0)) continue;
        d.red_x += d.low_x + (double(x) + 0.5) * w / double(pw);
        d.red_y += d.high_y - (double(y) + 0.5) * h / double(ph);
        ++d.red;
      }
    }
    if (d.red) d.red_x /= d.red, d.red_y /= d.red;
    out.push_back(d);
  }
}

// The picture: red in its top left pixel, blue elsewhere. Each insert shows
// it where its transform carries the picture's corners, facing as carried:
// the red pixel where the transform puts the picture's top left one (its
// middle at (0.5, 1.5) in the block).
TEST(DxfBlockImages, PicturesTurnMirrorAndStretchWithTheirInserts) {
  const std::string folder = dxf_temp_path("block_images");
  mkdir(folder.c_str(), 0700);
  CxImage picture;
  ASSERT_TRUE(picture.Create(4, 2, 24));
  for (long y = 0; y < 2; ++y)
    for (long x = 0; x < 4; ++x) picture.SetPixelColor(x, y, x == 0 && y == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255));
  ASSERT_TRUE(picture.Save((folder + "/pic.png").c_str(), CXIMAGE_FORMAT_PNG));
  const struct {
    const char* what;
    std::string insert;
    Drawn expected;
  } cases[] = {
      {"as stored", "10\n100\n20\n100\n", {100, 100, 104, 102, 100.5, 101.5}},
      {"scaled evenly", "10\n100\n20\n100\n41\n2\n42\n2\n43\n2\n", {100, 100, 108, 104, 101, 103}},
      {"turned a quarter", "10\n100\n20\n100\n50\n90\n", {98, 100, 100, 104, 98.5, 100.5}},
      {"mirrored by a negative X scale", "10\n100\n20\n100\n41\n-1\n", {96, 100, 100, 102, 99.5, 101.5}},
      {"mirrored by its extrusion",
       "10\n100\n20\n100\n210\n0\n220\n0\n230\n-1\n",
       {-104, 100, -100, 102, -100.5, 101.5}},
      {"stretched 2 x 1", "10\n100\n20\n100\n41\n2\n42\n1\n", {100, 100, 108, 102, 101, 101.5}},
      {"stretched 1 x 1 x 3 (Z alone)", "10\n100\n20\n100\n43\n3\n", {100, 100, 104, 102, 100.5, 101.5}},
      {"nested: stretched inside, turned outside",
       "2\nNEST\n10\n200\n20\n100\n50\n90\n",
       {198, 100, 200, 108, 198.5, 101}},
      {"second cell of a turned array", "10\n100\n20\n100\n50\n90\n70\n2\n44\n10\n", {98, 110, 100, 114, 98.5, 110.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name =
        c.insert.find("NEST") == std::string::npos ? "0\nINSERT\n8\n0\n2\nPIC\n" : "0\nINSERT\n8\n0\n";
    const std::string path = folder + "/drawing.dxf";
    dxf_write(path, block_image_dxf(name + c.insert));
    Dxf_Load load;
    load.file(path);
    ASSERT_TRUE(load.ok);
    std::vector<Drawn> drawn;
    for (MB_Object* o = load.drawing->object_list().head(); o; o = o->next()) {
      if (MB_Insert* insert = mb_to_insert(o)) drawn_pictures(insert->block(), insert->placement(), drawn);
    }
    ASSERT_FALSE(drawn.empty());
    const Drawn& d = drawn.back();
    EXPECT_NEAR(d.low_x, c.expected.low_x, 1e-6);
    EXPECT_NEAR(d.low_y, c.expected.low_y, 1e-6);
    EXPECT_NEAR(d.high_x, c.expected.high_x, 1e-6);
    EXPECT_NEAR(d.high_y, c.expected.high_y, 1e-6);
    ASSERT_GT(d.red, 0);
    EXPECT_NEAR(d.red_x, c.expected.red_x, 1e-6);
    EXPECT_NEAR(d.red_y, c.expected.red_y, 1e-6);
  }
  for (const char* name : {"/pic.png", "/drawing.dxf"}) std::remove((folder + name).c_str());
  rmdir(folder.c_str());
}

// The pictures drawn anew for inserts count against the drawing's budget
// of pictures: past it a picture stays as stored and the log says so once.
// Copies of blocks are bounded too: inserts turned in more ways than that
// show the picture as stored beyond it.
TEST(DxfBlockImages, PlacedPicturesAreBounded) {
  const std::string folder = dxf_temp_path("block_images_bounded");
  mkdir(folder.c_str(), 0700);
  CxImage picture;
  ASSERT_TRUE(picture.Create(16, 8, 24));  // 384 bytes decoded
  ASSERT_TRUE(picture.Save((folder + "/pic.png").c_str(), CXIMAGE_FORMAT_PNG));

  Dxf_Images images;
  images.folder(folder + "/");
  images.decoded_budget(1000);
  std::vector<std::string> problems;
  const DL_ImageData placed("A", 0, 0, 0, 1, 0, 0, 0, 1, 0, 16, 8, 50, 50, 0);
  std::unique_ptr<MB_Drawable> made(images.make(placed, {{"A", "pic.png"}}, problems));
  ASSERT_EQ(made->object_id(), MB_Object::ID_IMAGE);
  auto* image = static_cast<MB_Image*>(made.get());
  const As_Vec up(0, 1, 0), left(-1, 0, 0);
  // A quarter turn: 8 x 16 pixels anew, 512 bytes, fit; the second does not.
  std::unique_ptr<MB_Image> first(images.placed_through(*image, up, left, problems));
  std::unique_ptr<MB_Image> second(images.placed_through(*image, up, left, problems));
  std::unique_ptr<MB_Image> third(images.placed_through(*image, up, left, problems));
  EXPECT_EQ(first->raster()->GetWidth(), 8u);
  EXPECT_DOUBLE_EQ(first->width(), 8.0);
  EXPECT_DOUBLE_EQ(first->height(), 16.0);
  EXPECT_EQ(second->raster(), image->raster()) << "as stored, sharing the picture";
  EXPECT_DOUBLE_EQ(second->width(), 16.0);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("past"), std::string::npos) << problems[0];

  std::string inserts;
  for (size_t k = 0; k <= Dxf_Block_Images::kMaxCopies; ++k)
    inserts += "0\nINSERT\n8\n0\n2\nPIC\n10\n0\n20\n0\n50\n" + std::to_string(0.01 * double(k + 1)) + "\n";
  const std::string path = folder + "/drawing.dxf";
  dxf_write(path, block_image_dxf(inserts));
  Dxf_Log_Folder log_folder;
  Dxf_Load load;
  load.file(path);
  ASSERT_TRUE(load.ok);
  size_t blocks = 0;
  for (MB_Object* o = load.drawing->block_list().head(); o; o = o->next()) ++blocks;
  EXPECT_LE(blocks, Dxf_Block_Images::kMaxCopies + 2);
  EXPECT_NE(log_folder.log().find("placed in more than"), std::string::npos);

  for (const char* name : {"/pic.png", "/drawing.dxf"}) std::remove((folder + name).c_str());
  rmdir(folder.c_str());
}

}  // namespace
