// Pictures of blocks placed by copies of the blocks, one per way inserts
// carry them.
#include "exchange/cadbridge/dxf_block_images.h"

#include <cmath>
#include <utility>

#include "database/entities/mb_block.h"
#include "database/entities/mb_image.h"
#include "database/entities/mb_insert.h"
#include "database/mb_drawing.h"
#include "exchange/cadbridge/dxf_image.h"
#include "exchange/cadbridge/dxf_inherit.h"
#include "geometry/as_tran.h"

namespace {

// Nesting deeper than this draws the inner blocks as they are stored.
constexpr int kMaxDepth = 32;
// Axes are told apart to this share of their length.
constexpr double kAxesGrain = 1e-9;

double rounded(double v) { return std::round(v / kAxesGrain) * kAxesGrain; }

}  // namespace

Dxf_Block_Images::Axes Dxf_Block_Images::axes_of(const As_Tran& placed) {
  const matrix m = placed.affine();
  const As_Vec x = times_row(As_Vec(1.0, 0.0, 0.0), m), y = times_row(As_Vec(0.0, 1.0, 0.0), m);
  return Axes{rounded(x.x()), rounded(x.y()), rounded(y.x()), rounded(y.y())};
}

bool Dxf_Block_Images::level(const Axes& a) { return a.xx == 1.0 && a.xy == 0.0 && a.yx == 0.0 && a.yy == 1.0; }

bool Dxf_Block_Images::holds_pictures(MB_Block* block) {
  return dxf_block_holds(block, holds_, [this](MB_Object* o) {
    const MB_Insert* inner = mb_to_insert(o);
    return o->object_id() == MB_Object::ID_IMAGE || (inner && holds_pictures(inner->block()));
  });
}

MB_Block* Dxf_Block_Images::copy_for(MB_Block* block, const As_Tran& placed, int depth) {
  if (!holds_pictures(block) || depth > kMaxDepth) return block;
  const Axes axes = axes_of(placed);
  const auto key = std::make_pair(static_cast<const MB_Block*>(block), axes);
  auto it = copies_.find(key);
  if (it != copies_.end()) return it->second;
  size_t count = 0;
  for (MB_Object* o = block->object_list().head(); o; o = o->next()) ++count;
  if (copies_.size() >= kMaxCopies || objects_ + count > kMaxObjects) {
    if (!cut_) {
      cut_ = true;
      problems_.push_back("blocks holding pictures placed in more than " + std::to_string(kMaxCopies) +
                          " ways show them as stored beyond that");
    }
    return block;
  }
  // A block whose pictures and inner inserts come out as they are needs no
  // copy.
  copies_.emplace(key, block);
  bool differs = false;
  for (MB_Object* o = block->object_list().head(); o && !differs; o = o->next()) {
    if (o->object_id() == MB_Object::ID_IMAGE) differs = !level(axes);
    if (const MB_Insert* inner = mb_to_insert(o)) {
      differs = copy_for(inner->block(), inner->placement() * placed, depth + 1) != inner->block();
    }
  }
  if (!differs) return block;
  objects_ += count;
  MB_Block* copy = dxf_block_copy(drawing_, *block, "|placed|" + std::to_string(copies_.size()));
  copies_[key] = copy;
  const matrix m = placed.affine();
  const As_Vec x_axis = times_row(As_Vec(1.0, 0.0, 0.0), m), y_axis = times_row(As_Vec(0.0, 1.0, 0.0), m);
  for (MB_Object* o = block->object_list().head(); o; o = o->next()) {
    MB_Object* made = o->object_id() == MB_Object::ID_IMAGE
                          ? images_.placed_through(*static_cast<MB_Image*>(o), x_axis, y_axis, problems_)
                          : dxf_object_copy(*o);
    if (!made) continue;
    if (MB_Insert* inner = mb_to_insert(made)) {
      inner->block(copy_for(inner->block(), mb_to_insert(o)->placement() * placed, depth + 1));
    }
    copy->object_list().add_tail(made);
  }
  return copy;
}

void Dxf_Block_Images::run() {
  for (MB_Object* o = drawing_.object_list().head(); o; o = o->next()) {
    if (MB_Insert* insert = mb_to_insert(o)) insert->block(copy_for(insert->block(), insert->placement(), 0));
  }
}
