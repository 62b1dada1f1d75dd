// Block contents resolved against their inserts, by copies of the blocks.
#include "exchange/cadbridge/dxf_inherit.h"

#include "database/entities/mb_block.h"
#include "database/entities/mb_insert.h"
#include "database/entities/mb_line.h"
#include "database/mb_drawing.h"
#include "database/mb_layer.h"
#include "exchange/cadbridge/dxf_linetype.h"

namespace {

// Nesting deeper than this draws the inner blocks as they are stored.
constexpr int kMaxDepth = 32;

// What a block's object is copied into: the kernel copies a ray or a
// construction line into a new plain line, which would draw as a segment of
// its direction vector's length, so those get a target of their own kind.
MB_Object* copy_target(const MB_Object* o) {
  switch (o->object_id()) {
    case MB_Object::ID_RAY: return new MB_Ray;
    case MB_Object::ID_XLINE: return new MB_Xline;
    default: return nullptr;
  }
}

}  // namespace

bool dxf_layer_hides(const MB_Layer& layer, const MB_Object& object) {
  return layer.freeze() || (!layer.visibility() && !mb_to_insert(&object));
}

void dxf_show_inserts_on_off_layers(MB_Drawing& drawing) {
  MB_Object_List& list = drawing.object_list();
  size_t made = 0;
  for (MB_Object* o = list.head(); o;) {
    MB_Object* const next = o->next();
    MB_Insert* insert = mb_to_insert(o);
    const MB_Layer* layer = insert ? insert->general().layer() : nullptr;
    if (layer && !layer->visibility() && !dxf_layer_hides(*layer, *insert)) {
      const MB_Block* inner = insert->block();
      const std::string name = std::string(inner && inner->name().ascii() ? inner->name().ascii() : "") +
                               "|shown|" + std::to_string(++made);
      MB_Block* holder = new MB_Block(As_Pt(), MB_String(name.c_str()), MB_String(""));
      drawing.block_list().add_tail(holder);
      MB_Insert* shown = new MB_Insert(As_Pt(), 0.0, 1.0, 1.0, 1.0);
      shown->block(holder);
      shown->build_transf();
      list.add_before(shown, insert);
      holder->object_list().add_tail(insert);
    }
    o = next;
  }
}

std::vector<std::string> dxf_self_inserting_blocks(MB_Drawing& drawing) {
  // Depth first over the inserts of each block, on a stack of its own (a
  // file may nest blocks deeper than a thread's stack goes): a block met
  // again while it is still open inserts itself.
  enum State : uint8_t { kOpen = 1, kDone = 2, kFound = 4 };
  std::unordered_map<const MB_Block*, uint8_t> state;
  std::vector<std::string> found;
  std::vector<std::pair<const MB_Block*, const MB_Object*>> stack;
  for (MB_Object* b = drawing.block_list().head(); b; b = b->next()) {
    const MB_Block* root = static_cast<const MB_Block*>(b);
    if (state[root]) continue;
    state[root] = kOpen;
    stack.emplace_back(root, root->object_list().head());
    while (!stack.empty()) {
      auto& [block, at] = stack.back();
      if (!at) {
        state[block] = uint8_t((state[block] & kFound) | kDone);
        stack.pop_back();
        continue;
      }
      const MB_Insert* insert = mb_to_insert(at);
      at = at->next();
      const MB_Block* inner = insert ? insert->block() : nullptr;
      if (!inner) continue;
      uint8_t& seen = state[inner];
      if ((seen & kOpen) && !(seen & kFound)) {
        seen |= kFound;
        found.push_back(inner->name().ascii() ? inner->name().ascii() : "");
      } else if (!seen) {
        seen = kOpen;
        stack.emplace_back(inner, inner->object_list().head());
      }
    }
  }
  return found;
}

MB_Block* dxf_block_copy(MB_Drawing& drawing, const MB_Block& block, const std::string& suffix) {
  const std::string name = std::string(block.name().ascii() ? block.name().ascii() : "") + suffix;
  MB_Block* copy = new MB_Block(block.base_pos(), MB_String(name.c_str()), MB_String(""));
  drawing.block_list().add_tail(copy);
  return copy;
}

MB_Object* dxf_object_copy(MB_Object& o) {
  MB_Object* made = copy_target(&o);
  if (!o.copy_to(made) || !made) {
    delete made;
    return nullptr;
  }
  if (made->is_drawable()) static_cast<MB_Drawable*>(made)->flag(static_cast<MB_Drawable&>(o).flag());
  return made;
}

uint8_t Dxf_Inherit::flags_of(const MB_Object* o) const {
  auto it = flags_.find(o);
  return it == flags_.end() ? 0 : it->second;
}

// A block takes from its insert when an object in it does, or an insert in
// it that passes what it is given on.
bool Dxf_Inherit::takes(MB_Block* block) {
  return dxf_block_holds(block, takes_, [this](MB_Object* o) {
    return (flags_of(o) & (kDxfOnLayerZero | kDxfColorByBlock | kDxfLineTypeByBlock)) != 0;
  });
}

bool dxf_block_holds(MB_Block* block, std::unordered_map<const MB_Block*, bool>& known,
                     const std::function<bool(MB_Object*)>& has) {
  if (!block) return false;
  auto it = known.find(block);
  if (it != known.end()) return it->second;
  known[block] = false;  // a block met again inside itself adds nothing
  bool any = false;
  for (MB_Object* o = block->object_list().head(); o && !any; o = o->next()) any = has(o);
  known[block] = any;
  return any;
}

Dxf_Inherit::Given Dxf_Inherit::given_by(const MB_Drawable& insert, const Given* outer) const {
  const uint8_t f = flags_of(&insert);
  const MB_General& g = insert.general();
  Given given{g.layer(), uint32_t(g.color()), g.line_type()};
  if (!outer) return given;
  if (f & kDxfOnLayerZero) given.layer = outer->layer;
  if (f & kDxfColorByBlock) given.color = outer->color;
  if ((f & kDxfColorByLayer) && given.layer) given.color = given.layer->color();
  if (f & kDxfLineTypeByBlock) given.line_type = outer->line_type;
  if ((f & kDxfLineTypeByLayer) && given.layer) given.line_type = given.layer->line_type();
  return given;
}

Dxf_Inherit::Look Dxf_Inherit::resolved(const MB_Drawable& o, const MB_Object* as_read, uint8_t f,
                                        const Given& given) const {
  const MB_General& g = o.general();
  Look look{g.layer(), g.color(), g.line_type(), o.flag()};
  if ((f & kDxfOnLayerZero) && given.layer) {
    look.layer = given.layer;
    look.flag = dxf_layer_hides(*given.layer, o) ? 0 : 1;
  }
  if (f & kDxfColorByBlock) look.color = int32_t(given.color);
  if ((f & kDxfColorByLayer) && look.layer) look.color = int32_t(look.layer->color());
  if (f & kDxfLineTypeByBlock) look.line_type = given.line_type;
  if ((f & kDxfLineTypeByLayer) && look.layer) look.line_type = look.layer->line_type();
  if (line_types_ && look.line_type != g.line_type()) look.line_type = line_types_->scaled(look.line_type, as_read);
  return look;
}

bool Dxf_Inherit::changes(const MB_Drawable& o, uint8_t f, const Given& given) const {
  if (!f) return false;
  const Look look = resolved(o, &o, f, given);
  const MB_General& g = o.general();
  return look.layer != g.layer() || look.color != g.color() || look.line_type != g.line_type() || look.flag != o.flag();
}

void Dxf_Inherit::apply(MB_Drawable& o, const MB_Object* as_read, uint8_t f, const Given& given) const {
  if (!f) return;
  const Look look = resolved(o, as_read, f, given);
  MB_General& g = o.general();
  if (look.layer != g.layer()) g.layer(look.layer);
  g.color(look.color);
  g.display_color(look.color);
  if (look.line_type != g.line_type()) g.line_type(look.line_type);
  o.flag(look.flag);
}

MB_Block* Dxf_Inherit::copy_for(MB_Block* block, const Given& given, int depth) {
  if (!takes(block) || depth > kMaxDepth) return block;
  const auto key = std::make_pair(static_cast<const MB_Block*>(block), given);
  auto it = copies_.find(key);
  if (it != copies_.end()) return it->second;
  size_t count = 0;
  for (MB_Object* o = block->object_list().head(); o; o = o->next()) ++count;
  if (copies_.size() >= kMaxCopies || objects_ + count > kMaxObjects) {
    if (problems_.empty()) {
      problems_.push_back("blocks taking their inserts' layer, colour or line type in more than " +
                          std::to_string(kMaxCopies) + " ways draw as stored beyond that");
    }
    return block;
  }
  // A block whose objects come out as they are needs no copy.
  copies_.emplace(key, block);
  bool differs = false;
  for (MB_Object* o = block->object_list().head(); o && !differs; o = o->next()) {
    if (!o->is_drawable()) continue;
    const MB_Drawable& d = *static_cast<MB_Drawable*>(o);
    const uint8_t f = flags_of(o);
    differs = changes(d, f, given);
    if (const MB_Insert* inner = mb_to_insert(o)) {
      differs = differs || copy_for(inner->block(), given_by(d, &given), depth + 1) != inner->block();
    }
  }
  if (!differs) return block;
  objects_ += count;
  MB_Block* copy = dxf_block_copy(drawing_, *block, "|" + std::to_string(copies_.size() + 1));
  copies_[key] = copy;
  for (MB_Object* o = block->object_list().head(); o; o = o->next()) {
    MB_Object* made = dxf_object_copy(*o);
    if (!made) continue;
    const uint8_t f = flags_of(o);
    if (made->is_drawable()) {
      MB_Drawable& d = *static_cast<MB_Drawable*>(made);
      apply(d, o, f, given);
      if (MB_Insert* inner = mb_to_insert(made)) {
        const Given passed = given_by(*static_cast<MB_Drawable*>(o), &given);
        inner->block(copy_for(inner->block(), passed, depth + 1));
      }
    }
    copy->object_list().add_tail(made);
  }
  return copy;
}

void Dxf_Inherit::run() {
  if (flags_.empty()) return;
  // Inserts inside blocks that pass nothing on give the same to every
  // insert of their block: bound once, in place.
  std::vector<MB_Block*> blocks;
  for (MB_Object* o = drawing_.block_list().head(); o; o = o->next()) {
    if (o->object_id() == MB_Object::ID_BLOCK) blocks.push_back(static_cast<MB_Block*>(o));
  }
  for (MB_Block* b : blocks) {
    for (MB_Object* o = b->object_list().head(); o; o = o->next()) {
      MB_Insert* insert = mb_to_insert(o);
      if (!insert || (flags_of(o) & (kDxfOnLayerZero | kDxfColorByBlock | kDxfLineTypeByBlock))) continue;
      insert->block(copy_for(insert->block(), given_by(*insert, nullptr), 1));
    }
  }
  for (MB_Object* o = drawing_.object_list().head(); o; o = o->next()) {
    if (MB_Insert* insert = mb_to_insert(o)) insert->block(copy_for(insert->block(), given_by(*insert, nullptr), 0));
  }
}
