// Proxy graphics written by hand for the tests and the fuzz seeds: the
// binary picture a custom entity carries, byte by byte, and the DXF groups that hold it.
//
// A picture is
//   bytes 0-3  its total size, these 8 bytes of header included
//   bytes 4-7  the count of its commands
// then each command:
//   bytes 0-3  its size, these 8 bytes of head included
//   bytes 4-7  its type
//   then its data, made of the values below.
// Every number is little-endian: a 32-bit integer takes 4 bytes, a real 8
// (IEEE double), a point 3 reals (x, y, z); a string is its bytes, a zero
// byte and zero bytes up to a multiple of 4.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace proxy {

// The command types the tests write.
enum Type : uint32_t {
  CIRCLE = 2,      // centre point, radius, normal
  CIRCLE_3P = 3,   // three points
  ARC = 4,         // centre, radius, normal, start direction, sweep (radians), kind
  ARC_3P = 5,      // start, middle, end points
  POLYLINE = 6,    // count, points
  POLYGON = 7,     // count, points
  MESH = 8,        // rows, columns, rows x columns points
  SHELL = 9,       // count, points, face entries, each face (count, indices)
  TEXT = 10,       // point, normal, direction, height, width, oblique, string
  TEXT2 = 11,      // point, normal, direction, string, length, raw, height, width, oblique, ...
  XLINE = 12,      // two points
  RAY = 13,        // two points
  COLOR = 14,      // colour index
  LAYER = 16,      // index into the layer table
  LINE_TYPE = 18,  // index into the line type table
  FILL = 20,       // 0 off, 1 on
  TRUE_COLOR = 22,
  THICKNESS = 25,     // a real  // 0xC2RRGGBB, 0xC3000000 + index, 0xC0... BYLAYER, 0xC1... BYBLOCK
  PUSH = 29,          // 16 reals: a 4 x 4 matrix by rows, points as columns
  POP = 31,           // nothing
  LWPOLYLINE = 33,    // byte count, then a light polyline bit-coded (Bits below)
  UNICODE_TEXT = 36,  // as TEXT, the string of 16-bit units ending in a zero one
};

inline std::string u32(uint32_t v) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[size_t(k)] = char((v >> (8 * k)) & 0xFF);
  return s;
}
inline std::string real(double d) {
  uint64_t v = 0;
  std::memcpy(&v, &d, sizeof v);
  std::string s(8, '\0');
  for (int k = 0; k < 8; ++k) s[size_t(k)] = char((v >> (8 * k)) & 0xFF);
  return s;
}
inline std::string point(double x, double y, double z = 0.0) { return real(x) + real(y) + real(z); }
inline std::string up() { return point(0, 0, 1); }
inline std::string text(const std::string& t) {
  std::string s = t + '\0';
  while (s.size() % 4) s += '\0';
  return s;
}
// A run of points: their count, then each.
inline std::string points(const std::vector<std::string>& each) {
  std::string s = u32(uint32_t(each.size()));
  for (const std::string& p : each) s += p;
  return s;
}
// A 4 x 4 matrix scaling by `scale` and moving by (dx, dy, 0).
inline std::string scaled_moved(double scale, double dx, double dy) {
  const double m[16] = {scale, 0, 0, dx, 0, scale, 0, dy, 0, 0, scale, 0, 0, 0, 0, 1};
  std::string s;
  for (double v : m) s += real(v);
  return s;
}

// A command: its head (size, type), then its data.
inline std::string command(uint32_t type, const std::string& data) {
  return u32(uint32_t(8 + data.size())) + u32(type) + data;
}
// A picture of the commands: its header (total size, count), then them.
inline std::string picture(const std::vector<std::string>& commands) {
  std::string body;
  for (const std::string& c : commands) body += c;
  return u32(uint32_t(8 + body.size())) + u32(uint32_t(commands.size())) + body;
}

// The bit-coded data of a light polyline: bits from the high one of each
// byte; a number of several bytes the lowest byte first; each value behind
// a 2-bit code (BS: 00 16 bits, 01 8 bits, 10 the value 0, 11 the value
// 256; BL: 00 32 bits, 01 8 bits, 10 the value 0; BD: 00 64 bits, 01 the
// value 1.0, 10 the value 0.0; DD, against a default: 00 the default, 01
// its low 4 bytes replaced, 10 its bytes 5-6 then its low 4 replaced, 11
// 64 bits).
class Bits {
 public:
  Bits& bits(uint64_t v, int n) {
    for (int k = n - 1; k >= 0; --k) {
      if (used_ % 8 == 0) bytes_ += '\0';
      if ((v >> k) & 1) bytes_.back() = char(bytes_.back() | (0x80 >> (used_ % 8)));
      ++used_;
    }
    return *this;
  }
  Bits& raw(uint64_t v, int count) {
    for (int k = 0; k < count; ++k) bits((v >> (8 * k)) & 0xFF, 8);
    return *this;
  }
  Bits& bit_short(uint32_t v) { return v == 0 ? bits(2, 2) : v < 256 ? bits(1, 2).raw(v, 1) : bits(0, 2).raw(v, 2); }
  Bits& bit_long(uint32_t v) { return v == 0 ? bits(2, 2) : v < 256 ? bits(1, 2).raw(v, 1) : bits(0, 2).raw(v, 4); }
  Bits& raw_double(double d) { return raw(as_bits(d), 8); }
  Bits& bit_double(double d) { return d == 0.0 ? bits(2, 2) : d == 1.0 ? bits(1, 2) : bits(0, 2).raw_double(d); }
  Bits& default_double(double d, double given) {
    const uint64_t v = as_bits(d), g = as_bits(given);
    if (v == g) return bits(0, 2);
    if (v >> 32 == g >> 32) return bits(1, 2).raw(v, 4);
    if (v >> 48 == g >> 48) return bits(2, 2).raw(v >> 32, 2).raw(v, 4);
    return bits(3, 2).raw_double(d);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  static uint64_t as_bits(double d) {
    uint64_t v = 0;
    std::memcpy(&v, &d, sizeof v);
    return v;
  }
  std::string bytes_;
  int used_ = 0;
};

// A light polyline command's data: the byte count of the bits, then them.
inline std::string light_polyline(const Bits& b) { return u32(uint32_t(b.bytes().size())) + b.bytes(); }

// The groups that carry the bytes: their count in group `length_code` (92,
// or 160 in newer files), then the bytes as hex, 127 bytes a 310 group.
inline std::string groups(const std::string& bytes, int length_code = 92, size_t declared = size_t(-1)) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s =
      std::to_string(length_code) + "\n" + std::to_string(declared == size_t(-1) ? bytes.size() : declared) + "\n";
  for (size_t i = 0; i < bytes.size(); i += 127) {
    s += "310\n";
    for (size_t k = i; k < bytes.size() && k < i + 127; ++k) {
      s += digits[uint8_t(bytes[k]) >> 4];
      s += digits[uint8_t(bytes[k]) & 15];
    }
    s += "\n";
  }
  return s;
}

// An ACAD_PROXY_ENTITY on `layer` with the own groups `own` (a colour...):
// its class numbers (90, 91), the picture, then its own data (93, 310),
// which is no picture.
inline std::string proxy_entity(const std::string& bytes, const std::string& own = "", const std::string& layer = "0") {
  return "0\nACAD_PROXY_ENTITY\n5\n2A\n100\nAcDbEntity\n8\n" + layer + "\n" + own +
         "100\nAcDbProxyEntity\n90\n498\n91\n500\n" + groups(bytes) + "93\n64\n310\n0100000002000000\n94\n0\n";
}

}  // namespace proxy
