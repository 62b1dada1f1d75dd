// Records of the guarded text.
#include "exchange/cadbridge/dxf_record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

// std::from_chars rejects a leading '+', so it is skipped first; text that does not parse leaves d
// at 0.0.
double dxf_real(std::string_view value) {
  const char* s = value.data();
  const char* end = s + value.size();
  if (s != end && *s == '+') ++s;
  double d = 0.0;
  std::from_chars(s, end, d, std::chars_format::general);
  return d;
}

// The value is parsed into a 64-bit integer so that larger numbers can be clamped to the int range
// rather than rejected, e.g. "3000000000" gives INT32_MAX.
int dxf_integer(std::string_view value) {
  const char* s = value.data();
  const char* end = s + value.size();
  if (s != end && *s == '+') ++s;
  int64_t n = 0;
  std::from_chars(s, end, n);
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return int(n);
}

uint64_t dxf_handle_value(std::string_view value) {
  const size_t first = value.find_first_not_of(" \t"), last = value.find_last_not_of(" \t");
  // More than 16 hex digits cannot fit in 64 bits, and an all-blank value has no digits; both give
  // 0.
  if (first == std::string_view::npos || last - first + 1 > 16) return 0;
  uint64_t n = 0;
  const char* end = value.data() + last + 1;
  const auto parsed = std::from_chars(value.data() + first, end, n, 16);
  // The digits must reach the trimmed end exactly, so " 1A " gives 26 but "1G" gives 0.
  return parsed.ec == std::errc() && parsed.ptr == end ? n : 0;
}

// A linear scan that returns the earliest match, so later groups with the same code are reached
// only through texts().
const std::string_view* Dxf_Record::find(int code) const {
  for (const Dxf_Group& g : groups) {
    if (g.code == code) return &g.value;
  }
  return nullptr;
}

std::string Dxf_Record::text(int code, const std::string& fallback) const {
  const std::string_view* v = find(code);
  return v ? std::string(*v) : fallback;
}

double Dxf_Record::real(int code, double fallback) const {
  const std::string_view* v = find(code);
  return v ? dxf_real(*v) : fallback;
}

int Dxf_Record::integer(int code, int fallback) const {
  const std::string_view* v = find(code);
  return v ? dxf_integer(*v) : fallback;
}

std::vector<std::string> Dxf_Record::texts(int code) const {
  std::vector<std::string> out;
  for (const Dxf_Group& g : groups) {
    if (g.code == code) out.emplace_back(g.value);
  }
  return out;
}

void Dxf_Record::split_embedded(Dxf_Record& own, Dxf_Record& embedded) const {
  auto at = std::find_if(groups.begin(), groups.end(), [](const Dxf_Group& g) {
    return g.code == kDxfEmbeddedMarker && g.value == "Embedded Object";
  });
  own.type = embedded.type = type;
  own.groups.assign(groups.begin(), at);
  // The marker group itself goes to neither half; without a marker, at equals end and embedded
  // gets no groups.
  embedded.groups.assign(at == groups.end() ? at : at + 1, groups.end());
}

void dxf_each_record(const std::string& text, const std::function<void(const Dxf_Record&)>& each) {
  Dxf_Record record;
  size_t pos = 0;
  // The guarded text is "code\nvalue\n" pairs, one group a pair.
  auto line = [&](std::string_view& out) {
    // A final line without '\n' is still read, because end falls back to the text's size.
    if (pos >= text.size()) return false;
    const void* nl = std::memchr(text.data() + pos, '\n', text.size() - pos);
    const size_t end = nl ? size_t(static_cast<const char*>(nl) - text.data()) : text.size();
    out = std::string_view(text).substr(pos, end - pos);
    pos = end + 1;
    return true;
  };
  std::string_view code, value;
  // A trailing code line with no value line is dropped.
  while (line(code) && line(value)) {
    const int c = dxf_integer(code);
    // Groups before the first 0 group are cleared here without ever being passed to each.
    if (c == 0) {
      if (!record.type.empty()) each(record);
      record.type = std::string(value);
      record.groups.clear();
      continue;
    }
    record.groups.push_back(Dxf_Group{c, value});
  }
  if (!record.type.empty()) each(record);
}
