// The records the loader builds itself, walked in file order.
#include "exchange/cadbridge/dxf_annotations.h"

#include <algorithm>

#include "database/entities/mb_block.h"
#include "database/entities/mb_image.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_solid.h"
#include "database/mb_drawing.h"
#include "database/mb_names.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_image.h"
#include "exchange/cadbridge/dxf_mtext.h"
#include "exchange/cadbridge/dxf_shape.h"

Dxf_Annotations::Dxf_Annotations(MB_Drawing& drawing, Dxf_Builder& builder)
    : drawing_(drawing), target_(drawing, builder, header_) {}

namespace {

// The bit of the wipeout settings' flags (group 70) that shows the frames,
// and the raster settings' frame setting (group 70) that hides them.
constexpr int kShowWipeoutFrames = 1;
constexpr int kImageFramesOff = 0;

// The records that belong to the entity before them, that the pass takes
// (the builder's own kinds are counted as records), or that end the file
// (where a cut file leaves its last section open).
bool dxf_part_of_another(const std::string& type) {
  static const char* const kParts[] = {"VERTEX", "SEQEND", "ATTRIB", "ATTDEF", "WIPEOUT", "EOF"};
  return std::any_of(std::begin(kParts), std::end(kParts), [&](const char* k) { return type == k; });
}

}  // namespace

bool dxf_add_wipeout(const Dxf_Record& r, Dxf_Target& target, std::vector<As_Pt>& frame) {
  const std::vector<As_Pt> boundary = dxf_clip_boundary(r);
  if (boundary.size() < 3) {
    target.skip("WIPEOUT without a boundary");
    return false;
  }
  MB_Solid* mask = new MB_Solid(int(boundary.size()));
  std::copy(boundary.begin(), boundary.end(), mask->points());
  mask->mask(true);
  target.place(mask, r);
  frame = boundary;
  frame.push_back(boundary.front());
  return true;
}

void dxf_draw_after(Dxf_Target& target, MB_Drawable* under) {
  MB_Object_List& list = target.block() ? target.block()->object_list() : target.drawing().object_list();
  MB_Object* last = list.tail();
  if (!last || last == under) return;
  if (under && list.contains(under)) {
    list.add_before(last, under->next());
  } else if (!under) {
    list.add_before(last, list.head());
  }
}

void Dxf_Annotations::read(const std::string& guarded_text) {
  text_ = &guarded_text;
  // Objects carry their handles only for a file that orders them.
  ordered_ = guarded_text.find("\nSORTENTSTABLE\n") != std::string::npos;
  dxf_each_record(guarded_text, [this](const Dxf_Record& r) { record(r); });
  for (MB_Object_List* list : sorted_lists_) sort_by_table(*list);
  MB_Block* const open = target_.block();
  for (const Frame& f : frames_) {
    if (!(f.image ? show_image_frames_ : show_wipeout_frames_)) continue;
    target_.block(f.block);
    MB_Lines* lines = new MB_Lines(int(f.points.size()));
    std::copy(f.points.begin(), f.points.end(), lines->points());
    target_.place(lines, f.record);
  }
  target_.block(open);
}

const Dxf_Mline_Styles& Dxf_Annotations::mline_styles() {
  if (!mline_styles_) {
    mline_styles_ = std::make_unique<Dxf_Mline_Styles>();
    if (text_) {
      dxf_each_record(*text_, [this](const Dxf_Record& r) {
        if (r.type == "MLINESTYLE") mline_styles_->add(r);
      });
    }
  }
  return *mline_styles_;
}

void Dxf_Annotations::record(const Dxf_Record& r) {
  const std::string& type = r.type;
  if (type == "SECTION" || type == "BLOCK" || type == "ENDBLK") {
    under_ = nullptr;
  }
  if (type == "SECTION") {
    section_ = r.text(2);
    if (section_ == "HEADER") header_.read(r);
    return;
  }
  if (type == "ENDSEC") {
    section_.clear();
    return;
  }
  if (section_ == "OBJECTS" && type == "WIPEOUTVARIABLES") {
    show_wipeout_frames_ = (r.integer(70, 0) & kShowWipeoutFrames) != 0;
    return;
  }
  if (section_ == "OBJECTS" && type == "SORTENTSTABLE") {
    read_sort_table(r);
    return;
  }
  if (section_ == "OBJECTS" && type == "RASTERVARIABLES") {
    show_image_frames_ = r.integer(70, 1) != kImageFramesOff;
    return;
  }
  if (section_ == "TABLES") {
    if (type == "STYLE") dxf_add_style(r, target_);
    if (type == "DIMSTYLE") header_.add_dim_style(r);
    if (type == "LAYER") header_.layer_names.push_back(r.text(2));
    if (type == "BLOCK_RECORD" && r.has(5)) header_.block_names[dxf_upper(r.text(5))] = r.text(2);
    return;
  }
  if (type == "BLOCK") {
    // The builder keeps the first definition of a name; so do we.
    MB_Block* block = drawing_.find_block(r.text(2).c_str());
    discarding_ = !block || !defined_.insert(block).second;
    target_.block(block);
    return;
  }
  if (type == "ENDBLK") {
    target_.block(nullptr);
    discarding_ = false;
    return;
  }
  if (section_ != "ENTITIES" && section_ != "BLOCKS") return;
  // Counted in a block left out too, as the geometry pass counts it.
  const uint64_t record = records_.next(type);
  if (discarding_) return;
  // The objects of the model space and of blocks carry their record's
  // handle, which a draw order table may sort them by.
  const uint64_t handle = ordered_ ? dxf_handle_value(r.text(5)) : 0;
  MB_Object_List& list = target_.block() ? target_.block()->object_list() : drawing_.object_list();
  MB_Object* const tail = list.tail();
  void (*add)(const Dxf_Record&, Dxf_Target&) = nullptr;
  if (type == "TEXT" || type == "ATTRIB") {
    add = dxf_add_text;
  } else if (type == "ATTDEF") {
    // A definition inside a block is the template of its inserts' attributes,
    // which draw in its place; a constant one has none and draws itself.
    if (!target_.block() || (r.integer(70, 0) & kDxfAttributeConstant)) add = dxf_add_text;
  } else if (type == "MTEXT") {
    add = dxf_add_mtext;
  } else if (type == "DIMENSION" || type == "ARC_DIMENSION" || type == "LARGE_RADIAL_DIMENSION") {
    // Arc-length and jogged radius dimensions carry their picture in a
    // block as every other dimension does.
    add = dxf_add_dimension;
  } else if (type == "ACAD_TABLE") {
    add = dxf_add_table;
  } else if (type == "LEADER") {
    add = dxf_add_leader;
  } else if (type == "MESH") {
    add = dxf_add_mesh;
  } else if (type == "MULTILEADER" || type == "MLEADER") {
    add = dxf_add_mleader;
  } else if (type == "MPOLYGON") {
    add = dxf_add_mpolygon;
  } else if (type == "HELIX") {
    add = dxf_add_helix;
  } else if (type == "SHAPE") {
    add = dxf_add_shape;
  } else if (type == "TOLERANCE") {
    add = dxf_add_tolerance;
  }
  if (type == "WIPEOUT" && !(!target_.block() && r.integer(67, 0) == 1)) {
    std::vector<As_Pt> frame;
    if (dxf_add_wipeout(r, target_, frame)) {
      if (handle) mark_after(list, tail, handle);
      dxf_draw_after(target_, under_);
      ++converted_[type];
      frames_.push_back(Frame{r, target_.block(), std::move(frame), false});
    }
    return;
  }
  MB_Drawable* placed = record ? target_.builder().placed_for(record) : nullptr;
  if (type == "IMAGE" && placed && placed->object_id() == MB_Object::ID_LINES) {
    // A picture not found shows its frame, along its clip boundary where
    // the clip is on, as the picture would show.
    std::vector<As_Pt> frame = dxf_image_frame(r);
    if (frame.size() >= 3) {
      frame.push_back(frame.front());
      static_cast<MB_Lines*>(placed)->init(int(frame.size()), frame.data());
    }
  }
  if (type == "IMAGE" && placed && placed->object_id() == MB_Object::ID_IMAGE) {
    target_.builder().turn_and_clip(*static_cast<MB_Image*>(placed), r);
    std::vector<As_Pt> frame = dxf_image_frame(r);
    if (frame.size() >= 3) {
      frame.push_back(frame.front());
      frames_.push_back(Frame{r, target_.block(), std::move(frame), true});
    }
  }
  if (type == "INSERT") {
    target_.attributes_of(placed, r.text(8, "0"), record ? target_.builder().cells_for(record) : nullptr);
  } else if (type != "ATTRIB") {
    target_.attributes_of(nullptr, std::string());
  }
  if (placed) under_ = placed;
  if (handle && record) handle_of_record_[record] = handle;
  if (type == "MLINE") {
    mline_styles();
  } else if (!add && !record && !dxf_part_of_another(type) && !left_out_as_paper(r) &&
             dxf_add_proxy_graphics(r, target_)) {
    // A kind no pass draws, shown by the picture it carries.
    if (handle) mark_after(list, tail, handle);
    ++converted_[type];
    return;
  } else if (!add) {
    // A kind no pass draws is named in the log, not dropped unseen.
    if (!record && !dxf_part_of_another(type)) target_.skip(type);
    return;
  }
  if (left_out_as_paper(r)) {
    target_.skip("paper space entity");
    return;
  }
  const size_t before = target_.placed();
  if (type == "MLINE") {
    dxf_add_mline(r, target_, *mline_styles_);
  } else {
    add(r, target_);
  }
  if (handle) mark_after(list, tail, handle);
  if (target_.placed() > before) ++converted_[type];
}

// A SORTENTSTABLE: after its subclass marker the block record it orders
// (330), the model space's or a block's, then pairs of an entity's handle
// (331) and the sort handle (5) it is drawn by in place of its own.
void Dxf_Annotations::read_sort_table(const Dxf_Record& r) {
  const std::vector<Dxf_Group>& g = r.groups;
  size_t k = 0;
  while (k < g.size() && !(g[k].code == kDxfSubclassMarker && g[k].value == "AcDbSortentsTable")) ++k;
  while (k < g.size() && g[k].code != kDxfOwnerCode) ++k;
  if (k == g.size()) return;
  const std::string name = header_.block_name(std::string(g[k].value));
  MB_Block* block = mb_same_name(name.c_str(), "*Model_Space") ? nullptr : drawing_.find_block(name.c_str());
  if (!block && !mb_same_name(name.c_str(), "*Model_Space")) return;
  MB_Object_List* list = block ? &block->object_list() : &drawing_.object_list();
  if (std::find(sorted_lists_.begin(), sorted_lists_.end(), list) == sorted_lists_.end()) sorted_lists_.push_back(list);
  uint64_t entity = 0;
  for (++k; k < g.size(); ++k) {
    if (g[k].code == kDxfSortEntityCode) entity = dxf_handle_value(g[k].value);
    if (g[k].code == kDxfHandleCode && entity) {
      const uint64_t sort = dxf_handle_value(g[k].value);
      if (sort) sort_handles_[entity] = sort;
      entity = 0;
    }
  }
}

void Dxf_Annotations::mark_after(const MB_Object_List& list, const MB_Object* tail, uint64_t handle) {
  MB_Object* o = tail ? tail->next() : list.head();
  for (; o; o = o->next()) handle_of_[o] = handle;
}

// A list drawn in its sort order: each object by its record's sort
// handle, else by its record's own handle; one of no record stays with the
// object before it. Objects of equal rank keep their order.
void Dxf_Annotations::sort_by_table(MB_Object_List& list) {
  std::vector<std::pair<uint64_t, MB_Object*>> ranked;
  ranked.reserve(size_t(list.count()));
  uint64_t rank = 0;
  for (MB_Object* o = list.head(); o; o = o->next()) {
    // Placed by the geometry pass, the handle of its record; else the one
    // this pass gave it.
    uint64_t handle = 0;
    auto by_record = handle_of_record_.find(target_.builder().record_of(o));
    if (by_record != handle_of_record_.end()) {
      handle = by_record->second;
    } else if (auto it = handle_of_.find(o); it != handle_of_.end()) {
      handle = it->second;
    }
    if (handle) {
      auto sorted = sort_handles_.find(handle);
      rank = sorted != sort_handles_.end() ? sorted->second : handle;
    }
    ranked.emplace_back(rank, o);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [unused, o] : ranked) list.add_tail(o);
}
