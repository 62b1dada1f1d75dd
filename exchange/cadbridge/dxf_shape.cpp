// SHAPE records: one shape of a shape file, drawn as the strokes the
// kernel's shape-font reader makes of it. A shape file is looked for beside
// the drawing, then in the fonts folder, by its file name alone (a folder
// the file gives is another machine's).
#include "exchange/cadbridge/dxf_shape.h"

#include <algorithm>
#include <cmath>

#include "database/entities/mb_lines.h"
#include "database/fonts/mb_shp_library.h"
#include "database/fonts/mb_shx_library.h"
#include "database/mb_names.h"
#include "database/mb_resource.h"
#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_ocs.h"
#include "qm_file.h"

namespace {

// What get_fname_by_pathstr may write.
constexpr size_t kFileNameBytes = 260;
// Shape files a drawing may name; the table's further ones are left out.
constexpr size_t kMaxShapeFiles = 64;
// A slant past this (degrees either way) is taken as this.
constexpr double kMaxOblique = 85.0;

bool readable(const std::string& path) { return qm_is_regular_file(qm_map_path(path.c_str()).c_str()); }

std::string lower_case(std::string s) {
  for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

// The library of a shape file at `path`, or null when it holds no shapes
// the kernel reads.
std::unique_ptr<MB_Font_Library> read_shape_file(const std::string& path) {
  if (is_file_ext(path.c_str(), "shp")) {
    auto shp = std::make_unique<MB_Shp_Library>();
    if (!shp->load_file(path.c_str()) || shp->glyphs().empty()) return nullptr;
    return shp;
  }
  auto shx = std::make_unique<MB_Shx_Library>(path.c_str());
  if (shx->kind() == MB_Shx_Library::kUnknown) return nullptr;
  return shx;
}

}  // namespace

Dxf_Shape_Files::Dxf_Shape_Files(std::string folder) : folder_(std::move(folder)) {}

Dxf_Shape_Files::~Dxf_Shape_Files() = default;

void Dxf_Shape_Files::add(const std::string& file) {
  if (file.empty() || files_.size() >= kMaxShapeFiles) return;
  for (const File& f : files_) {
    if (mb_same_name(f.name.c_str(), file.c_str())) return;
  }
  files_.push_back(File{file, nullptr, false});
}

MB_Font_Library* Dxf_Shape_Files::font(File& f) {
  if (f.tried) return f.font.get();
  f.tried = true;
  char base[kFileNameBytes] = {};
  if (!get_fname_by_pathstr(f.name.c_str(), base) || !*base) return nullptr;
  // A name with a folder is read as that path: the current folder's is
  // spelled out so that it is not taken for the fonts folder.
  const std::string beside = folder_.empty() ? std::string("./") : folder_;
  for (const std::string& path : {beside + base, beside + lower_case(base), g_system_resource.font_path(base)}) {
    if (!readable(path)) continue;
    f.there = true;
    f.font = read_shape_file(path);
    if (f.font) break;
  }
  return f.font.get();
}

Dxf_Shape_Files::Found Dxf_Shape_Files::find(const std::string& name) {
  Found found;
  for (File& f : files_) {
    MB_Font_Library* lib = font(f);
    if (!lib) {
      if (found.missing.empty()) {
        found.missing = f.name;
        found.why = f.there ? "not a shape file" : "not found";
      }
      continue;
    }
    const uint32_t code = lib->shape_code(name);
    if (code) {
      found.font = lib;
      found.code = code;
      found.missing.clear();
      found.why.clear();
      return found;
    }
  }
  return found;
}

Dxf_Shape_Files& Dxf_Target::shape_files() {
  if (!shape_files_) shape_files_ = std::make_shared<Dxf_Shape_Files>(builder_.drawing_folder());
  return *shape_files_;
}

void dxf_add_shape(const Dxf_Record& r, Dxf_Target& target) {
  Dxf_Shape_Files& files = target.shape_files();
  if (files.empty()) {
    target.skip("SHAPE without a shape file in the style table");
    return;
  }
  const Dxf_Shape_Files::Found found = files.find(r.text(2));
  if (!found.font) {
    target.skip(found.missing.empty() ? std::string("SHAPE not in the drawing's shape files")
                                      : "SHAPE of " + found.missing + ", " + found.why);
    return;
  }
  const double size = std::fabs(r.real(40, 1.0));
  const double width = r.real(41, 1.0) != 0.0 ? r.real(41, 1.0) : 1.0;
  std::vector<unsigned long> counts;
  std::vector<As_Pt> points;
  As_Pt pen(0.0, 0.0, 0.0);
  if (!(size > 0.0)) {
    target.skip("SHAPE of size 0");
    return;
  }
  if (!found.font->char_2_ptsets(found.code, counts, points, pen, size, width, false, 0) || counts.empty()) {
    target.skip("SHAPE without strokes");
    return;
  }
  const double slant = std::tan(std::clamp(r.real(51, 0.0), -kMaxOblique, kMaxOblique) * kDxfDegree);
  const double angle = r.real(50, 0.0) * kDxfDegree, c = std::cos(angle), s = std::sin(angle);
  const As_Pt at(r.real(10, 0.0), r.real(20, 0.0), r.real(30, 0.0));
  const Dxf_Ocs ocs = Dxf_Ocs::of(r);
  const Dxf_Record placed_from = Dxf_Target::placing(r);
  size_t next = 0;
  for (unsigned long count : counts) {
    MB_Lines* stroke = new MB_Lines(int(count));
    for (unsigned long k = 0; k < count; ++k, ++next) {
      const double x = points[next].x() + points[next].y() * slant, y = points[next].y();
      stroke->points()[k] = As_Pt(at.x() + x * c - y * s, at.y() + x * s + y * c, at.z());
    }
    target.place(ocs.place(stroke), placed_from);
  }
}
