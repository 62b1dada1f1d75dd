// The proxy graphics of custom entities: the picture a program writes beside
// an entity whose class a reader may lack (ACAD_PROXY_ENTITY, the objects of
// vertical applications), drawn in place of the entity as a reader without
// the class shows it. The picture is binary, written as hex in groups 310
// after its byte count (group 92, or 160 in newer files): in the AcDbEntity
// subclass of an ordinary record, in the AcDbProxyEntity subclass of a proxy
// entity (whose second run of 310 groups, after group 93, is the entity's
// own data and no picture). The bytes are a header (total size, command
// count) and commands, each opening with its size and type, all numbers
// little-endian. The geometry commands are drawn with the traits set before
// them (colour, true colour, layer, fill) and the model transforms pushed;
// what cannot be drawn is counted in the log. Every size and count of the
// file is checked against the bytes it claims: nothing is read past a
// command, and a record makes at most kDxfMaxProxyEntities entities.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/entities/mb_circle.h"
#include "database/entities/mb_line.h"
#include "database/entities/mb_lines.h"
#include "database/entities/mb_solid.h"
#include "database/entities/mb_text.h"
#include "exchange/cadbridge/dxf_annotations.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_encoding.h"
#include "exchange/cadbridge/dxf_hatch.h"
#include "exchange/cadbridge/dxf_ocs.h"
#include "qm_profile.h"
#include "qm_text.h"

namespace {

// The groups that carry the picture: its byte count and its hex chunks.
constexpr int kProxyLengthCode = 92;
constexpr int kProxyBigLengthCode = 160;
constexpr int kProxyDataCode = 310;
// Bounds of one record's picture (beside kDxfMaxProxyEntities): its bytes
// and the depth of the model transforms it nests.
constexpr size_t kMaxProxyBytes = size_t(1) << 26;
constexpr size_t kMaxTransformDepth = 64;
// What a transform carries beyond the range of numbers is left out, counted
// under this.
constexpr const char* kOutOfRange = "proxy graphics beyond the range of numbers";
// The header (total size, command count) and each command's head (size,
// type), of 32-bit numbers.
constexpr size_t kProxyHeaderBytes = 8;
constexpr size_t kCommandHeadBytes = 8;
// Steps of a filled circle's outline, and pieces of a light polyline's arc
// of a full turn; past kMaxChainPoints points a light polyline's arcs are
// drawn straight.
constexpr int kFilledCircleSteps = 72;
constexpr int kArcPieces = 72;
constexpr size_t kMaxChainPoints = size_t(1) << 16;

enum class Proxy_Command : uint32_t {
  EXTENTS = 1,
  CIRCLE = 2,
  CIRCLE_3P = 3,
  ARC = 4,
  ARC_3P = 5,
  POLYLINE = 6,
  POLYGON = 7,
  MESH = 8,
  SHELL = 9,
  TEXT = 10,
  TEXT2 = 11,
  XLINE = 12,
  RAY = 13,
  COLOR = 14,
  LAYER = 16,
  LINE_TYPE = 18,
  MARKER = 19,
  FILL = 20,
  TRUE_COLOR = 22,
  LINE_WEIGHT = 23,
  LINE_TYPE_SCALE = 24,
  THICKNESS = 25,
  PLOT_STYLE = 26,
  PUSH_CLIP = 27,
  POP_CLIP = 28,
  PUSH_TRANSFORM = 29,
  PUSH_TRANSFORM_NORMAL = 30,
  POP_TRANSFORM = 31,
  POLYLINE_NORMAL = 32,
  LWPOLYLINE = 33,
  MATERIAL = 34,
  MAPPER = 35,
  UNICODE_TEXT = 36,
  UNICODE_TEXT2 = 38,
};

// The release from which light polylines may carry vertex identifiers.
constexpr std::string_view kFirstVertexIdVersion = "AC1024";
// The flags (a short) of a light polyline's data, saying which values
// follow.
constexpr uint32_t kLightNormal = 1;
constexpr uint32_t kLightThickness = 2;
constexpr uint32_t kLightWidth = 4;
constexpr uint32_t kLightElevation = 8;
constexpr uint32_t kLightBulges = 16;
constexpr uint32_t kLightWidths = 32;
constexpr uint32_t kLightClosed = 512;
constexpr uint32_t kLightVertexIds = 1024;

// How an arc command closes its curve (group of the arc's own kind).
enum class Proxy_Arc_Kind : uint32_t { OPEN = 0, SECTOR = 1, CHORD = 2 };

// The high byte of a true-colour trait's value says what the rest is.
constexpr uint32_t kRawColorByLayer = 0xC0;
constexpr uint32_t kRawColorByBlock = 0xC1;
constexpr uint32_t kRawColorRgb = 0xC2;
constexpr uint32_t kRawColorIndex = 0xC3;

// The name a command not drawn is counted under in the log.
std::string ignored_name(uint32_t type) {
  switch (Proxy_Command(type)) {
    case Proxy_Command::LINE_TYPE: return "proxy graphics line type";
    case Proxy_Command::MARKER: return "proxy graphics marker";
    case Proxy_Command::LINE_WEIGHT: return "proxy graphics line weight";
    case Proxy_Command::LINE_TYPE_SCALE: return "proxy graphics line type scale";
    case Proxy_Command::THICKNESS: return "proxy graphics thickness";
    case Proxy_Command::PLOT_STYLE: return "proxy graphics plot style";
    case Proxy_Command::PUSH_CLIP:
    case Proxy_Command::POP_CLIP: return "proxy graphics clip boundary";
    case Proxy_Command::MATERIAL:
    case Proxy_Command::MAPPER: return "proxy graphics material";
    default: return "proxy graphics command " + std::to_string(type);
  }
}

// Appends the bytes of a hex chunk; false at a character that is not a hex
// digit or an odd one at the end (the bytes before it are kept).
bool append_hex(std::string_view hex, std::string& out) {
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = qm_hex_digit(hex[i]), lo = qm_hex_digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += char(hi * 16 + lo);
  }
  return hex.size() % 2 == 0;
}

// Reads the little-endian numbers and strings of one command's data, never
// past its end; each read fails, reading nothing, where too few bytes are
// left or a real is not finite.
class Proxy_Reader {
 public:
  Proxy_Reader(const char* data, size_t size) : data_(data), size_(size) {}

  size_t left() const { return size_ - at_; }
  const char* rest() const { return data_ + at_; }
  bool u32(uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | uint8_t(data_[at_ + size_t(k)]);
    at_ += 4;
    return true;
  }
  bool i32(int32_t& v) {
    uint32_t u = 0;
    if (!u32(u)) return false;
    std::memcpy(&v, &u, sizeof v);
    return true;
  }
  bool real(double& v) {
    if (left() < 8) return false;
    uint64_t u = 0;
    for (int k = 7; k >= 0; --k) u = u << 8 | uint8_t(data_[at_ + size_t(k)]);
    double d = 0.0;
    std::memcpy(&d, &u, sizeof d);
    if (!std::isfinite(d)) return false;
    at_ += 8;
    v = d;
    return true;
  }
  bool point(As_Pt& p) {
    double x = 0.0, y = 0.0, z = 0.0;
    if (left() < 24 || !real(x) || !real(y) || !real(z)) return false;
    p = As_Pt(x, y, z);
    return true;
  }
  bool vec(As_Vec& v) {
    As_Pt p;
    if (!point(p)) return false;
    v = As_Vec(p.x(), p.y(), p.z());
    return true;
  }
  // A string of single bytes ending in a zero byte, padded to 4 bytes.
  bool text(std::string& out) {
    const void* zero = std::memchr(data_ + at_, 0, left());
    if (!zero) return false;
    const size_t end = size_t(static_cast<const char*>(zero) - data_);
    out.assign(data_ + at_, end - at_);
    pad(end + 1);
    return true;
  }
  // A string of 16-bit units ending in a zero unit, padded to 4 bytes; its
  // code points (pairs of surrogates joined).
  bool unicode_text(std::vector<uint32_t>& out) {
    out.clear();
    for (size_t k = at_; k + 1 < size_; k += 2) {
      const uint32_t unit = uint8_t(data_[k]) | uint32_t(uint8_t(data_[k + 1])) << 8;
      if (unit == 0) {
        pad(k + 2);
        return true;
      }
      if (unit >= 0xDC00 && unit < 0xE000 && !out.empty() && out.back() >= 0xD800 && out.back() < 0xDC00) {
        out.back() = 0x10000 + ((out.back() - 0xD800) << 10) + (unit - 0xDC00);
      } else {
        out.push_back(unit);
      }
    }
    return false;
  }

 private:
  void pad(size_t end) { at_ = std::min(size_, (end + 3) / 4 * 4); }

  const char* data_;
  size_t size_;
  size_t at_ = 0;
};

// Reads the bit-coded values of a light polyline's data, as drawings store
// their objects: bits from the high one of each byte, numbers of bytes
// little-endian, and the short codes of common values. Each read fails,
// reading nothing more, where too few bits are left or a real is not finite.
class Proxy_Bits {
 public:
  Proxy_Bits(const char* data, size_t size) : data_(data), bits_(size * 8) {}

  size_t left() const { return bits_ - at_; }
  // A short (BS): 16 bits, 8, or the code of 0 or 256.
  bool bit_short(uint32_t& v) {
    uint32_t code = 0;
    if (!bits(2, code)) return false;
    if (code == 0) return bytes(2, v);
    if (code == 1) return bytes(1, v);
    v = code == 2 ? 0 : 256;
    return true;
  }
  // A long (BL): 32 bits, 8, or the code of 0.
  bool bit_long(uint32_t& v) {
    uint32_t code = 0;
    if (!bits(2, code) || code == 3) return false;
    if (code == 0) return bytes(4, v);
    if (code == 1) return bytes(1, v);
    v = 0;
    return true;
  }
  // A real (BD): 64 bits, or the code of 1 or 0.
  bool bit_double(double& d) {
    uint32_t code = 0;
    if (!bits(2, code) || code == 3) return false;
    if (code == 0) return raw_double(d);
    d = code == 1 ? 1.0 : 0.0;
    return true;
  }
  // A real of 64 bits (RD).
  bool raw_double(double& d) {
    uint64_t u = 0;
    for (int k = 0; k < 8; ++k) {
      uint32_t b = 0;
      if (!bits(8, b)) return false;
      u |= uint64_t(b) << (8 * k);
    }
    return finite(u, d);
  }
  // A real given against `d` (DD): d itself, or d with its low 4 bytes, or
  // its 6 low bytes, replaced, or a whole real.
  bool default_double(double& d) {
    uint32_t code = 0;
    if (!bits(2, code)) return false;
    if (code == 0) return true;
    if (code == 3) return raw_double(d);
    uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    uint32_t low = 0, middle = 0;
    if (code == 2 && !bytes(2, middle)) return false;
    if (!bytes(4, low)) return false;
    u = (u & ~uint64_t(0xFFFFFFFF)) | low;
    if (code == 2) u = (u & ~(uint64_t(0xFFFF) << 32)) | uint64_t(middle) << 32;
    return finite(u, d);
  }

 private:
  bool bits(unsigned n, uint32_t& v) {
    if (left() < n) return false;
    v = 0;
    for (unsigned k = 0; k < n; ++k, ++at_) v = v << 1 | ((uint8_t(data_[at_ / 8]) >> (7 - at_ % 8)) & 1u);
    return true;
  }
  // `count` bytes, the first the lowest.
  bool bytes(int count, uint32_t& v) {
    v = 0;
    for (int k = 0; k < count; ++k) {
      uint32_t b = 0;
      if (!bits(8, b)) return false;
      v |= b << (8 * k);
    }
    return true;
  }
  static bool finite(uint64_t u, double& d) {
    double x = 0.0;
    std::memcpy(&x, &u, sizeof x);
    if (!std::isfinite(x)) return false;
    d = x;
    return true;
  }

  const char* data_;
  size_t bits_;
  size_t at_ = 0;
};

// A model transform: x' = m[0] x + m[1] y + m[2] z + m[3], and so on by row.
struct Proxy_Transform {
  double m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

  As_Pt point(const As_Pt& p) const {
    return As_Pt(m[0] * p.x() + m[1] * p.y() + m[2] * p.z() + m[3], m[4] * p.x() + m[5] * p.y() + m[6] * p.z() + m[7],
                 m[8] * p.x() + m[9] * p.y() + m[10] * p.z() + m[11]);
  }
  As_Vec vector(const As_Vec& v) const {
    return As_Vec(m[0] * v.x() + m[1] * v.y() + m[2] * v.z(), m[4] * v.x() + m[5] * v.y() + m[6] * v.z(),
                  m[8] * v.x() + m[9] * v.y() + m[10] * v.z());
  }
  // This transform after `inner`.
  Proxy_Transform after(const Proxy_Transform& inner) const {
    Proxy_Transform out;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) {
        double s = c == 3 ? m[r * 4 + 3] : 0.0;
        for (int k = 0; k < 3; ++k) s += m[r * 4 + k] * inner.m[k * 4 + c];
        out.m[r * 4 + c] = s;
      }
    }
    return out;
  }
};

// Whether the points and vectors (a transform's results) are all finite.
bool finite(std::initializer_list<As_Xyz> values) {
  return std::all_of(values.begin(), values.end(), [](const As_Xyz& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
  });
}

// The normal of unit length; the world's Z for none.
As_Vec unit_normal(const As_Vec& normal) {
  const double length = normal.len();
  return length > 0.0 ? normal * (1.0 / length) : As_Vec(0.0, 0.0, 1.0);
}

// The plane axes of a normal, by the format's arbitrary axis rule.
void plane_axes(const As_Vec& normal, As_Vec& ax, As_Vec& ay) {
  const Dxf_Ocs ocs(normal.x(), normal.y(), normal.z());
  ax = ocs.vector(As_Vec(1.0, 0.0, 0.0));
  ay = ocs.vector(As_Vec(0.0, 1.0, 0.0));
}

// The circle through three points: its centre and its normal, oriented so
// that a, b, c run counter-clockwise about it. False when they are in line.
bool circle_through(const As_Pt& a, const As_Pt& b, const As_Pt& c, As_Pt& centre, As_Vec& normal) {
  const As_Vec ab = b - a, ac = c - a;
  const As_Vec n = ab * ac;
  const double nn = n % n;
  if (!(nn > 1e-24 * (ab % ab) * (ac % ac)) || !std::isfinite(nn)) return false;
  // The centre of the circumcircle, from a.
  const As_Vec to = ((ac % ac) * (n * ab) + (ab % ab) * (ac * n)) * (0.5 / nn);
  centre = a + to;
  normal = n * (1.0 / std::sqrt(nn));
  return std::isfinite(centre.x()) && std::isfinite(centre.y()) && std::isfinite(centre.z());
}

class Proxy_Drawing {
 public:
  Proxy_Drawing(const Dxf_Record& record, Dxf_Target& target)
      : target_(target), base_(Dxf_Target::placing(record)), look_(base_) {
    // The 8-bit texts are in the file's code page, where it names one.
    if (target.header().code_page != 0) codec_.code_page("ANSI_" + std::to_string(target.header().code_page));
    vertex_ids_ = target.header().version >= kFirstVertexIdVersion;
  }

  // Draws the commands of the picture.
  void draw(const std::string& bytes);

 private:
  void command(uint32_t type, Proxy_Reader& in);
  bool circle(Proxy_Reader& in);
  bool arc(Proxy_Reader& in);
  // The circle, or the arc from the first to the last, through three points.
  bool through_3p(Proxy_Reader& in, bool whole);
  bool polyline(Proxy_Reader& in, bool closed, bool normal);
  bool mesh(Proxy_Reader& in);
  bool shell(Proxy_Reader& in);
  bool text(Proxy_Reader& in, uint32_t type);
  bool line(Proxy_Reader& in, bool ray);
  bool light_polyline(Proxy_Reader& in);
  bool push(Proxy_Reader& in, uint32_t type);
  void color(uint32_t raw);
  void layer(uint32_t index);

  // The circle or arc of centre c in the plane of axes ax, ay (unit), from
  // angle t0 to t1 about them, carried by the model transform; filled when
  // the fill is on and it is whole.
  void ellipse(const As_Pt& c, double radius, const As_Vec& ax, const As_Vec& ay, double t0, double t1, bool whole);
  // A chain through the points, carried by the model transform; its first
  // point repeated at its end when closed; a solid over them instead when
  // filled.
  void chain(const std::vector<As_Pt>& points, bool closed, bool filled);
  // Places an entity with the traits set; false (the entity deleted) past
  // the record's bound.
  bool place(MB_Drawable* entity);
  void rebuild_look();
  std::string gbk(const std::string& bytes);
  std::string gbk(const std::vector<uint32_t>& codes);

  Dxf_Target& target_;
  const Dxf_Record base_;
  Dxf_Record look_;
  // The traits: the layer named (empty for the entity's), the colour (the
  // entity's unless set), the fill.
  std::string layer_;
  enum class Color { ENTITY, BY_LAYER, INDEX, RGB } color_ = Color::ENTITY;
  std::string color_value_;
  bool fill_ = false;
  std::vector<Proxy_Transform> transforms_{Proxy_Transform()};
  // Pushes past kMaxTransformDepth: their pops pop nothing.
  size_t deep_pushes_ = 0;
  size_t placed_ = 0;
  bool full_ = false;
  Dxf_Text_Codec codec_;
  // Files of 2010 and later write a light polyline's vertex identifiers.
  bool vertex_ids_ = false;
};

void Proxy_Drawing::draw(const std::string& bytes) {
  Proxy_Reader head(bytes.data(), bytes.size());
  uint32_t total = 0, count = 0;
  if (!head.u32(total) || !head.u32(count)) {
    target_.skip("proxy graphics cut short");
    return;
  }
  // The commands run to the end of the picture (its total where that is
  // within the bytes); the count is not needed to find them, and some
  // writers leave it wrong.
  const size_t end = total >= kProxyHeaderBytes && total <= bytes.size() ? size_t(total) : bytes.size();
  size_t at = kProxyHeaderBytes;
  while (at < end && !full_) {
    Proxy_Reader command_head(bytes.data() + at, end - at);
    uint32_t size = 0, type = 0;
    if (!command_head.u32(size) || !command_head.u32(type) || size < kCommandHeadBytes || size > end - at) {
      target_.skip("proxy graphics cut short");
      return;
    }
    Proxy_Reader in(bytes.data() + at + kCommandHeadBytes, size - kCommandHeadBytes);
    command(type, in);
    at += size;
  }
}

void Proxy_Drawing::command(uint32_t type, Proxy_Reader& in) {
  bool read = true;
  uint32_t value = 0;
  switch (Proxy_Command(type)) {
    case Proxy_Command::EXTENTS: return;
    case Proxy_Command::CIRCLE: read = circle(in); break;
    case Proxy_Command::CIRCLE_3P: read = through_3p(in, true); break;
    case Proxy_Command::ARC: read = arc(in); break;
    case Proxy_Command::ARC_3P: read = through_3p(in, false); break;
    case Proxy_Command::POLYLINE: read = polyline(in, false, false); break;
    case Proxy_Command::POLYLINE_NORMAL: read = polyline(in, false, true); break;
    case Proxy_Command::POLYGON: read = polyline(in, true, false); break;
    case Proxy_Command::MESH: read = mesh(in); break;
    case Proxy_Command::SHELL: read = shell(in); break;
    case Proxy_Command::TEXT:
    case Proxy_Command::TEXT2:
    case Proxy_Command::UNICODE_TEXT:
    case Proxy_Command::UNICODE_TEXT2: read = text(in, type); break;
    case Proxy_Command::LWPOLYLINE: read = light_polyline(in); break;
    case Proxy_Command::XLINE: read = line(in, false); break;
    case Proxy_Command::RAY: read = line(in, true); break;
    case Proxy_Command::COLOR:
      read = in.u32(value);
      // An index: 0 BYBLOCK, 256 BYLAYER; what lies past them is taken as
      // BYLAYER.
      if (read && value == 0) color(kRawColorByBlock << 24);
      if (read && value >= 1 && value <= 255) color(kRawColorIndex << 24 | value);
      if (read && value > 255) color(kRawColorByLayer << 24);
      break;
    case Proxy_Command::TRUE_COLOR:
      read = in.u32(value);
      if (read) color(value);
      break;
    case Proxy_Command::LAYER:
      read = in.u32(value);
      if (read) layer(value);
      break;
    case Proxy_Command::FILL:
      read = in.u32(value);
      fill_ = read && value != 0;
      break;
    case Proxy_Command::PUSH_TRANSFORM:
    case Proxy_Command::PUSH_TRANSFORM_NORMAL: read = push(in, type); break;
    case Proxy_Command::POP_TRANSFORM:
      if (deep_pushes_ > 0) {
        --deep_pushes_;
      } else if (transforms_.size() > 1) {
        transforms_.pop_back();
      }
      return;
    default: target_.skip(ignored_name(type)); return;
  }
  if (!read) target_.skip("proxy graphics command cut short");
}

void Proxy_Drawing::color(uint32_t raw) {
  const uint32_t kind = raw >> 24;
  if (kind == kRawColorIndex && (raw & 0xFF) >= 1 && (raw & 0xFF) <= 255) {
    color_ = Color::INDEX;
    color_value_ = std::to_string(raw & 0xFF);
  } else if (kind == kRawColorRgb) {
    color_ = Color::RGB;
    color_value_ = std::to_string(raw & 0xFFFFFF);
  } else if (kind == kRawColorByLayer) {
    color_ = Color::BY_LAYER;
  } else {
    // BYBLOCK: the entity's own, as the objects of a block take their
    // insert's; the window's colour and what is not known likewise.
    color_ = Color::ENTITY;
  }
  rebuild_look();
}

void Proxy_Drawing::layer(uint32_t index) {
  const std::vector<std::string>& names = target_.header().layer_names;
  if (index >= names.size()) {
    target_.skip("proxy graphics layer not in the table");
    return;
  }
  layer_ = names[index];
  rebuild_look();
}

void Proxy_Drawing::rebuild_look() {
  static constexpr std::string_view kByLayer = "256";
  look_ = base_;
  auto& groups = look_.groups;
  groups.erase(std::remove_if(groups.begin(), groups.end(),
                              [&](const Dxf_Group& g) {
                                return (g.code == 8 && !layer_.empty()) ||
                                       ((g.code == 62 || g.code == 420) && color_ != Color::ENTITY);
                              }),
               groups.end());
  if (!layer_.empty()) groups.push_back(Dxf_Group{8, layer_});
  if (color_ == Color::BY_LAYER) groups.push_back(Dxf_Group{62, kByLayer});
  if (color_ == Color::INDEX) groups.push_back(Dxf_Group{62, color_value_});
  if (color_ == Color::RGB) groups.push_back(Dxf_Group{420, color_value_});
}

bool Proxy_Drawing::place(MB_Drawable* entity) {
  if (!entity) return true;
  if (placed_ >= kDxfMaxProxyEntities) {
    delete entity;
    if (!full_) target_.skip("proxy graphics past " + std::to_string(kDxfMaxProxyEntities) + " entities");
    full_ = true;
    return false;
  }
  ++placed_;
  target_.place(entity, look_);
  return true;
}

void Proxy_Drawing::ellipse(const As_Pt& c, double radius, const As_Vec& ax, const As_Vec& ay, double t0, double t1,
                            bool whole) {
  if (!(radius > 0.0)) return;
  const Proxy_Transform& m = transforms_.back();
  const As_Pt centre = m.point(c);
  const As_Vec u = m.vector(ax * radius), v = m.vector(ay * radius);
  if (!finite({centre, u, v})) {
    target_.skip(kOutOfRange);
    return;
  }
  if (whole && fill_) {
    std::vector<As_Pt> outline;
    for (int k = 0; k < kFilledCircleSteps; ++k) {
      const double t = 2.0 * qm_pi * k / kFilledCircleSteps;
      outline.push_back(centre + u * std::cos(t) + v * std::sin(t));
    }
    MB_Solid* solid = new MB_Solid(int(outline.size()));
    std::copy(outline.begin(), outline.end(), solid->points());
    if (!place(solid)) return;
  }
  place(dxf_projected_ellipse(centre, u, v, t0, t1, whole));
}

void Proxy_Drawing::chain(const std::vector<As_Pt>& points, bool closed, bool filled) {
  if (points.empty()) return;
  const Proxy_Transform& m = transforms_.back();
  std::vector<As_Pt> seen(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    seen[k] = m.point(points[k]);
    if (!finite({seen[k]})) {
      target_.skip(kOutOfRange);
      return;
    }
  }
  if (filled && seen.size() >= 3) {
    MB_Solid* solid = new MB_Solid(int(seen.size()));
    std::copy(seen.begin(), seen.end(), solid->points());
    place(solid);
    return;
  }
  const size_t n = seen.size() + (closed && seen.size() > 2 ? 1 : 0);
  MB_Lines* lines = new MB_Lines(int(std::max<size_t>(n, 2)));
  for (size_t k = 0; k < n; ++k) lines->points()[k] = seen[k % seen.size()];
  // A single point: a dot of no length.
  if (n == 1) lines->points()[1] = lines->points()[0];
  place(lines);
}

bool Proxy_Drawing::circle(Proxy_Reader& in) {
  As_Pt c;
  double radius = 0.0;
  As_Vec normal;
  if (!in.point(c) || !in.real(radius) || !in.vec(normal)) return false;
  As_Vec ax, ay;
  plane_axes(normal, ax, ay);
  ellipse(c, radius, ax, ay, 0.0, 2.0 * qm_pi, true);
  return true;
}

bool Proxy_Drawing::arc(Proxy_Reader& in) {
  As_Pt c;
  double radius = 0.0, sweep = 0.0;
  As_Vec normal, start;
  uint32_t kind = 0;
  if (!in.point(c) || !in.real(radius) || !in.vec(normal) || !in.vec(start) || !in.real(sweep)) return false;
  in.u32(kind);  // written by most, not all
  As_Vec ax, ay;
  plane_axes(normal, ax, ay);
  // The start direction within the plane; the plane's X when it has none.
  const As_Vec n = unit_normal(normal);
  const As_Vec along = start - n * (start % n);
  if (along.len() > 0.0) {
    ax = along * (1.0 / along.len());
    ay = n * ax;
  }
  const bool whole = std::fabs(sweep) >= 2.0 * qm_pi;
  ellipse(c, radius, ax, ay, std::min(0.0, sweep), std::max(0.0, sweep), whole);
  if (whole || !(radius > 0.0)) return true;
  const As_Pt from = c + ax * radius;
  const As_Pt to = c + (ax * std::cos(sweep) + ay * std::sin(sweep)) * radius;
  if (Proxy_Arc_Kind(kind) == Proxy_Arc_Kind::SECTOR) chain({from, c, to}, false, false);
  if (Proxy_Arc_Kind(kind) == Proxy_Arc_Kind::CHORD) chain({from, to}, false, false);
  return true;
}

bool Proxy_Drawing::through_3p(Proxy_Reader& in, bool whole) {
  As_Pt a, b, c, centre;
  As_Vec normal;
  if (!in.point(a) || !in.point(b) || !in.point(c)) return false;
  if (!circle_through(a, b, c, centre, normal)) {
    chain({a, b, c}, false, false);
    return true;
  }
  // From the start about the normal, which turns a to b to c
  // counter-clockwise.
  const double radius = (a - centre).len();
  const As_Vec ax = (a - centre) * (1.0 / radius);
  const As_Vec ay = normal * ax;
  double sweep = std::atan2((c - centre) % ay, (c - centre) % ax);
  if (sweep <= 0.0) sweep += 2.0 * qm_pi;
  ellipse(centre, radius, ax, ay, 0.0, whole ? 2.0 * qm_pi : sweep, whole);
  return true;
}

bool Proxy_Drawing::polyline(Proxy_Reader& in, bool closed, bool normal) {
  uint32_t count = 0;
  if (!in.u32(count) || count > in.left() / 24) return false;
  std::vector<As_Pt> points(count);
  for (As_Pt& p : points) {
    if (!in.point(p)) return false;
  }
  As_Vec n;
  if (normal && !in.vec(n)) return false;
  // A filled polygon is a solid; an open chain is never filled.
  chain(points, closed, closed && fill_);
  return true;
}

bool Proxy_Drawing::mesh(Proxy_Reader& in) {
  uint32_t rows = 0, columns = 0;
  if (!in.u32(rows) || !in.u32(columns)) return false;
  if (rows == 0 || columns == 0 || uint64_t(rows) * columns > in.left() / 24) return false;
  std::vector<As_Pt> points(size_t(rows) * columns);
  for (As_Pt& p : points) {
    if (!in.point(p)) return false;
  }
  // The edges of the grid: each row and each column as a chain.
  for (uint32_t r = 0; r < rows && columns > 1 && !full_; ++r)
    chain(std::vector<As_Pt>(points.begin() + long(r) * columns, points.begin() + long(r + 1) * columns), false, false);
  for (uint32_t c = 0; c < columns && rows > 1 && !full_; ++c) {
    std::vector<As_Pt> column;
    for (uint32_t r = 0; r < rows; ++r) column.push_back(points[size_t(r) * columns + c]);
    chain(column, false, false);
  }
  return true;
}

bool Proxy_Drawing::shell(Proxy_Reader& in) {
  uint32_t count = 0, entries = 0;
  if (!in.u32(count) || count > in.left() / 24) return false;
  std::vector<As_Pt> points(count);
  for (As_Pt& p : points) {
    if (!in.point(p)) return false;
  }
  if (!in.u32(entries)) return false;
  // Each face: its corner count (negative for a hole), then the indices of
  // its corners; `entries` counts both.
  std::vector<As_Pt> face;
  for (uint64_t read = 0; read < entries && !full_;) {
    int32_t corners = 0;
    if (!in.i32(corners)) return false;
    const uint32_t n = corners < 0 ? uint32_t(-int64_t(corners)) : uint32_t(corners);
    if (n > in.left() / 4) return false;
    face.clear();
    for (uint32_t k = 0; k < n; ++k) {
      uint32_t index = 0;
      if (!in.u32(index) || index >= points.size()) return false;
      face.push_back(points[index]);
    }
    read += 1 + uint64_t(n);
    chain(face, true, fill_ && corners > 0);
  }
  return true;
}

std::string Proxy_Drawing::gbk(const std::string& bytes) {
  if (!codec_.converts() || std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
    return bytes;
  return codec_.to_gbk(bytes);
}

std::string Proxy_Drawing::gbk(const std::vector<uint32_t>& codes) {
  std::string out;
  for (uint32_t code : codes) {
    if (code < 0x80) {
      out += char(code);
    } else {
      out += qm_gbk_text_of_code(code);
    }
  }
  return out;
}

bool Proxy_Drawing::text(Proxy_Reader& in, uint32_t type) {
  As_Pt at;
  As_Vec normal, direction;
  if (!in.point(at) || !in.vec(normal) || !in.vec(direction)) return false;
  const bool unicode =
      Proxy_Command(type) == Proxy_Command::UNICODE_TEXT || Proxy_Command(type) == Proxy_Command::UNICODE_TEXT2;
  const bool second =
      Proxy_Command(type) == Proxy_Command::TEXT2 || Proxy_Command(type) == Proxy_Command::UNICODE_TEXT2;
  std::string string;
  std::vector<uint32_t> codes;
  double height = 0.0, width = 1.0, oblique = 0.0;
  if (!second && (!in.real(height) || !in.real(width) || !in.real(oblique))) return false;
  if (unicode ? !in.unicode_text(codes) : !in.text(string)) return false;
  if (second) {
    // The string's length and whether it is raw, then the sizes.
    uint32_t length = 0, raw = 0;
    if (!in.u32(length) || !in.u32(raw) || !in.real(height) || !in.real(width) || !in.real(oblique)) return false;
  }
  string = unicode ? gbk(codes) : gbk(string);
  if (string.empty() || !(height > 0.0)) return true;
  // The text's frame in its plane, carried by the model transform and seen
  // from above.
  const Proxy_Transform& m = transforms_.back();
  As_Vec ax, ay;
  plane_axes(normal, ax, ay);
  const As_Vec run = direction.len() > 0.0 ? direction * (1.0 / direction.len()) : ax;
  const As_Vec up = unit_normal(normal) * run;
  const As_Vec run_seen = m.vector(run), up_seen = m.vector(up);
  if (!finite({m.point(at), run_seen, up_seen})) {
    target_.skip(kOutOfRange);
    return true;
  }
  const double run_length = std::hypot(run_seen.x(), run_seen.y());
  const double up_length = std::hypot(up_seen.x(), up_seen.y());
  if (!(run_length > 0.0) || !(up_length > 0.0)) return true;
  Dxf_Text_Look look;
  look.style = kDxfStandardStyle;
  look.height = height * up_length;
  look.width = (width > 0.0 ? width : 1.0) * run_length / up_length;
  look.oblique = std::remainder(oblique, 2.0 * qm_pi);
  std::unique_ptr<MB_Text> made = dxf_new_text(target_.drawing(), string, look);
  dxf_frame_text(*made, m.point(at), std::atan2(run_seen.y(), run_seen.x()), 0.0, 0.0);
  place(made.release());
  return true;
}

bool Proxy_Drawing::light_polyline(Proxy_Reader& in) {
  // The byte count of the data, then the data bit-coded.
  uint32_t size = 0;
  if (!in.u32(size)) return false;
  Proxy_Bits bits(in.rest(), std::min(size_t(size), in.left()));
  uint32_t flags = 0, count = 0, bulges = 0, ids = 0, widths = 0;
  double ignored = 0.0, elevation = 0.0;
  double normal[3] = {0.0, 0.0, 1.0};
  if (!bits.bit_short(flags)) return false;
  if ((flags & kLightWidth) && !bits.bit_double(ignored)) return false;
  if ((flags & kLightElevation) && !bits.bit_double(elevation)) return false;
  if ((flags & kLightThickness) && !bits.bit_double(ignored)) return false;
  for (int k = 0; k < 3 && (flags & kLightNormal); ++k) {
    if (!bits.bit_double(normal[k])) return false;
  }
  if (!bits.bit_long(count)) return false;
  if ((flags & kLightBulges) && !bits.bit_long(bulges)) return false;
  if (vertex_ids_ && (flags & kLightVertexIds) && !bits.bit_long(ids)) return false;
  if ((flags & kLightWidths) && !bits.bit_long(widths)) return false;
  // Each value takes two bits at least.
  const size_t most = bits.left() / 2;
  if (count == 0 || count > most || bulges > most || ids > most || widths > most) return count == 0;
  std::vector<As_Pt> vertices(count);
  double x = 0.0, y = 0.0;
  if (!bits.raw_double(x) || !bits.raw_double(y)) return false;
  vertices[0] = As_Pt(x, y, elevation);
  for (uint32_t k = 1; k < count; ++k) {
    if (!bits.default_double(x) || !bits.default_double(y)) return false;
    vertices[k] = As_Pt(x, y, elevation);
  }
  std::vector<double> bulge(count, 0.0);
  for (uint32_t k = 0; k < bulges; ++k) {
    double b = 0.0;
    if (!bits.bit_double(b)) return false;
    if (k < count) bulge[k] = b;
  }
  // The vertex identifiers and widths are not drawn.
  const bool closed = (flags & kLightClosed) != 0;
  // The vertices in the polyline's plane, its arcs in pieces.
  const Dxf_Ocs plane(normal[0], normal[1], normal[2]);
  std::vector<As_Pt> points{plane.point(vertices[0])};
  const uint32_t segments = closed ? count : count - 1;
  for (uint32_t k = 0; k < segments; ++k) {
    const As_Pt& p0 = vertices[k];
    const As_Pt& p1 = vertices[(k + 1) % count];
    As_Pt centre;
    double start = 0.0, sweep = 0.0;
    if (points.size() < kMaxChainPoints && dxf_bulge_arc(p0, p1, bulge[k], centre, start, sweep)) {
      const double radius = std::hypot(p0.x() - centre.x(), p0.y() - centre.y());
      const int pieces = std::max(2, int(std::ceil(std::fabs(sweep) / (2.0 * qm_pi) * kArcPieces)));
      for (int i = 1; i < pieces; ++i) {
        const double a = start + sweep * i / pieces;
        points.push_back(
            plane.point(As_Pt(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a), elevation)));
      }
    }
    points.push_back(plane.point(p1));
  }
  chain(points, false, closed && fill_);
  return true;
}

bool Proxy_Drawing::line(Proxy_Reader& in, bool ray) {
  As_Pt a, b;
  if (!in.point(a) || !in.point(b)) return false;
  const Proxy_Transform& m = transforms_.back();
  const As_Pt from = m.point(a), through = m.point(b);
  if (!finite({from, through})) {
    target_.skip(kOutOfRange);
    return true;
  }
  if (from.x() == through.x() && from.y() == through.y()) return true;
  place(ray ? static_cast<MB_Drawable*>(new MB_Ray(from, through)) : new MB_Xline(from, through));
  return true;
}

bool Proxy_Drawing::push(Proxy_Reader& in, uint32_t type) {
  Proxy_Transform pushed;
  if (Proxy_Command(type) == Proxy_Command::PUSH_TRANSFORM) {
    double values[16];
    for (double& v : values) {
      if (!in.real(v)) return false;
    }
    std::copy(values, values + 12, pushed.m);
  } else {
    // A plane given by its normal: its points are the plane's.
    As_Vec normal, ax, ay;
    if (!in.vec(normal)) return false;
    plane_axes(normal, ax, ay);
    const As_Vec n = unit_normal(normal);
    const double axes[3][3] = {{ax.x(), ay.x(), n.x()}, {ax.y(), ay.y(), n.y()}, {ax.z(), ay.z(), n.z()}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) pushed.m[r * 4 + c] = axes[r][c];
  }
  if (transforms_.size() > kMaxTransformDepth) {
    ++deep_pushes_;
    target_.skip("proxy graphics transforms nested too deep");
    return true;
  }
  transforms_.push_back(transforms_.back().after(pushed));
  return true;
}

}  // namespace

namespace {

// The bytes of the record's picture; none without one.
std::string proxy_bytes(const Dxf_Record& r) {
  std::string out;
  std::string_view subclass;
  const std::vector<Dxf_Group>& groups = r.groups;
  for (size_t i = 0; i + 1 < groups.size(); ++i) {
    const Dxf_Group& g = groups[i];
    if (g.code == kDxfSubclassMarker) {
      subclass = g.value;
      continue;
    }
    const bool length = g.code == kProxyLengthCode || g.code == kProxyBigLengthCode;
    if (!length || groups[i + 1].code != kProxyDataCode) continue;
    if (!subclass.empty() && subclass != "AcDbEntity" && subclass != "AcDbProxyEntity") continue;
    const int declared = dxf_integer(g.value);
    const size_t wanted = std::min(kMaxProxyBytes, declared > 0 ? size_t(declared) : size_t(0));
    for (size_t j = i + 1; j < groups.size() && groups[j].code == kProxyDataCode && out.size() < wanted; ++j) {
      if (!append_hex(groups[j].value, out)) break;
    }
    if (out.size() > wanted) out.resize(wanted);
    return out;
  }
  return out;
}

}  // namespace

bool dxf_add_proxy_graphics(const Dxf_Record& r, Dxf_Target& target) {
  const std::string bytes = proxy_bytes(r);
  if (bytes.empty()) return false;
  const size_t before = target.placed();
  Proxy_Drawing(r, target).draw(bytes);
  return target.placed() > before;
}
