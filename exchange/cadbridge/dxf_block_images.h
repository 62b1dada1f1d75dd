// Pictures of blocks shown as each insert places them. The kernel draws a
// picture upright, carrying only its centre through an insert's transform
// and sizing it by the transform's one scale factor; an insert that turns,
// mirrors or stretches its block would leave the block's pictures upright,
// unmirrored and evenly scaled while the rest of the block follows it. So
// each insert whose transform (through the inserts around it) does more
// than scale evenly and move is bound to a copy of its block whose pictures
// are placed for that transform (Dxf_Images::placed_through), and whose
// inserts are bound to copies for theirs in turn. Inserts that carry the
// axes alike share a copy; blocks without pictures stay shared.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

class As_Tran;
class Dxf_Images;
class MB_Block;
class MB_Drawing;

class Dxf_Block_Images {
 public:
  Dxf_Block_Images(MB_Drawing& drawing, Dxf_Images& images) : drawing_(drawing), images_(images) {}

  // Binds every insert of the drawing, and those inside the blocks it
  // reaches, to the block (or copy) that shows its pictures as it places
  // them.
  void run();
  // Why pictures are drawn as stored (copies or the pictures' budget
  // spent), a line for each reason at most.
  const std::vector<std::string>& problems() const { return problems_; }

  // Blocks and objects copied beyond these are left as they are.
  static constexpr size_t kMaxCopies = 1024;
  static constexpr size_t kMaxObjects = size_t(1) << 20;

 private:
  // Where a transform carries a block's X and Y axes, in the plane, as the
  // kernel draws through it (its matrix without its scaling), rounded so
  // that transforms alike but for rounding share a copy.
  struct Axes {
    double xx, xy, yx, yy;
    bool operator<(const Axes& o) const { return std::tie(xx, xy, yx, yy) < std::tie(o.xx, o.xy, o.yx, o.yy); }
  };
  static Axes axes_of(const As_Tran& placed);
  static bool level(const Axes& a);

  // True when the block holds a picture, itself or through its inserts.
  bool holds_pictures(MB_Block* block);
  // The block, or its copy, that shows its pictures placed by `placed`
  // (the block's transform to the drawing).
  MB_Block* copy_for(MB_Block* block, const As_Tran& placed, int depth);

  MB_Drawing& drawing_;
  Dxf_Images& images_;
  std::unordered_map<const MB_Block*, bool> holds_;
  std::map<std::pair<const MB_Block*, Axes>, MB_Block*> copies_;
  size_t objects_ = 0;
  bool cut_ = false;  // copies were left out, and said so
  std::vector<std::string> problems_;
};
