// IMAGE entities and their picture files.
#include "exchange/cadbridge/dxf_image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "api/api_image.h"
#include "database/entities/mb_image.h"
#include "database/entities/mb_lines.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_guard.h"
#include "qm_file.h"
#include "ximage.h"

namespace {

bool is_file(const std::string& path, size_t& bytes) {
  struct stat st;
  if (!qm_is_regular_file(path.c_str()) || stat(qm_map_path(path.c_str()).c_str(), &st) != 0) return false;
  bytes = size_t(st.st_size);
  return true;
}

// The path with every link and "." or ".." resolved, or empty when it names
// nothing.
std::string real_path(const std::string& path) {
  char* real = realpath(qm_map_path(path.c_str()).c_str(), nullptr);
  if (!real) return std::string();
  std::string result(real);
  free(real);
  return result;
}

// True when `path` is `folder` or lies below it (both resolved).
bool within(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::string Dxf_Images::locate(const std::string& written, std::string& why) const {
  std::string name = written;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty()) {
    why = "names no picture file";
    return std::string();
  }
  if (name.find("://") != std::string::npos || name.compare(0, 2, "//") == 0) {
    why = "names a picture on the network (" + written + "), which is not read";
    return std::string();
  }
  // Every candidate is resolved through its links and must land inside the
  // DXF file's own folder: a drawing from elsewhere may not make us read
  // (and later embed) a file it has no business naming.
  const std::string home = real_path(folder_.empty() ? std::string(".") : folder_);
  if (home.empty()) {
    why = "names " + written + ", but the drawing's folder cannot be resolved";
    return std::string();
  }
  std::vector<std::string> tries;
  const bool drive = name.size() > 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  if (name[0] == '/')
    tries.push_back(name);
  else if (!drive)
    tries.push_back(folder_ + name);
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) tries.push_back(folder_ + name.substr(slash + 1));
  std::string outside;
  for (const std::string& path : tries) {
    struct stat st;
    if (stat(qm_map_path(path.c_str()).c_str(), &st) != 0) continue;
    const std::string real = real_path(path);
    if (real.empty()) continue;
    if (!within(real, home)) {
      if (outside.empty()) outside = real;
      continue;
    }
    size_t bytes = 0;
    if (!is_file(real, bytes)) {
      why = "names " + path + ", which is not a regular file";
      return std::string();
    }
    if (bytes > kMaxPictureBytes) {
      why = "names " + path + ", larger than " + std::to_string(kMaxPictureBytes >> 20) + " MiB";
      return std::string();
    }
    return real;
  }
  if (!outside.empty())
    why = "names " + written + ", which is " + outside + ", outside the drawing's folder " + home + ", and is not read";
  else
    why = "names the picture " + written + ", which is missing";
  return std::string();
}

std::shared_ptr<CxImage> Dxf_Images::decode(const std::string& path, std::string& why) {
  auto found = decoded_.find(path);
  if (found == decoded_.end()) {
    Decoded d;
    const int code = api_mb_image_format_code(path.c_str());
    std::shared_ptr<CxImage> raster(code > 0 ? new CxImage(path.c_str(), static_cast<DWORD>(code)) : nullptr);
    if (!raster || !raster->IsValid()) {
      d.why = "names " + path + ", which does not decode as a picture";
    } else {
      const size_t bytes = raster->Raster().rgb.size() + raster->Raster().alpha.size();
      if (bytes > budget_ - decoded_bytes_) {
        d.why = "names " + path + ", which is left out: decoded, it would take the drawing's pictures past " +
                std::to_string(budget_ >> 20) + " MiB";
      } else {
        decoded_bytes_ += bytes;
        d.raster = std::move(raster);
      }
    }
    found = decoded_.emplace(path, std::move(d)).first;
  }
  why = found->second.why;
  return found->second.raster;
}

MB_Drawable* Dxf_Images::make(const DL_ImageData& d, const std::map<std::string, std::string>& files,
                              std::vector<std::string>& problems) {
  const As_Vec u(d.ux * d.width, d.uy * d.width, 0.0), v(d.vx * d.height, d.vy * d.height, 0.0);
  const double width = u.len(), height = v.len();
  if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height)) return nullptr;
  const As_Pt corner(d.ipx, d.ipy, d.ipz);
  auto it = files.find(dxf_upper(d.ref));
  std::string why = "has no picture definition";
  const std::string path = it == files.end() ? std::string() : locate(it->second, why);
  if (!path.empty()) {
    if (std::shared_ptr<CxImage> raster = decode(path, why)) {
      MB_Image* image = new MB_Image(std::move(raster));
      image->center(corner + (u + v) * 0.5);
      image->width(width);
      image->height(height);
      image->angle(std::atan2(u.y(), u.x()));
      return image;
    }
  }
  problems.push_back("an IMAGE " + why + "; its frame is drawn");
  MB_Lines* frame = new MB_Lines(5);
  const As_Pt corners[5] = {corner, corner + u, corner + u + v, corner + v, corner};
  std::copy(corners, corners + 5, frame->points());
  return frame;
}

namespace {

// The clip vertices (groups 14, 24) as written, in pixels from the
// picture's top left corner.
std::vector<std::pair<double, double>> clip_pairs(const Dxf_Record& r) {
  const std::vector<std::string> xs = r.texts(14), ys = r.texts(24);
  std::vector<std::pair<double, double>> v;
  for (size_t k = 0; k < xs.size() && k < ys.size(); ++k) v.emplace_back(dxf_real(xs[k]), dxf_real(ys[k]));
  return v;
}

}  // namespace

std::vector<As_Pt> dxf_clip_boundary(const Dxf_Record& r) {
  const As_Vec u(r.real(11, 0.0), r.real(21, 0.0), 0.0), v(r.real(12, 0.0), r.real(22, 0.0), 0.0);
  const double columns = r.real(13, 0.0), rows = r.real(23, 0.0);
  if (!(columns > 0.0) || !(rows > 0.0) || !std::isfinite(columns + rows) || !(u.len() > 0.0) || !(v.len() > 0.0)) {
    return {};
  }
  // Pixel centres are whole numbers: the picture spans -0.5 to size - 0.5,
  // rows counted down from its top.
  const As_Pt corner(r.real(10, 0.0), r.real(20, 0.0), r.real(30, 0.0));
  auto at = [&](double px, double py) { return corner + u * (px + 0.5) + v * (rows - 0.5 - py); };
  std::vector<std::pair<double, double>> given = clip_pairs(r);
  if (given.size() < 2) given = {{-0.5, -0.5}, {columns - 0.5, rows - 0.5}};
  std::vector<As_Pt> out;
  if (given.size() == 2) {
    const auto& a = given[0];
    const auto& b = given[1];
    out = {at(a.first, a.second), at(b.first, a.second), at(b.first, b.second), at(a.first, b.second)};
  } else {
    for (const auto& p : given) out.push_back(at(p.first, p.second));
    if (out.size() > 3 && (out.front() - out.back()).len() < 1e-12) out.pop_back();
  }
  // A corner or axes out of range give no place to draw at.
  for (const As_Pt& p : out)
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return {};
  return out;
}

std::vector<As_Pt> dxf_image_frame(const Dxf_Record& r) {
  if (r.integer(280, 0) != 0) return dxf_clip_boundary(r);
  Dxf_Record whole{r.type, {}};
  for (const Dxf_Group& g : r.groups) {
    if (g.code != 14 && g.code != 24) whole.groups.push_back(g);
  }
  return dxf_clip_boundary(whole);
}

namespace {

// The clip mode of an IMAGE (group 290, R2010 on): the picture shows inside
// its clip boundary, or (an inverted clip) outside it.
constexpr int kClipOutside = 0;
constexpr int kClipInside = 1;

// The vertices of a clip boundary in pixels from the picture's top left
// corner (pixel centres whole), a rectangle's two corners made four.
std::vector<std::pair<double, double>> clip_vertices(const Dxf_Record& r) {
  std::vector<std::pair<double, double>> v = clip_pairs(r);
  if (v.size() == 2) {
    const auto a = v[0], b = v[1];
    v = {a, {b.first, a.second}, b, {a.first, b.second}};
  }
  return v;
}

// Every pixel of the raster whose centre lies outside the polygon (even-odd,
// in the raster's pixels) made transparent, a row at a time; with `inverted`
// (an inside clip) those inside it instead.
void clear_outside(CxImage& raster, const std::vector<std::pair<double, double>>& polygon, bool inverted) {
  const long w = long(raster.GetWidth()), h = long(raster.GetHeight());
  std::vector<double> crossings;
  for (long y = 0; y < h; ++y) {
    const double yc = double(y);
    crossings.clear();
    for (size_t k = 0; k < polygon.size(); ++k) {
      const auto& a = polygon[k];
      const auto& b = polygon[(k + 1) % polygon.size()];
      if ((a.second <= yc) == (b.second <= yc)) continue;  // half-open: no double count at a vertex
      crossings.push_back(a.first + (yc - a.second) * (b.first - a.first) / (b.second - a.second));
    }
    std::sort(crossings.begin(), crossings.end());
    size_t next = 0;
    bool inside = false;
    for (long x = 0; x < w; ++x) {
      while (next < crossings.size() && crossings[next] <= double(x)) {
        inside = !inside;
        ++next;
      }
      if (inside == inverted) raster.AlphaSet(x, y, 0);
    }
  }
}

// True when a turn of the raster places the picture: its height vector is
// a quarter turn counter-clockwise from its width vector, and its pixels
// are squares or lie along the axes. Skewed, mirrored and turned oblong
// pixels need the picture drawn anew (on_axes).
bool turns_alone(const As_Vec& u, const As_Vec& v) {
  const double lu = u.len(), lv = v.len(), tol = 1e-9 * lu * lv;
  const double dot = u.x() * v.x() + u.y() * v.y(), cross = u.x() * v.y() - u.y() * v.x();
  if (!(std::fabs(dot) <= tol) || !(cross > 0.0)) return false;
  return std::fabs(lu - lv) <= 1e-9 * std::max(lu, lv) || std::fabs(u.x()) <= 1e-9 * lu ||
         std::fabs(u.y()) <= 1e-9 * lu;
}

// Where a picture of `columns` by `rows` pixels lands when its pixels run
// along u and v: the bounding box of its parallelogram, from the insertion
// corner, and the raster that covers that box at the picture's finer pixel
// size.
struct On_Axes {
  double low_x = 0.0, low_y = 0.0, high_x = 0.0, high_y = 0.0;
  uint64_t width = 0, height = 0;  // pixels; 0 when it cannot be drawn

  On_Axes(const As_Vec& u, const As_Vec& v, double columns, double rows, double raster_w, double raster_h) {
    const As_Vec across = u * columns, up = v * rows;
    for (const As_Vec& p : {across, up, across + up}) {
      low_x = std::min(low_x, p.x()), high_x = std::max(high_x, p.x());
      low_y = std::min(low_y, p.y()), high_y = std::max(high_y, p.y());
    }
    const double pixel = std::min(across.len() / raster_w, up.len() / raster_h);
    // A span of whole pixels but for rounding takes no extra pixel.
    const auto pixels = [pixel](double span) { return std::ceil(span / pixel * (1.0 - 1e-9)); };
    const double w = pixels(high_x - low_x), h = pixels(high_y - low_y);
    // Pixel vectors along one line span no area: nothing to draw.
    const double area = across.x() * up.y() - across.y() * up.x();
    if (!(pixel > 0.0) || !(std::fabs(area) > 0.0) || !std::isfinite(area) || !std::isfinite(w * h) ||
        w * h > double(QmRaster::kMaxPixels))
      return;
    width = std::max<uint64_t>(1, uint64_t(w));
    height = std::max<uint64_t>(1, uint64_t(h));
  }
};

// The picture drawn into `box`: each pixel takes the picture's pixel under
// its centre, pixels off the parallelogram are transparent.
std::unique_ptr<CxImage> on_axes(const CxImage& picture, const As_Vec& u, const As_Vec& v, double columns, double rows,
                                 const On_Axes& box) {
  std::unique_ptr<CxImage> out(new CxImage);
  if (!out->Create(DWORD(box.width), DWORD(box.height))) return nullptr;
  const As_Vec across = u * columns, up = v * rows;
  const double det = across.x() * up.y() - across.y() * up.x();
  const long pw = long(picture.GetWidth()), ph = long(picture.GetHeight());
  const double step_x = (box.high_x - box.low_x) / double(box.width);
  const double step_y = (box.high_y - box.low_y) / double(box.height);
  for (long row = 0; row < long(box.height); ++row) {
    const double y = box.high_y - (double(row) + 0.5) * step_y;
    for (long col = 0; col < long(box.width); ++col) {
      const double x = box.low_x + (double(col) + 0.5) * step_x;
      // (a, b): the share of the width and of the height from the corner.
      const double a = (x * up.y() - y * up.x()) / det, b = (across.x() * y - across.y() * x) / det;
      const double fx = a * double(pw), fy = (1.0 - b) * double(ph);
      // Off the picture, or no number at all (a parallelogram of no area).
      if (!(fx >= 0.0 && fx < double(pw) && fy >= 0.0 && fy < double(ph))) {
        out->SetPixelColor(col, row, RGB(255, 255, 255));
        out->AlphaSet(col, row, 0);
        continue;
      }
      const long px = long(fx), py = long(fy);
      out->SetPixelColor(col, row, picture.GetPixelColor(px, py));
      out->AlphaSet(col, row, picture.AlphaGet(px, py));
    }
  }
  return out;
}

}  // namespace

void Dxf_Images::turn_and_clip(MB_Image& image, const Dxf_Record& r, std::vector<std::string>& problems) {
  const CxImage* shared = image.raster();
  if (!shared || !shared->IsValid()) return;
  const double columns = r.real(13, 0.0), rows = r.real(23, 0.0);
  const std::vector<std::pair<double, double>> clip = clip_vertices(r);
  const bool clipped =
      r.integer(280, 0) != 0 && clip.size() >= 3 && columns > 0.0 && rows > 0.0 && std::isfinite(columns + rows);
  const As_Vec u(r.real(11, 0.0), r.real(21, 0.0), 0.0), v(r.real(12, 0.0), r.real(22, 0.0), 0.0);
  const double turn = std::atan2(u.y(), u.x());
  const bool turned_at_all = std::isfinite(turn) && std::fabs(turn) >= 1e-9;
  const double pw = double(shared->GetWidth()), ph = double(shared->GetHeight());
  // Skewed, mirrored or turned oblong pixels: the picture is drawn anew
  // into the bounding box of its parallelogram.
  const bool reshaped = !turns_alone(u, v) && columns > 0.0 && rows > 0.0 && std::isfinite(columns + rows);
  const On_Axes box(u, v, columns, rows, pw, ph);
  if (!clipped && !turned_at_all && !reshaped) return;
  // The image's own copy of the shared picture (with an alpha channel), and
  // the turned picture beside it while it is made: both within the budget
  // of the drawing's pictures, the copy given back once the turned one
  // replaces it.
  const double copy = pw * ph * double(kDecodedBytesPerPixel);
  const double c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
  double turned_bytes = 0.0;
  if (reshaped) {
    turned_bytes = double(box.width) * double(box.height) * double(kDecodedBytesPerPixel);
  } else if (turned_at_all) {
    turned_bytes = (pw * c + ph * s + 2.0) * (pw * s + ph * c + 2.0) * double(kDecodedBytesPerPixel);
  }
  if (copy + turned_bytes > double(budget_ - decoded_bytes_) || (reshaped && box.width == 0)) {
    problems.push_back("an IMAGE of " + std::to_string(shared->GetWidth()) + " x " +
                       std::to_string(shared->GetHeight()) +
                       " pixels is drawn neither clipped nor turned: its own copy would take the drawing's "
                       "pictures past " +
                       std::to_string(budget_ >> 20) + " MiB");
    return;
  }
  decoded_bytes_ += size_t(copy);
  CxImage* raster = image.image();
  if (clipped) {
    // From the record's pixels to the raster's, should the file be of
    // another size than the record says.
    const double sx = double(raster->GetWidth()) / columns, sy = double(raster->GetHeight()) / rows;
    std::vector<std::pair<double, double>> scaled;
    for (const auto& p : clip) scaled.emplace_back((p.first + 0.5) * sx - 0.5, (p.second + 0.5) * sy - 0.5);
    clear_outside(*raster, scaled, r.integer(290, kClipOutside) == kClipInside);
  }
  std::unique_ptr<CxImage> turned;
  if (reshaped) {
    turned = on_axes(*raster, u, v, columns, rows, box);
  } else if (turned_at_all) {
    // The corners the turn uncovers stay transparent.
    if (!raster->AlphaIsValid()) raster->AlphaSet(0, 0, raster->AlphaGet(0, 0));
    turned.reset(new CxImage);
    if (!raster->Rotate(float(turn / kDxfDegree), turned.get())) turned.reset();
  }
  if (!turned || !turned->IsValid()) return;
  decoded_bytes_ += turned->Raster().rgb.size() + turned->Raster().alpha.size();
  decoded_bytes_ -= size_t(copy);
  image.image(turned.release());
  if (reshaped) {
    const As_Pt corner(r.real(10, 0.0), r.real(20, 0.0), r.real(30, 0.0));
    image.center(corner + As_Vec((box.low_x + box.high_x) * 0.5, (box.low_y + box.high_y) * 0.5, 0.0));
    image.width(box.high_x - box.low_x);
    image.height(box.high_y - box.low_y);
  } else {
    const double w = image.width(), h = image.height();
    image.width(w * c + h * s);
    image.height(w * s + h * c);
  }
  image.angle(0.0);
}

MB_Image* Dxf_Images::placed_through(MB_Image& image, const As_Vec& x_axis, const As_Vec& y_axis,
                                     std::vector<std::string>& problems) {
  const std::shared_ptr<CxImage> shared = image.shared_raster();
  MB_Image* made = new MB_Image(shared);
  MB_Object* target = made;
  image.MB_Drawable::copy_to(target);
  made->flag(image.flag());
  made->center(image.center());
  made->angle(image.angle());
  made->alpha(image.alpha());
  made->width(image.width());
  made->height(image.height());
  const As_Vec across = As_Vec(x_axis.x(), x_axis.y(), 0.0) * image.width();
  const As_Vec up = As_Vec(y_axis.x(), y_axis.y(), 0.0) * image.height();
  const double tol = 1e-9 * std::max(across.len(), up.len());
  if (std::fabs(across.y()) <= tol && std::fabs(up.x()) <= tol && across.x() > 0.0 && up.y() > 0.0) {
    // Along the axes: stretched alone.
    made->width(across.x());
    made->height(up.y());
    return made;
  }
  if (!shared || !shared->IsValid()) return made;
  const On_Axes box(across, up, 1.0, 1.0, double(shared->GetWidth()), double(shared->GetHeight()));
  const double bytes = double(box.width) * double(box.height) * double(kDecodedBytesPerPixel);
  std::unique_ptr<CxImage> redrawn;
  if (box.width > 0 && bytes <= double(budget_ - decoded_bytes_)) redrawn = on_axes(*shared, across, up, 1.0, 1.0, box);
  if (!redrawn || !redrawn->IsValid()) {
    if (!placed_past_budget_) {
      problems.push_back("an IMAGE of " + std::to_string(shared->GetWidth()) + " x " +
                         std::to_string(shared->GetHeight()) +
                         " pixels in a block is drawn upright and unstretched where an insert turns, mirrors or "
                         "skews it: drawn anew it would take the drawing's pictures past " +
                         std::to_string(budget_ >> 20) + " MiB");
      placed_past_budget_ = true;
    }
    return made;
  }
  decoded_bytes_ += redrawn->Raster().rgb.size() + redrawn->Raster().alpha.size();
  made->image(redrawn.release());
  made->width(box.high_x - box.low_x);
  made->height(box.high_y - box.low_y);
  return made;
}
