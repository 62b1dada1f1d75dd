// The hatch entity: ownership, copies, building and drawing its lines.
#include "database/entities/mb_hatch.h"

#include "database/entities/mb_entity_copy.h"
#include "database/entities/mb_line.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_solid.h"
#include "database/fileformat/mb_fifo_rendition.h"
#include "geometry/as_loop.h"
#include "geometry/as_pt_set.h"
#include "geometry/as_tran.h"
#include "surface/cmydc.h"
#include "surface/pt_draw.h"

#include <algorithm>
#include <memory>
#include <vector>

// Keeps the hatch's loops, pattern and built lines, each owned through pointers held in lists.
// Construction by copy, assignment and copy_to all go through copy_fields, which makes deep copies
// before it frees the old ones; the destructor frees all three. build_draw turns the loops and the
// pattern into point sets, or into the loop outlines when the pattern builds none, and draw and
// serialize both read those sets. serialize builds them on a temporary copy when none exist yet,
// and translate moves only the loops, so the lines keep their old place until the next build_draw.
MB_Hatch::MB_Hatch() : pattern_(new Hatch_Pattern) {}

// pattern_ starts null so that the delete in copy_fields frees nothing.
MB_Hatch::MB_Hatch(const MB_Hatch& other) : MB_Geom(other), pattern_(nullptr) { copy_fields(other); }

MB_Hatch& MB_Hatch::operator=(const MB_Hatch& other) {
  if (this == &other) return *this;
  MB_Geom::operator=(other);
  copy_fields(other);
  return *this;
}

MB_Hatch::~MB_Hatch() {
  free_loops();
  free_lines();
  delete pattern_;
}

void MB_Hatch::copy_fields(const MB_Hatch& o) {
  // Copies first, so that nothing is lost should o share storage with us.
  As_Void_List loops, lines;
  for (As_Void_Node* n = o.loops_.head(); n; n = n->next())
    if (n->entity()) loops.add(new As_Loop(*static_cast<As_Loop*>(n->entity())));
  for (As_Void_Node* n = o.lines_.head(); n; n = n->next())
    lines.add(new As_Pt_Sets(*static_cast<As_Pt_Sets*>(n->entity())));
  // A hatch without a pattern gives a copy without one.
  Hatch_Pattern* pattern = o.pattern_ ? new Hatch_Pattern(*o.pattern_) : nullptr;
  free_loops();
  free_lines();
  delete pattern_;
  loops_ = loops;
  lines_ = lines;
  pattern_ = pattern;
  type_ = o.type_;
  scale_ = o.scale_;
  angle_ = o.angle_;
  base_pos_ = o.base_pos_;
  boundary_only_ = o.boundary_only_;
  pen_in_colour_ = o.pen_in_colour_;
}

void MB_Hatch::free_loops() {
  // Emptying after the deletes leaves the list holding no freed pointers.
  for (As_Void_Node* n = loops_.head(); n; n = n->next()) delete static_cast<As_Loop*>(n->entity());
  loops_.emptyYourself();
}

void MB_Hatch::free_lines() {
  for (As_Void_Node* n = lines_.head(); n; n = n->next()) delete static_cast<As_Pt_Sets*>(n->entity());
  lines_.emptyYourself();
}

void MB_Hatch::pattern(Hatch_Pattern* p) {
  // Without this check, setting the current pattern again would delete it and keep the freed
  // pointer.
  if (p == pattern_) return;
  delete pattern_;
  pattern_ = p;
}

void MB_Hatch::translate(const As_Tran& t) {
  modify_cmd();
  for (As_Void_Node* n = loops_.head(); n; n = n->next())
    if (n->entity()) static_cast<As_Loop*>(n->entity())->translate(t);
}

void MB_Hatch::build_draw() {
  As_Pt lt, rb;
  // When the loops give no rectangle, or there is no pattern, the old lines and extents stay as
  // they were.
  if (!pattern_ || !api_mb_get_loops_rect_pos(loops_, lt, rb)) return;
  for (As_Void_Node* n = loops_.head(); n; n = n->next())
    if (n->entity()) static_cast<As_Loop*>(n->entity())->build_rect();
  // Old lines are freed first, so build_lines fills an empty list.
  free_lines();
  // A false result from build_lines makes one closed outline set for each non-empty loop instead.
  boundary_only_ = !pattern_->build_lines(loops_, lines_);
  if (boundary_only_) {
    for (As_Void_Node* n = loops_.head(); n; n = n->next()) {
      const As_Loop* loop = static_cast<const As_Loop*>(n->entity());
      if (!loop || loop->is_empty()) continue;
      std::vector<As_Pt> pts = loop->closed_points();
      As_Pt_Sets* outline = new As_Pt_Sets;
      outline->init(static_cast<unsigned long>(pts.size()), pts.data());
      lines_.add(outline);
    }
  }
  edit_rect().set_rect(lt, rb);
  draw_node(nullptr);
}

int32_t MB_Hatch::pen_color() const {
  const int32_t kHatchPen = 0xffff;  // yellow
  return pen_in_colour_ ? general().display_color() : kHatchPen;
}

void MB_Hatch::draw(HDC target, CMyDC& dc, As_Tran& view) {
  // On the device context given (a picture, a page), else on the surface.
  HDC hdc = target ? target : dc.GetDC();
  // Without a device context, nothing is drawn and no pen is created.
  if (!hdc) return;
  HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(pen_color()));
  HGDIOBJ old = SelectObject(hdc, pen);
  const As_Tran t(view);
  for (As_Void_Node* n = lines_.head(); n; n = n->next())
    draw_points(hdc, *static_cast<const As_Pt_Sets*>(n->entity()), t, general().display_color());
  // The old object is selected back before the pen is deleted, so a selected pen is never deleted.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

MB_Result MB_Hatch::serialize(MB_File_IO& io) const {
  // The records are written through entities made for the purpose, which
  // no undo records.
  MB_Undo_Pause pause;
  std::unique_ptr<MB_Hatch> built;
  const As_Void_List* lines = &lines_;
  // A const hatch cannot build into itself, so a copy builds the lines instead.
  if (lines_.is_empty()) {
    built = std::make_unique<MB_Hatch>(*this);
    built->build_draw();
    lines = &built->lines_;
  }
  MB_Result first = MB_SUCCESS;
  for (const As_Void_Node* n = lines->head(); n; n = n->next()) {
    const As_Pt_Sets* sets = static_cast<const As_Pt_Sets*>(n->entity());
    if (!sets) continue;
    const As_Pt* p = sets->points();
    // p steps past each run by its count, e.g. for counts {2, 3} the runs are p[0..1] and p[2..4].
    for (unsigned long k = 0; k < sets->ptset_count(); p += sets->vals()[k], ++k) {
      const int count = int(sets->vals()[k]);
      if (count < 1) continue;
      std::unique_ptr<MB_Geom> piece;
      int32_t colour = pen_color();
      if (count == 1) {
        // A dot: a line of no length.
        piece = std::make_unique<MB_Line>(p[0], p[0]);
      } else if (sets->is_filled() && count >= 3) {
        piece = std::make_unique<MB_Solid>(count);
        std::copy(p, p + count, static_cast<MB_Solid&>(*piece).points());
        colour = general().display_color();
      } else {
        auto chain = std::make_unique<MB_Lines>(count);
        chain->init(count, p);
        piece = std::move(chain);
      }
      // The hatch's attributes are copied first, then only the colour is replaced.
      piece->general() = general();
      piece->general().color(colour);
      piece->general().display_color(colour);
      const MB_Result r = piece->serialize(io);
      // The first nonzero result is kept and returned, while the later pieces are still written.
      if (!first) first = r;
    }
  }
  return first;
}

bool MB_Hatch::copy_to(MB_Object*& target) {
  // A new target gets its fields from copy_fields, as an existing hatch does.
  return mb_entity_copy_to(*this, target, [this](MB_Hatch& t) { t.copy_fields(*this); });
}
