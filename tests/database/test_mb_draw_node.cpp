// Display-list nodes: the near-background colour rule, rectangles, picking,
// drawing on the surface and on a device context, copies and the list.
#include <gtest/gtest.h>

#include <type_traits>

#include "test_entity.h"
#include "database/mb_linetype.h"
#include "database/mb_settings.h"
#include "database/nodes/mb_draw_node.h"
#include "tests/support/background.h"
#include "tests/surface/surface_probe.h"

namespace {


// Builds a PixelSet from (x, y) pairs so painted pixels compare with one literal.
PixelSet pixels(std::initializer_list<std::pair<int, int>> xy) { return PixelSet(xy); }

}  // namespace

// The build fails if a group of nodes ever becomes copy-constructible.
static_assert(!std::is_copy_constructible<MB_Draw_Nodes>::value, "a group owns its children");

// In these cases, a colour whose value lies less than 100 from the background's is stored as its
// complement in the low 24 bits, and one at 100 or more is kept. On black, 99 becomes 0xFFFF9C and
// 100 stays. On white, 0xFFFFA0 (95 away) becomes 0x5F and 0xFFFF9B (100 away) stays. Each node
// kind, and the transform's colour setter, follows this rule.
TEST(DrawNode, ColoursNearTheBackgroundAreStoredComplemented) {
  struct Case {
    int32_t background, given, stored;
  } cases[] = {{0, 50, 0xFFFFCD},        {0, 99, 0xFFFF9C},  {0, 100, 100},
               {0, 0x00010000, 0x00010000}, {0, 0, 0xFFFFFF}, {0xFFFFFF, 0xFFFFA0, 0x5F},
               {0xFFFFFF, 0xFFFF9B, 0xFFFF9B}, {0x000080, 0x000050, 0xFFFFAF}};
  for (const Case& c : cases) {
    Background bg(c.background);
    const As_Pt pts[2] = {As_Pt(0, 0, 0), As_Pt(1, 0, 0)};
    EXPECT_EQ(MB_Draw_Lines_Set(pts, 2, c.given, nullptr).color(), c.stored) << std::hex << c.given;
    EXPECT_EQ(MB_Draw_Solid(pts, 2, c.given, nullptr).color(), c.stored);
    EXPECT_EQ(MB_Draw_Lines_Sets(c.given, nullptr).color(), c.stored);
    MB_Draw_Trans t(As_Tran(), nullptr, 0, nullptr);
    t.color(c.given);
    EXPECT_EQ(t.color(), c.stored);
  }
  // build_color applies the rule against the background current at that call. 0x202020 is 0x20
  // from 0x202000, so it is stored complemented.
  MB_Draw_Lines_Sets kept(0x202020, nullptr);
  Background white(0x202000);
  kept.build_color();
  EXPECT_EQ(kept.color(), ~0x202020 & 0xFFFFFF);
  // An image node's colour reads 0 whatever it is given.
  EXPECT_EQ(MB_Draw_Image(nullptr, As_Pt(), 1, 1, 0, nullptr).color(), 0);
}

// Transform and image nodes share id 6. For the point, the empty solids and the group, build_rect
// leaves no rectangle, the diagonal is 0 and no pick succeeds, even at tolerance 10.
TEST(DrawNode, KindsHaveTheirIdsAndInertNodesNeitherBoundNorPick) {
  MB_Draw_Point point(As_Pt(1, 2, 0));
  MB_Draw_Solids solids(nullptr, 0, 5, 1.0, nullptr, nullptr);
  MB_Draw_Nodes group;
  group.node_list().add(new MB_Draw_Point);
  EXPECT_EQ(point.draw_node_id(), 1);
  EXPECT_EQ(MB_Draw_Lines_Set().draw_node_id(), 2);
  EXPECT_EQ(MB_Draw_Lines_Sets().draw_node_id(), 3);
  EXPECT_EQ(MB_Draw_Solid().draw_node_id(), 4);
  EXPECT_EQ(solids.draw_node_id(), 5);
  EXPECT_EQ(solids.color(), 0);
  EXPECT_EQ(MB_Draw_Trans().draw_node_id(), 6);
  EXPECT_EQ(MB_Draw_Image().draw_node_id(), 6);
  EXPECT_EQ(group.draw_node_id(), 8);
  As_Pt hit;
  for (MB_Draw_Node* n : {static_cast<MB_Draw_Node*>(&point), static_cast<MB_Draw_Node*>(&solids),
                          static_cast<MB_Draw_Node*>(&group)}) {
    n->build_rect();
    EXPECT_EQ(n->rect(), nullptr);
    EXPECT_EQ(n->diagonal_len(), 0.0);
    EXPECT_FALSE(n->pick(As_Pt(1, 2, 0), hit, 10.0));
  }
}

// There is no rectangle until build_rect. From (5, 0) and (1, 4), the top-left takes the least x
// and greatest y, (1, 4), and the diagonal is sqrt(16 + 16).
TEST(DrawNode, BoundsCoverPointsMovedNodesAndImagesAndEmptyNodesHaveNone) {
  const As_Pt two[2] = {As_Pt(5, 0, 0), As_Pt(1, 4, 0)};
  MB_Draw_Lines_Set line(two, 2, 7, nullptr);
  EXPECT_EQ(line.rect(), nullptr);
  line.build_rect();
  ASSERT_NE(line.rect(), nullptr);
  EXPECT_TRUE(same_point(line.rect()->lt(), As_Pt(1, 4, 0), 0.0));
  EXPECT_TRUE(same_point(line.rect()->rb(), As_Pt(5, 0, 0), 0.0));
  EXPECT_DOUBLE_EQ(line.diagonal_len(), std::sqrt(32.0));
  line.build_rect();  // replaces the rectangle

  // The child is bounded after its move by (10, 20), so (1, 4)-(5, 0) becomes (11, 24)-(15, 20).
  // With no child there is no rectangle.
  MB_Draw_Trans moved(translate_transf(As_Vec(10, 20, 0)), &line, 7, nullptr);
  moved.build_rect();
  ASSERT_NE(moved.rect(), nullptr);
  EXPECT_TRUE(same_point(moved.rect()->lt(), As_Pt(11, 24, 0), 1e-12));
  EXPECT_TRUE(same_point(moved.rect()->rb(), As_Pt(15, 20, 0), 1e-12));
  MB_Draw_Trans empty;
  empty.build_rect();
  EXPECT_EQ(empty.rect(), nullptr);

  // The image's rectangle is centred on its position: 6 wide and 4 tall around (10, 10).
  MB_Draw_Image image(nullptr, As_Pt(10, 10, 0), 4, 6, 0, nullptr);
  image.build_rect();
  EXPECT_TRUE(same_point(image.rect()->lt(), As_Pt(7, 12, 0), 0.0));
  EXPECT_TRUE(same_point(image.rect()->rb(), As_Pt(13, 8, 0), 0.0));

  // A run node with no points gets no rectangle.
  MB_Draw_Lines_Sets runs(3, nullptr);
  runs.build_rect();
  EXPECT_EQ(runs.rect(), nullptr);
}

// With tolerance 1, (9.5, 0.5) is 0.5 from the interior and about 0.71 from the end (10, 0), yet
// the end is returned. A point exactly 1 away misses. (20, 0) lies on the segment's line but
// beyond its end, and it misses.
TEST(DrawNode, LinesPickEndsFirstThenTheNearestPointWithinTheTolerance) {
  const As_Pt pts[3] = {As_Pt(0, 0, 0), As_Pt(10, 0, 0), As_Pt(10, 10, 0)};
  MB_Draw_Lines_Set node(pts, 3, 7, nullptr);
  struct Case {
    As_Pt at;
    bool picked;
    As_Pt hit;
  } cases[] = {
      {As_Pt(9.5, 0.5, 0), true, As_Pt(10, 0, 0)},  // near the interior and the end: the end wins
      {As_Pt(5, 0.5, 0), true, As_Pt(5, 0, 0)},
      {As_Pt(5, 1.0, 0), false, As_Pt()},  // exactly the tolerance away
      {As_Pt(0.2, -0.2, 0), true, As_Pt(0, 0, 0)},
      {As_Pt(10.5, 5, 0), true, As_Pt(10, 5, 0)},
      {As_Pt(20, 0, 0), false, As_Pt()},  // on the line through the segment, outside its box
  };
  for (const Case& c : cases) {
    As_Pt hit(-1, -1, -1);
    EXPECT_EQ(node.pick(c.at, hit, 1.0), c.picked) << c.at.x() << "," << c.at.y();
    if (c.picked) {
      EXPECT_TRUE(same_point(hit, c.hit, 1e-12));
    }
  }
  // A zero-length segment picks within the tolerance of its point: 0.5 away hits, and (3.9, 3.9),
  // about 1.27 away, misses. A one-point set never picks.
  const As_Pt dot[2] = {As_Pt(3, 3, 0), As_Pt(3, 3, 0)};
  MB_Draw_Lines_Set zero(dot, 2, 7, nullptr);
  As_Pt hit;
  EXPECT_TRUE(zero.pick(As_Pt(3, 3.5, 0), hit, 1.0));
  EXPECT_FALSE(zero.pick(As_Pt(3.9, 3.9, 0), hit, 1.0));
  MB_Draw_Lines_Set one(dot, 1, 7, nullptr);
  EXPECT_FALSE(one.pick(As_Pt(3, 3, 0), hit, 1.0));
}

// A solid picks any point inside it at tolerance 0 and leaves hit unwritten. Outside, it misses
// even at tolerance 10.
TEST(DrawNode, SolidsPickInsideWithoutAHitAndRunsPickTheirSegments) {
  const As_Pt square[4] = {As_Pt(0, 0, 0), As_Pt(4, 0, 0), As_Pt(4, 4, 0), As_Pt(0, 4, 0)};
  MB_Draw_Solid solid(square, 4, 7, nullptr);
  As_Pt hit(9, 9, 9);
  EXPECT_TRUE(solid.pick(As_Pt(2, 2, 0), hit, 0.0));
  EXPECT_TRUE(same_point(hit, As_Pt(9, 9, 9), 0.0)) << "hit is not written";
  EXPECT_FALSE(solid.pick(As_Pt(5, 2, 0), hit, 10.0));

  // Counts {2, 1} make the segment (0, 0)-(10, 0) and a lone point (20, 20). (15, 5), between the
  // runs, misses because the runs are not joined.
  MB_Draw_Lines_Sets runs(7, nullptr);
  const unsigned long counts[2] = {2, 1};
  const As_Pt pts[3] = {As_Pt(0, 0, 0), As_Pt(10, 0, 0), As_Pt(20, 20, 0)};
  runs.init(2, counts, pts);
  EXPECT_TRUE(runs.pick(As_Pt(20.5, 20, 0), hit, 1.0));
  EXPECT_TRUE(same_point(hit, As_Pt(20, 20, 0), 0.0));
  EXPECT_TRUE(runs.pick(As_Pt(5, 0.5, 0), hit, 1.0));
  EXPECT_FALSE(runs.pick(As_Pt(15, 5, 0), hit, 1.0));
}

// A 2-on, 1-off pattern splits the 10-long line into 3 point sets and keeps the colour. With no
// line type, the line stays one set.
TEST(DrawNode, ALineTypeSplitsTheLineIntoDashesAndNoneLeavesItWhole) {
  MB_Line_Type dashed;
  dashed.linetype_loop().add(new MB_Linetype_Node(2, 0, 0, 0, 0, 0, 0));
  dashed.linetype_loop().add(new MB_Linetype_Node(-1, 0, 0, 0, 0, 0, 0));
  dashed.pattern_length(3);
  const As_Pt pts[2] = {As_Pt(0, 0, 0), As_Pt(10, 0, 0)};
  MB_Draw_Lines_Sets node(pts, 2, 0x0000FF, 1.0, &dashed, nullptr);
  EXPECT_EQ(node.ptset_count(), 3u);
  EXPECT_EQ(node.color(), 0x0000FF);
  MB_Draw_Lines_Sets plain(pts, 2, 0x0000FF, 1.0, nullptr, nullptr);
  EXPECT_EQ(plain.ptset_count(), 1u);
}

// The copy owns its own points and rectangle, so moving a's first point leaves b's at the origin.
// Self-assignment must leave c whole, with 2 points.
TEST(DrawNode, CopiesAreDeep) {
  const As_Pt pts[2] = {As_Pt(0, 0, 0), As_Pt(1, 1, 0)};
  MB_Draw_Lines_Set a(pts, 2, 0x123456, nullptr);
  a.build_rect();
  a.flag(2);
  MB_Draw_Lines_Set b(a);
  EXPECT_NE(b.points(), a.points());
  EXPECT_NE(b.rect(), a.rect());
  EXPECT_EQ(b.color(), 0x123456);
  EXPECT_EQ(b.flag(), 2);
  a.points()[0] = As_Pt(5, 5, 0);
  EXPECT_TRUE(same_point(b.points()[0], As_Pt(), 0.0));
  MB_Draw_Lines_Set c;
  c = b;
  c = c;
  EXPECT_NE(c.rect(), b.rect());
  EXPECT_EQ(c.count(), 2);
}

// A line node keeps its two points in itself; every way of changing them,
// growing, copying one onto another and emptying, keeps the values and
// frees nothing twice (the sanitizer build checks the frees).
TEST(DrawNode, LinePointsHeldInTheNodeChangeLikeAnyOthers) {
  const As_Pt two[2] = {As_Pt(1, 2, 3), As_Pt(4, 5, 6)};
  const As_Pt three[3] = {As_Pt(7, 0, 0), As_Pt(8, 0, 0), As_Pt(9, 0, 0)};
  MB_Draw_Lines_Set line(two, 2, 7, nullptr);
  MB_Draw_Lines_Set poly(three, 3, 7, nullptr);
  ASSERT_EQ(line.count(), 2);
  EXPECT_TRUE(same_point(line[1], two[1], 0.0));

  // The added point is read from the node's own storage while the node grows, and the third point
  // must still equal the first.
  MB_Draw_Lines_Set grown(two, 2, 7, nullptr);
  ASSERT_TRUE(grown.add_point(grown.points()[0]));
  EXPECT_EQ(grown.count(), 3);
  EXPECT_TRUE(same_point(grown[1], two[1], 0.0));
  EXPECT_TRUE(same_point(grown[2], two[0], 0.0));

  MB_Draw_Lines_Set onto_line(two, 2, 7, nullptr);
  // Assignment grows a two-point node to three points and shrinks a three-point node to two,
  // keeping the values.
  onto_line = poly;
  EXPECT_EQ(onto_line.count(), 3);
  EXPECT_TRUE(same_point(onto_line[2], three[2], 0.0));
  poly = line;
  EXPECT_EQ(poly.count(), 2);
  EXPECT_TRUE(same_point(poly[0], two[0], 0.0));
  // init from the node's own points must keep them, and free empties the node to count 0.
  line.init(2, line.points());  // from its own points
  EXPECT_TRUE(same_point(line[1], two[1], 0.0));
  line.free();
  EXPECT_EQ(line.count(), 0);
  MB_Draw_Lines_Set none(nullptr, 0, 7, nullptr);
  EXPECT_EQ(none.count(), 0);
}

// kill_all on an empty list and adding null change nothing. add appends and add_head prepends,
// giving a, b, c. Killing b links a and c to each other.
TEST(DrawList, KillRelinksTheNeighboursAndDestroyingTheListFreesNothing) {
  MB_Draw_List list;
  list.kill_all();
  list.add(nullptr);
  list.add_head(nullptr);
  EXPECT_EQ(list.head(), nullptr);
  auto* only = new MB_Draw_Point;
  list.add(only);
  list.kill(only);
  EXPECT_EQ(list.head(), nullptr);
  EXPECT_EQ(list.tail(), nullptr);

  auto* a = new MB_Draw_Point;
  auto* b = new MB_Draw_Point;
  auto* c = new MB_Draw_Point;
  list.add(b);
  list.add_head(a);
  list.add(c);
  EXPECT_EQ(list.head(), a);
  EXPECT_EQ(a->next(), b);
  EXPECT_EQ(list.tail(), c);
  MB_Draw_Point outsider;
  list.kill(&outsider);  // not in the list: left alone
  list.kill(b);
  EXPECT_EQ(a->next(), c);
  EXPECT_EQ(c->prev(), a);
  list.kill_all();
  EXPECT_EQ(list.head(), nullptr);

  // Destroying a list leaves its nodes alive, so the test deletes survivor itself.
  auto* survivor = new MB_Draw_Point;
  {
    MB_Draw_List scoped;
    scoped.add(survivor);
  }
  delete survivor;  // the list did not delete it
}

// Through the node, (0, 0)-(3, 0) lights x 1 to 3, in the node's own colour rather than the
// surface's.
TEST(DrawNodeSurface, LineNodesDrawInTheirColourAndEntitiesWithoutOneSkipTheEnd) {
  CMyDC dc;
  ASSERT_NE(make_surface(dc, 10, 10), nullptr);
  const As_Pt pts[2] = {As_Pt(0, 0, 0), As_Pt(3, 0, 0)};
  MB_Draw_Lines_Set node(pts, 2, 0x0000FF, nullptr);
  node.draw(dc, As_Tran());
  Probe probe(dc);
  EXPECT_EQ(probe.painted(kWhite32), pixels({{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(probe.at(1, 0), 0x00FF0000u) << "the node sets its own colour";

  CMyDC dc2;
  ASSERT_NE(make_surface(dc2, 10, 10), nullptr);
  Test_Line line(As_Pt(0, 0, 0), As_Pt(3, 0, 0));
  line.edge().init(2, pts);
  As_Tran view;
  // With no node built, the entity draws its edge directly and lights x 0 to 2. After build_draw,
  // it draws through the node and lights x 1 to 3.
  line.draw(nullptr, dc2, view);  // no node: one line, start pixel in, end out
  EXPECT_EQ(Probe(dc2).painted(kWhite32), pixels({{0, 0}, {1, 0}, {2, 0}}));

  CMyDC dc3;
  ASSERT_NE(make_surface(dc3, 10, 10), nullptr);
  line.build_draw();
  line.draw(nullptr, dc3, view);  // through the node
  EXPECT_EQ(Probe(dc3).painted(kWhite32), pixels({{1, 0}, {2, 0}, {3, 0}}));

  // Ends at plus and minus 1e300 and a NaN y must draw without fault.
  Test_Line far(As_Pt(-1e300, 0, 0), As_Pt(1e300, std::nan(""), 0));
  far.build_draw();
  far.draw(nullptr, dc3, view);  // clamped, no crash
}

// A two-point node draws its line on its own path; it must light exactly the
// pixels its polyline lights, in every direction, through a view that
// scales, moves and cuts lines at the surface's edges.
TEST(DrawNodeSurface, LineNodesLightThePixelsOfTheirPolyline) {
  // The fixed seed makes the 300 lines the same on every run. next(40) gives whole numbers from
  // -10 to 29, so some ends fall off the 48 x 40 surface and are cut, and the 0.5 and 0.25 offsets
  // put ends off whole coordinates. The reference maps each end with mb_device_point and draws it
  // with Polyline.
  const As_Tran view = scale_transf(1.7) * translate_transf(As_Vec(-3.25, 2.5, 0));
  uint32_t seed = 7;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return double(int((seed >> 16) % unsigned(range)) - range / 4);
  };
  for (int i = 0; i < 300; ++i) {
    const As_Pt pts[2] = {As_Pt(next(40) + 0.5, next(40), 0), As_Pt(next(40), next(40) + 0.25, 0)};
    CMyDC by_node, by_polyline;
    ASSERT_NE(make_surface(by_node, 48, 40), nullptr);
    ASSERT_NE(make_surface(by_polyline, 48, 40), nullptr);
    MB_Draw_Lines_Set(pts, 2, 0x0000FF, nullptr).draw(by_node, view);
    const POINT ends[2] = {mb_device_point(pts[0], view), mb_device_point(pts[1], view)};
    by_polyline.SetColor(0x0000FF);
    by_polyline.Polyline(ends, 2);
    ASSERT_EQ(Probe(by_node).snapshot(), Probe(by_polyline).snapshot()) << "line " << i;
  }
}

// Counts {3, 1, 2} make three runs. The first is an L from (0, 0) to (3, 3) that lights from x 1
// on. The second is a lone point at (8, 8). The third is (5, 5)-(7, 5), which lights x 6 and 7.
TEST(DrawNodeSurface, RunsDrawEachChainSolidsNeedThreePointsAndTransformsScaleFirst) {
  CMyDC dc;
  ASSERT_NE(make_surface(dc, 10, 10), nullptr);
  dc.SetColor(0x000000);
  MB_Draw_Lines_Sets runs(0x0000FF, nullptr);
  const unsigned long counts[3] = {3, 1, 2};
  const As_Pt pts[6] = {As_Pt(0, 0, 0), As_Pt(3, 0, 0), As_Pt(3, 3, 0),
                        As_Pt(8, 8, 0), As_Pt(5, 5, 0), As_Pt(7, 5, 0)};
  runs.init(3, counts, pts);
  runs.draw(dc, As_Tran());
  // A run of one point is a dot (a line type's dot element), as on a device
  // context; so is a run whose points fall in one pixel.
  EXPECT_EQ(Probe(dc).painted(kWhite32),
            pixels({{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {6, 5}, {7, 5}, {8, 8}}));
  CMyDC short_dc;
  ASSERT_NE(make_surface(short_dc, 10, 10), nullptr);
  // (4.1, 4.2)-(4.3, 4.2) falls inside pixel (4, 4) and draws as one dot.
  MB_Draw_Lines_Sets short_dash(0x0000FF, nullptr);
  const unsigned long one_run[1] = {2};
  const As_Pt dash[2] = {As_Pt(4.1, 4.2, 0), As_Pt(4.3, 4.2, 0)};
  short_dash.init(1, one_run, dash);
  short_dash.draw(short_dc, As_Tran());
  EXPECT_EQ(Probe(short_dc).painted(kWhite32), pixels({{4, 4}}));

  CMyDC solid_dc;
  ASSERT_NE(make_surface(solid_dc, 10, 10), nullptr);
  const As_Pt tri[3] = {As_Pt(1, 1, 0), As_Pt(8, 1, 0), As_Pt(1, 8, 0)};
  // A solid of two points, or of none, paints nothing. Three points fill the triangle, which holds
  // (3, 3) but not (8, 8), beyond its edge x + y = 9.
  MB_Draw_Solid two(tri, 2, 0x0000FF, nullptr);
  two.draw(solid_dc, As_Tran());
  EXPECT_TRUE(Probe(solid_dc).painted(kWhite32).empty());
  MB_Draw_Solid none;
  none.draw(solid_dc, As_Tran());
  EXPECT_TRUE(Probe(solid_dc).painted(kWhite32).empty());
  MB_Draw_Solid triangle(tri, 3, 0x0000FF, nullptr);
  triangle.draw(solid_dc, As_Tran());
  Probe probe(solid_dc);
  EXPECT_EQ(probe.at(3, 3), 0x00FF0000u) << "filled in the node colour";
  EXPECT_EQ(probe.at(8, 8), kWhite32);

  CMyDC trans_dc;
  ASSERT_NE(make_surface(trans_dc, 10, 10), nullptr);
  const As_Pt seg[2] = {As_Pt(1, 0, 0), As_Pt(2, 0, 0)};
  MB_Draw_Lines_Set inner(seg, 2, 0x0000FF, nullptr);
  // The node's scale of 2 applies before the view's shift of 1. (1, 0)-(2, 0) becomes (2, 0)-(4,
  // 0) and then (3, 0)-(5, 0), lighting x 4 and 5. An empty transform draws nothing.
  MB_Draw_Trans scaled(scale_transf(2.0), &inner, 0x0000FF, nullptr);
  scaled.draw(trans_dc, translate_transf(As_Vec(1, 0, 0)));  // (3,0)-(5,0): scaled first
  EXPECT_EQ(Probe(trans_dc).painted(kWhite32), pixels({{4, 0}, {5, 0}}));
  MB_Draw_Trans empty;
  empty.draw(trans_dc, As_Tran());
}

TEST(DrawNodeDevice, DrawsWithTheDeviceContext) {
  CMyDC dc;
  ASSERT_NE(make_surface(dc, 10, 10), nullptr);
  CMyDC runs_dc;
  ASSERT_NE(make_surface(runs_dc, 10, 10), nullptr);
  HDC hdc = dc.GetDC();
  // The count is taken after the surfaces and before the pen, so the final check shows drawing
  // leaves no GDI object behind once the pen is deleted.
  const int live = QmGdiLiveObjectCount();
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 255, 0));
  HGDIOBJ old_pen = SelectObject(hdc, pen);

  const As_Pt tri[3] = {As_Pt(1, 1, 0), As_Pt(8, 1, 0), As_Pt(1, 8, 0)};
  // On a device context, a two-point solid also paints nothing, and three points fill in the node
  // colour, red.
  MB_Draw_Solid(tri, 2, 0x0000FF, nullptr).draw(hdc, As_Tran());
  EXPECT_TRUE(Probe(dc).painted(kWhite32).empty());
  MB_Draw_Solid(tri, 3, 0x0000FF, nullptr).draw(hdc, As_Tran());
  EXPECT_EQ(GetPixel(hdc, 3, 3), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(hdc, 8, 8), RGB(255, 255, 255));

  HDC rdc = runs_dc.GetDC();
  HGDIOBJ old_runs_pen = SelectObject(rdc, pen);
  // Counts {1, 2, 2} make three runs: a lone point at (8, 8), the line (0, 2)-(4, 2), and a run
  // inside pixel (5, 7).
  MB_Draw_Lines_Sets runs(0x0000FF, nullptr);
  const unsigned long counts[3] = {1, 2, 2};
  const As_Pt pts[5] = {As_Pt(8, 8, 0), As_Pt(0, 2, 0), As_Pt(4, 2, 0), As_Pt(5.1, 7.5, 0), As_Pt(5.4, 7.2, 0)};
  runs.init(3, counts, pts);
  runs.draw(rdc, As_Tran());
  EXPECT_EQ(GetPixel(rdc, 8, 8), RGB(0, 255, 0)) << "a one-point run is a pixel in the pen colour";
  EXPECT_EQ(GetPixel(rdc, 5, 7), RGB(0, 255, 0)) << "so is a run within one pixel";
  EXPECT_EQ(GetPixel(rdc, 2, 2), RGB(0, 255, 0));

  const As_Pt two[2] = {As_Pt(0, 5, 0), As_Pt(4, 5, 0)};
  MB_Draw_List list;
  list.add(new MB_Draw_Lines_Set(two, 2, 0x0000FF, nullptr));
  list.draw(rdc, As_Tran());
  EXPECT_EQ(GetPixel(rdc, 2, 5), RGB(0, 255, 0)) << "the line uses the DC's pen";
  list.kill_all();
  // Each DC gets its old pen back first, so the pen is selected nowhere when DeleteObject runs.
  SelectObject(rdc, old_runs_pen);
  SelectObject(hdc, old_pen);
  DeleteObject(pen);
  EXPECT_EQ(QmGdiLiveObjectCount(), live);
}
