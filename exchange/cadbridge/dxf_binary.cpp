// Binary DXF: the same groups as the text form, each a group code (two
// bytes, little-endian; one byte in R12 files, 255 leading a two-byte code)
// and a value whose form the code decides. Written out as the text form,
// which the guard then checks as it checks any DXF text.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "exchange/cadbridge/dxf_guard.h"

namespace {

constexpr std::string_view kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
// In one-byte group codes, this byte leads a two-byte code.
constexpr unsigned char kWideCode = 255;
// The text form takes at most this much room (a double's 8 bytes become up
// to 24 characters): past it the rest of the file is left out.
constexpr size_t kMaxTextBytes = size_t(1) << 30;

enum class Kind { kString, kDouble, kInt16, kInt32, kInt64, kBool, kChunk };

bool in(int code, int first, int last) { return code >= first && code <= last; }

Kind kind_of(int code) {
  if (in(code, 10, 59) || in(code, 110, 149) || in(code, 210, 239) || in(code, 460, 469) || in(code, 1010, 1059)) {
    return Kind::kDouble;
  }
  if (in(code, 60, 79) || in(code, 170, 179) || in(code, 270, 289) || in(code, 370, 389) || in(code, 400, 409) ||
      in(code, 1060, 1070)) {
    return Kind::kInt16;
  }
  if (in(code, 90, 99) || in(code, 420, 459) || code == 1071) return Kind::kInt32;
  if (in(code, 160, 169)) return Kind::kInt64;
  if (in(code, 290, 299)) return Kind::kBool;
  if (in(code, 310, 319) || code == 1004) return Kind::kChunk;
  return Kind::kString;
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes), at_(kSentinel.size()) {}

  bool done() const { return at_ >= bytes_.size(); }
  size_t at() const { return at_; }

  bool byte(unsigned& out) {
    if (at_ >= bytes_.size()) return false;
    out = static_cast<unsigned char>(bytes_[at_++]);
    return true;
  }
  // `n` bytes, little-endian, as an unsigned number.
  bool number(size_t n, uint64_t& out) {
    if (bytes_.size() - at_ < n) return false;
    out = 0;
    for (size_t i = 0; i < n; ++i) out |= uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += n;
    return true;
  }
  bool string(std::string_view& out) {
    const size_t end = bytes_.find('\0', at_);
    if (end == std::string::npos) return false;
    out = std::string_view(bytes_).substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }
  bool chunk(std::string_view& out) {
    unsigned n = 0;
    if (!byte(n) || bytes_.size() - at_ < n) return false;
    out = std::string_view(bytes_).substr(at_, n);
    at_ += n;
    return true;
  }

 private:
  const std::string& bytes_;
  size_t at_;
};

void append_number(std::string& text, double v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  text.append(buffer, r.ptr);
}

void append_number(std::string& text, int64_t v) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  text.append(buffer, r.ptr);
}

// One value of the code's kind, as its text; false when the file ends
// within it.
bool value(Reader& in, Kind kind, std::string& text) {
  uint64_t n = 0;
  std::string_view s;
  switch (kind) {
    case Kind::kDouble: {
      if (!in.number(8, n)) return false;
      double d;
      std::memcpy(&d, &n, sizeof d);
      append_number(text, d);
      return true;
    }
    case Kind::kInt16:
      if (!in.number(2, n)) return false;
      append_number(text, int64_t(int16_t(uint16_t(n))));
      return true;
    case Kind::kInt32:
      if (!in.number(4, n)) return false;
      append_number(text, int64_t(int32_t(uint32_t(n))));
      return true;
    case Kind::kInt64:
      if (!in.number(8, n)) return false;
      append_number(text, int64_t(n));
      return true;
    case Kind::kBool:
      if (!in.number(1, n)) return false;
      append_number(text, int64_t(n));
      return true;
    case Kind::kChunk: {
      if (!in.chunk(s)) return false;
      static const char kHex[] = "0123456789ABCDEF";
      for (char c : s) {
        text += kHex[static_cast<unsigned char>(c) >> 4];
        text += kHex[static_cast<unsigned char>(c) & 15];
      }
      return true;
    }
    case Kind::kString:
      if (!in.string(s)) return false;
      // A line break inside a value would split the text form's lines.
      for (char c : s) text += c == '\n' || c == '\r' ? ' ' : c;
      return true;
  }
  return false;
}

}  // namespace

bool dxf_is_binary(const std::string& bytes) { return bytes.compare(0, kSentinel.size(), kSentinel) == 0; }

bool dxf_binary_text(const std::string& bytes, std::string& text, std::string& problem) {
  text.clear();
  problem.clear();
  if (!dxf_is_binary(bytes)) {
    problem = "not a binary DXF";
    return false;
  }
  // The file opens with group 0 "SECTION": its code is two zero bytes in
  // the two-byte form, one in the one-byte form of R12.
  const bool wide =
      bytes.size() > kSentinel.size() + 1 && bytes[kSentinel.size()] == '\0' && bytes[kSentinel.size() + 1] == '\0';
  Reader in(bytes);
  while (!in.done()) {
    const size_t start = in.at();
    uint64_t code = 0;
    unsigned first = 0;
    bool read = false;
    if (wide) {
      read = in.number(2, code);
    } else if (in.byte(first)) {
      code = first;
      read = first != kWideCode || in.number(2, code);
    }
    if (!read || code > uint64_t(kDxfMaxGroupCode)) {
      problem = "binary DXF: no group code at byte " + std::to_string(start) + "; the rest of the file is not read";
      return false;
    }
    append_number(text, int64_t(code));
    text += '\n';
    if (!value(in, kind_of(int(code)), text)) {
      problem = "binary DXF: the file ends within the value of group " + std::to_string(code) + " at byte " +
                std::to_string(start);
      text.resize(text.rfind('\n', text.size() - 2) + 1);
      return false;
    }
    text += '\n';
    if (text.size() > kMaxTextBytes) {
      problem = "binary DXF: larger than 1 GiB as text; the rest of the file is not read";
      return false;
    }
  }
  return true;
}
