// Lines, chains, rays and points: picking, properties, display, copies and
// undoable changes.
#include <gtest/gtest.h>

#include <memory>

#include <windows.h>

#include <cmath>

#include "database/entities/mb_line.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_point.h"
#include "database/mb_drawing.h"
#include "database/mb_linetype.h"
#include "surface/cmydc.h"
#include "database/mb_undo_redo.h"
#include "geometry/as_pt_list.h"
#include "geometry/as_tran.h"
#include "tests/platform_gdi/gdi_fixture.h"

namespace {

// The outcome of one pick: whether it hit, the snapped point and the kind of hit. Kind starts at
// -1, and the tests read kind and at only after a hit, so what a miss leaves in them is never
// checked.
struct Pick {
  bool hit = false;
  As_Pt at;
  int kind = -1;
};

// Each call gets a fresh, empty point list and a throwaway extra out-value. Only the boolean, the
// hit point and the kind come back.
Pick pick(MB_Drawable& e, const As_Pt& p, double tol) {
  As_Pt_List list;
  Pick r;
  int extra = 0;
  r.hit = e.pick(p, list, tol, r.at, r.kind, extra);
  return r;
}

// A white 16 x 16 32-bit memory DC.
struct Canvas : TestSurface {
  // Clearing to white first means count_not_white counts only what the test itself draws.
  Canvas() : TestSurface(16, -16, 32) { clear(0xFFFFFF); }
  int count_not_white() const { return static_cast<int>(painted(0xFFFFFF).size()); }
};

}  // namespace

// Every case uses tolerance 0.1, and the cases show the ends are tried before the segment. (0.05,
// 0.05) is about 0.071 from (0, 0) and 0.05 from the segment, yet it snaps to the start with the
// start's kind. A point exactly the tolerance away misses. (-0.1, 0) lies on the line's extension
// exactly 0.1 before the start, so it misses the end but still hits the segment at its own
// position.
TEST(LineEntity, PickFindsEndsThenTheSegmentWithinTheTolerance) {
  MB_Line line(As_Pt(0, 0, 0), As_Pt(10, 0, 0));
  struct Case {
    As_Pt p;
    bool hit;
    int kind;
    As_Pt at;
  } cases[] = {
      {As_Pt(0.05, 0.05, 0), true, 13, As_Pt(0, 0, 0)},
      {As_Pt(9.95, 0, 0), true, 14, As_Pt(10, 0, 0)},
      {As_Pt(5, 0.05, 0), true, 31, As_Pt(5, 0, 0)},
      {As_Pt(5, 0.1, 0), false, -1, As_Pt()},     // exactly tol from the line
      {As_Pt(-0.1, 0, 0), true, 31, As_Pt(-0.1, 0, 0)},  // on the box edge, on the line
      {As_Pt(-0.2, 0, 0), false, -1, As_Pt()},
      {As_Pt(5, 3, 0), false, -1, As_Pt()},
  };
  for (const Case& c : cases) {
    Pick r = pick(line, c.p, 0.1);
    EXPECT_EQ(r.hit, c.hit) << c.p.x() << "," << c.p.y();
    if (!c.hit) continue;
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_NEAR(r.at.x(), c.at.x(), 1e-12);
    EXPECT_NEAR(r.at.y(), c.at.y(), 1e-12);
  }
  // For a zero-length line, a point 0.05 away snaps to the start and the length is zero.
  MB_Line dot(As_Pt(1, 1, 0), As_Pt(1, 1, 0));
  EXPECT_EQ(pick(dot, As_Pt(1, 1.05, 0), 0.1).kind, MB_SNAP_START);
  EXPECT_EQ(dot.get_real(MB_PROP_LENGTH), 0.0);
  EXPECT_FALSE(pick(dot, As_Pt(1, 1.1, 0), 0.1).hit);  // exactly tol from the start
  // Even at its own base point with tolerance 1, the ray reports no hit.
  MB_Ray ray(As_Pt(0, 0, 0), As_Pt(1, 0, 0));
  EXPECT_FALSE(pick(ray, As_Pt(0, 0, 0), 1).hit);
}

// The line runs straight up from (1, 1) to (1, 3), giving length 2, middle y 2 and angle pi/2. A
// line has no radius or centre, and both read as zero.
TEST(LineEntity, PropertiesGiveLengthAngleAndEnds) {
  MB_Line line(As_Pt(1, 1, 0), As_Pt(1, 3, 0));
  line.real_val(2.5);
  EXPECT_EQ(line.get_point(MB_PROP_START).y(), 1);
  EXPECT_EQ(line.get_point(MB_PROP_END).y(), 3);
  EXPECT_EQ(line.get_point(MB_PROP_MIDDLE).y(), 2);
  EXPECT_EQ(line.get_real(MB_PROP_LENGTH), 2);
  EXPECT_NEAR(line.get_real(MB_PROP_ANGLE), M_PI / 2, 1e-12);
  EXPECT_EQ(line.get_real(MB_PROP_REAL_VAL), 2.5);
  EXPECT_EQ(line.get_real(MB_PROP_RADIUS), 0);
  EXPECT_EQ(line.get_point(MB_PROP_CENTER).x(), 0);

  // Segments of 5 and 4 give length 9, and closing the chain does not add its 3-long closing
  // segment. The angle is that of the first segment, atan2(4, 3).
  MB_Lines chain(3);
  const As_Pt v[3] = {As_Pt(0, 0, 0), As_Pt(3, 4, 0), As_Pt(3, 0, 0)};
  chain.init(3, v);
  EXPECT_EQ(chain.get_real(MB_PROP_LENGTH), 9);  // no closing segment
  chain.closed(true);
  EXPECT_EQ(chain.get_real(MB_PROP_LENGTH), 9);
  EXPECT_NEAR(chain.get_real(MB_PROP_ANGLE), std::atan2(4, 3), 1e-12);
  EXPECT_EQ(chain.start().x(), 0);
  EXPECT_EQ(chain.end().x(), 3);
  // A one-point chain has length 0, and build_draw still gives it an edge of one point.
  MB_Lines one(1);
  EXPECT_EQ(one.get_real(MB_PROP_LENGTH), 0);
  one.build_draw();
  EXPECT_EQ(one.edge().count(), 1);
}

// (10.05, 0) is 0.05 from the middle vertex and snaps to it. (4, 0.05) reaches only the segment
// and takes the nearest kind.
TEST(LineEntity, ChainsPickVerticesThenSegmentsAndPointsPickOnlyWithin) {
  MB_Lines chain(3);
  const As_Pt v[3] = {As_Pt(0, 0, 0), As_Pt(10, 0, 0), As_Pt(10, 10, 0)};
  chain.init(3, v);
  chain.build_draw();
  EXPECT_EQ(chain.rect().rb().x(), 10);
  Pick r = pick(chain, As_Pt(10.05, 0, 0), 0.1);
  EXPECT_TRUE(r.hit);
  EXPECT_EQ(r.kind, MB_SNAP_VERTEX);
  r = pick(chain, As_Pt(4, 0.05, 0), 0.1);
  EXPECT_TRUE(r.hit);
  EXPECT_EQ(r.kind, MB_SNAP_NEAREST);
  EXPECT_FALSE(pick(chain, As_Pt(4, 4, 0), 0.1).hit);

  // A point is hit only strictly inside the tolerance. Its built rectangle reaches 1e-5 either
  // side, with y growing upward.
  MB_Point point(As_Pt(2, 3, 0));
  r = pick(point, As_Pt(2.05, 3, 0), 0.1);
  EXPECT_TRUE(r.hit);
  EXPECT_EQ(r.kind, MB_SNAP_POINT);
  EXPECT_FALSE(pick(point, As_Pt(2.1, 3, 0), 0.1).hit);
  point.build_draw();
  EXPECT_NEAR(point.rect().lt().x(), 2 - 1e-5, 1e-12);
  EXPECT_NEAR(point.rect().lt().y(), 3 + 1e-5, 1e-12);
  EXPECT_NEAR(point.rect().rb().x(), 2 + 1e-5, 1e-12);
}

// The default view keeps world units as pixels, so the point at (5.7, 6.2) lights pixel (5, 6)
// among its 5 pixels.
TEST(LineEntity, PointsLinesRaysAndXlinesDraw) {
  As_Tran view;
  CMyDC surface;
  {
    Canvas c;
    MB_Point point(As_Pt(5.7, 6.2, 0));
    point.draw(c.dc, surface, view);
    EXPECT_EQ(GetPixel(c.dc, 5, 6), 0xFF0000u);
    EXPECT_EQ(c.count_not_white(), 5);
  }
  {
    Canvas c;
    MB_Line line(As_Pt(2, 2, 0), As_Pt(12, 2, 0));
    line.build_draw();
    line.draw(c.dc, surface, view);
    EXPECT_GE(c.count_not_white(), 10);
    Canvas k;
    line.draw_key_point(k.dc, surface, view);
    EXPECT_GT(k.count_not_white(), 0);
    line.draw_key_point(nullptr, surface, view);  // nothing to draw on
  }
  // A ray from its base to the edge of the device, an xline edge to edge;
  // their extents are the base point alone.
  const struct {
    // True for the xline, which runs both ways from its base, and false for the ray.
    bool both;
    int first;  // the first pixel of row 2 drawn
  } unbounded[] = {{false, 2}, {true, 0}};
  // With the base at x 2 on a 16-wide canvas, the ray lights 16 - 2 = 14 pixels and the xline all
  // 16. The extents stay at x 2 either way.
  for (const auto& u : unbounded) {
    SCOPED_TRACE(u.both ? "xline" : "ray");
    Canvas c;
    std::unique_ptr<MB_Line> line(u.both ? static_cast<MB_Line*>(new MB_Xline(As_Pt(2, 2, 0), As_Pt(12, 2, 0)))
                                         : new MB_Ray(As_Pt(2, 2, 0), As_Pt(12, 2, 0)));
    line->build_draw();
    EXPECT_EQ(line->rect().lt().x(), 2);
    EXPECT_EQ(line->rect().rb().x(), 2);
    line->draw(c.dc, surface, view);
    EXPECT_EQ(c.count_not_white(), 16 - u.first);
    for (int x = u.first; x < 16; ++x) EXPECT_NE(GetPixel(c.dc, x, 2), 0xFFFFFFu) << x;
  }
  // In a line type with gaps both are dashed from the base point on, as a
  // line is from its first point; the xline behind its base too.
  MB_Line_Type dashed;
  // Dashes are 2 on and 2 off in a pattern 4 long. The expected row counts the phase from the base
  // at x 2, so the xline's part behind the base shows a gap at x 0 and 1.
  dashed.linetype_loop().add(new MB_Linetype_Node(2, 0, 0, 0, 0, 0, 0));
  dashed.linetype_loop().add(new MB_Linetype_Node(-2, 0, 0, 0, 0, 0, 0));
  dashed.pattern_length(4);
  for (const auto& u : unbounded) {
    SCOPED_TRACE(u.both ? "dashed xline" : "dashed ray");
    Canvas c;
    std::unique_ptr<MB_Line> line(u.both ? static_cast<MB_Line*>(new MB_Xline(As_Pt(2, 2, 0), As_Pt(12, 2, 0)))
                                         : new MB_Ray(As_Pt(2, 2, 0), As_Pt(12, 2, 0)));
    line->general().line_type(&dashed);
    line->build_draw();
    line->draw(c.dc, surface, view);
    std::string row;
    for (int x = 0; x < 16; ++x) row += GetPixel(c.dc, x, 2) == 0xFFFFFFu ? '.' : '#';
    EXPECT_EQ(row, "..##..##..##..##");
  }
}

// copy_to into a null pointer allocates a copy, which the caller deletes. The ray's copy reports
// ID_LINE and keeps its end and colour. Into an existing object, copy_to overwrites that object.
TEST(LineEntity, CopiesKeepFieldsAndMlinesCopyAsLines) {
  MB_Ray ray(As_Pt(1, 2, 0), As_Pt(3, 4, 0));
  ray.general().color(0x0000FF);
  MB_Object* copy = nullptr;
  EXPECT_TRUE(ray.copy_to(copy));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->object_id(), MB_Object::ID_LINE);
  EXPECT_EQ(static_cast<MB_Line*>(copy)->end().y(), 4);
  EXPECT_EQ(static_cast<MB_Line*>(copy)->general().color(), 0x0000FF);
  MB_Line other;
  MB_Object* target = &other;
  MB_Line(As_Pt(5, 5, 0), As_Pt(6, 6, 0)).copy_to(target);
  EXPECT_EQ(other.start().x(), 5);
  delete copy;

  // A closed two-point MB_Mlines copies as a plain MB_Lines and keeps closed and the point count.
  MB_Mlines ml(2);
  ml.closed(true);
  copy = nullptr;
  ml.copy_to(copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(dynamic_cast<MB_Lines*>(copy), nullptr);
  EXPECT_EQ(dynamic_cast<MB_Mlines*>(copy), nullptr);
  EXPECT_TRUE(static_cast<MB_Lines*>(copy)->closed());
  EXPECT_EQ(static_cast<MB_Lines*>(copy)->count(), 2);
  delete copy;

  copy = nullptr;
  MB_Point(As_Pt(7, 8, 0)).copy_to(copy);
  EXPECT_EQ(static_cast<MB_Point*>(copy)->pos().y(), 8);
  delete copy;
}

// The three moves between rec_cmd_begin and rec_cmd_end form one command, so one undo restores the
// line and the point.
TEST(LineEntity, TranslateIsUndoable) {
  MB_Drawing d;
  MB_Line* line = new MB_Line(As_Pt(0, 0, 0), As_Pt(1, 0, 0));
  MB_Lines* chain = new MB_Lines(2);
  MB_Point* point = new MB_Point(As_Pt(2, 2, 0));
  d.object_list().add_tail(line);
  d.object_list().add_tail(chain);
  d.object_list().add_tail(point);
  MB_Undo_Redo undo(&d);
  undo.rec_cmd_begin("move");
  const As_Tran shift = translate_transf(As_Vec(5, 0, 0));
  line->translate(shift);
  chain->translate(shift);
  point->translate(shift);
  undo.rec_cmd_end();
  EXPECT_EQ(line->start().x(), 5);
  EXPECT_EQ(chain->points()[1].x(), 5);
  EXPECT_EQ(point->pos().x(), 7);
  As_Void_List touched;
  undo.undo(touched);
  // Undo may restore through copies in the list; look the entities up again.
  auto* l = dynamic_cast<MB_Line*>(d.object_list().head());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->start().x(), 0);
  auto* p = dynamic_cast<MB_Point*>(d.object_list().tail());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pos().x(), 2);
}
