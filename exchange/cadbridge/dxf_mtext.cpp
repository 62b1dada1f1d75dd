// Multi-line text: inline codes, wrapping and placing.
#include "exchange/cadbridge/dxf_mtext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "database/entities/mb_line.h"
#include "database/entities/mb_solid.h"
#include "database/entities/mb_text.h"
#include "exchange/cadbridge/dxf_builder.h"
#include "exchange/cadbridge/dxf_codes.h"
#include "exchange/cadbridge/dxf_ocs.h"

namespace {

// How a colour of a newer object's colour groups is given, in its top byte:
// by a colour number in its low byte, or by red, green and blue in the
// three low bytes (the others are by layer, by block or none).
constexpr unsigned kRawColorRgb = 0xC2, kRawColorAci = 0xC3;

// Braces nested deeper than this are read as if they were not there.
constexpr size_t kMaxDepth = 64;
// Baseline to baseline, of the capital height, at a spacing factor of 1.
constexpr double kLineSpacing = 5.0 / 3.0;
constexpr double kMinSpacing = 0.25, kMaxSpacing = 4.0;
// Tab stops a paragraph keeps at most.
constexpr size_t kMaxTabs = 64;

class Decoder {
 public:
  Decoder(const std::string& raw, const Dxf_Mtext_Format& base) : s_(raw), format_(base) {
    out_.emplace_back();
  }

  std::vector<Dxf_Mtext_Paragraph> run(bool* cut) {
    while (i_ < s_.size() && !cut_) step();
    if (cut) *cut = cut_;
    return std::move(out_);
  }

 private:
  void step() {
    const unsigned char c = static_cast<unsigned char>(s_[i_]);
    if (c >= 0x81 && c <= 0xFE) {
      // A double-byte character whole: its second byte may be '\\' or a brace.
      if (i_ + 1 < s_.size()) append(s_.substr(i_, 2));
      i_ += 2;
      return;
    }
    if (c >= 0x80) {  // a byte of its own (the missing-character byte 0xFF)
      append(s_.substr(i_++, 1));
      return;
    }
    ++i_;
    switch (c) {
      case '{':
        if (stack_.size() < kMaxDepth) {
          stack_.push_back(format_);
        } else {
          ++ignored_;
        }
        return;
      case '}':
        if (ignored_ > 0) {
          --ignored_;
        } else if (!stack_.empty()) {
          format_ = stack_.back();
          stack_.pop_back();
        }
        return;
      case '^': caret(); return;
      case '\t': append(std::string(1, kDxfTab)); return;
      case '\\': code(); return;
      default: append(std::string(1, char(c))); return;
    }
  }

  // A tab, a new paragraph or a caret; other control characters draw nothing.
  void caret() {
    const int code = i_ < s_.size() ? dxf_caret_code(s_[i_]) : kDxfNotCaretCode;
    if (code != kDxfNotCaretCode) ++i_;
    if (code == kDxfTab) {
      append(std::string(1, kDxfTab));
    } else if (code == '\n') {
      paragraph();
    } else if (code == kDxfCaret || code == kDxfNotCaretCode) {
      append(std::string(1, kDxfCaret));
    }
  }

  void code() {
    if (i_ >= s_.size()) return;
    const char k = s_[i_++];
    switch (k) {
      case 'P':
      case 'X': paragraph(); return;
      case 'N':
        paragraph();
        out_.back().column_break = true;
        return;
      case '~': append(std::string(1, kDxfNoBreak)); return;
      case '\\':
      case '{':
      case '}': append(std::string(1, k)); return;
      case 'L': format_.strokes |= kDxfUnderline; return;
      case 'l': format_.strokes &= ~kDxfUnderline; return;
      case 'O': format_.strokes |= kDxfOverline; return;
      case 'o': format_.strokes &= ~kDxfOverline; return;
      case 'K': format_.strokes |= kDxfStrikeThrough; return;
      case 'k': format_.strokes &= ~kDxfStrikeThrough; return;
      case 'p': paragraph_code(argument()); return;
      case 'f':
      case 'F': font_switch(k, argument()); return;
      case 'A':
      case 'a':
      case 'T': number(true); return;
      case 'H': scaled(format_.height, number(true)); return;
      case 'W': scaled(format_.width, number(true)); return;
      case 'Q': format_.oblique = dxf_real(number(false)) * kDxfDegree; return;
      case 'C': {
        const std::string v = number(false);
        if (v.empty()) return;
        const int aci = dxf_integer(v);
        format_.color = aci == kDxfByBlock   ? kDxfMtextByBlock
                        : aci == kDxfByLayer ? kDxfMtextByLayer
                                             : int64_t(dxf_aci_color(aci));
        return;
      }
      case 'c': {
        // Written with red in the low byte (\c255; is red), as a GDI
        // colour is, unlike group 420's 0xRRGGBB.
        const std::string v = number(false);
        if (v.empty()) return;
        format_.color = int64_t(uint32_t(dxf_integer(v)) & 0xFFFFFFu);
        return;
      }
      case 'S': stacked(argument()); return;
      case 'U':
      case 'u':
      case 'M':
      case 'm':
        // Kept whole for the kernel's text, which draws the code point.
        append(std::string("\\") + k);
        return;
      default: append(std::string("\\") + k); return;
    }
  }

  // The value of a code, up to its ';' (or the end).
  std::string argument() {
    const size_t end = s_.find(';', i_);
    std::string v = s_.substr(i_, end == std::string::npos ? std::string::npos : end - i_);
    i_ = end == std::string::npos ? s_.size() : end + 1;
    return v;
  }

  // The number of a code, which ends where its digits end ("\C1red" is red
  // "red"), and the ';' after it if there is one. `relative` takes a
  // trailing 'x' too.
  std::string number(bool relative) {
    const size_t start = i_;
    if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
    bool exponent = false;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if ((c >= '0' && c <= '9') || c == '.') {
        ++i_;
      } else if ((c == 'e' || c == 'E') && !exponent && i_ + 1 < s_.size() &&
                 ((s_[i_ + 1] >= '0' && s_[i_ + 1] <= '9') || s_[i_ + 1] == '+' || s_[i_ + 1] == '-')) {
        exponent = true;
        i_ += 2;
      } else {
        break;
      }
    }
    if (relative && i_ < s_.size() && (s_[i_] == 'x' || s_[i_] == 'X')) ++i_;
    std::string v = s_.substr(start, i_ - start);
    if (i_ < s_.size() && s_[i_] == ';') ++i_;
    return v;
  }

  // "\\fSimSun|b0|i0;" names a TrueType family, "\\Fromans;" a shape font
  // (a name with an extension is a font file either way); bold, italic,
  // code page and pitch are left out. No name changes nothing.
  void font_switch(char k, const std::string& v) {
    std::string name = v.substr(0, v.find('|'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return;
    if (name.find('.') != std::string::npos) {
      format_.font = name;
    } else if (k == 'F') {
      format_.font = name + ".shx";
    } else {
      format_.font = dxf_family_font(name);
    }
  }

  // "2.5" sets the value, "0.5x" scales it; nothing sound changes nothing.
  static void scaled(double& value, const std::string& v) {
    if (v.empty()) return;
    const bool relative = v.back() == 'x' || v.back() == 'X';
    const double d = dxf_real(relative ? v.substr(0, v.size() - 1) : v);
    if (!(d > 0.0) || !std::isfinite(d)) return;
    value = relative ? value * d : d;
  }

  // "1/2", "1#2" and "1^2": the upper part up to the first separator not
  // escaped by a backslash, the lower part after it; without a separator
  // the text is plain. "2^" is a 2 standing high, "^2" one standing low.
  void stacked(const std::string& v) {
    std::string upper, lower;
    Dxf_Stack kind = Dxf_Stack::kNone;
    for (size_t k = 0; k < v.size(); ++k) {
      char c = v[k];
      bool escaped = false;
      if (c == '\\' && k + 1 < v.size()) {
        c = v[++k];
        escaped = true;
      }
      std::string& side = kind == Dxf_Stack::kNone ? upper : lower;
      if (static_cast<unsigned char>(c) >= 0x80 && k + 1 < v.size()) {
        side += v.substr(k, 2);
        ++k;
      } else if (kind == Dxf_Stack::kNone && !escaped && (c == '^' || c == '/' || c == '#')) {
        kind = c == '^' ? Dxf_Stack::kOver : c == '/' ? Dxf_Stack::kLine : Dxf_Stack::kSlanted;
        // A tolerance is written "\S+0.1^ -0.2;": the space is the
        // stack's, not the lower part's.
        if (c == '^' && k + 1 < v.size() && v[k + 1] == ' ') ++k;
      } else {
        side += c;
      }
    }
    if (kind == Dxf_Stack::kNone) {
      append(upper);
      return;
    }
    out_.back().pieces.push_back(Dxf_Mtext_Piece{upper, format_, kind, lower});
  }

  // "\p...;" holds, after an optional 'x', items parted by commas: the
  // first line's indent 'i', the left and right indents 'l' and 'r', the
  // alignment 'q' and last the tab stops 't' (each stop parted by commas,
  // one written "c..." or "r..." taken as a left one). '*' puts an item
  // back as it was at first. They hold for this paragraph and those after.
  void paragraph_code(const std::string& v) {
    size_t k = !v.empty() && v[0] == 'x' ? 1 : 0;
    auto value = [&v, &k]() {
      const size_t end = std::min(v.find(',', k), v.size());
      std::string out = v.substr(k, end - k);
      k = std::min(end + 1, v.size());
      return out;
    };
    auto indent = [](double& to, const std::string& s) {
      const double d = dxf_real(s);
      to = s == "*" || !std::isfinite(d) ? 0.0 : d;
    };
    while (k < v.size()) {
      const char item = v[k++];
      switch (item) {
        case 'i': indent(indents_.first, value()); break;
        case 'l': indent(indents_.left, value()); break;
        case 'r': indent(indents_.right, value()); break;
        case 'q': align(value()); break;
        case 't':
          indents_.tabs.clear();
          for (std::string stop = value(); !stop.empty(); stop = value()) {
            const size_t at = stop[0] == 'c' || stop[0] == 'r' ? 1 : 0;
            const double d = dxf_real(stop.substr(at));
            if (d > 0.0 && std::isfinite(d) && indents_.tabs.size() < kMaxTabs) indents_.tabs.push_back(d);
          }
          break;
        default: value(); break;
      }
    }
    out_.back().align = align_;
    out_.back().indents = indents_;
  }

  void align(const std::string& v) {
    switch (v.empty() ? '\0' : v[0]) {
      case 'c': align_ = Dxf_Paragraph_Align::kCenter; break;
      case 'r': align_ = Dxf_Paragraph_Align::kRight; break;
      case 'l':
      case 'd': align_ = Dxf_Paragraph_Align::kLeft; break;
      case 'j': align_ = Dxf_Paragraph_Align::kJustified; break;
      case '*': align_ = Dxf_Paragraph_Align::kAttachment; break;
      default: break;
    }
  }

  void paragraph() {
    if (out_.size() >= kDxfMaxMtextLines) {
      cut_ = true;
      return;
    }
    out_.emplace_back();
    out_.back().align = align_;
    out_.back().indents = indents_;
  }

  void append(const std::string& text) {
    std::vector<Dxf_Mtext_Piece>& p = out_.back().pieces;
    if (!p.empty() && p.back().format == format_ && p.back().stack == Dxf_Stack::kNone) {
      p.back().text += text;
    } else {
      p.push_back(Dxf_Mtext_Piece{text, format_, Dxf_Stack::kNone, std::string()});
    }
  }

  const std::string& s_;
  size_t i_ = 0;
  Dxf_Mtext_Format format_;
  std::vector<Dxf_Mtext_Format> stack_;
  size_t ignored_ = 0;
  bool cut_ = false;
  Dxf_Paragraph_Align align_ = Dxf_Paragraph_Align::kAttachment;
  Dxf_Paragraph_Indents indents_;
  std::vector<Dxf_Mtext_Paragraph> out_;
};

struct Word {
  std::string text;
  Dxf_Mtext_Format format;
  int spaces_before;  // how many spaces; or tabs, when `tabs`
  double width;
  Dxf_Stack stack = Dxf_Stack::kNone;
  std::string lower;                // of a stack
  Dxf_Mtext_Format space_format{};  // of the space before: its strokes run over it
  int tabs = 0;                     // before the word
  // Whether a line may break before the word: after a space or a tab, or
  // where CJK text may break. A word glued to the one before in another
  // look ("mag{\C3;na}") moves to the next line with it.
  bool break_before = true;
};

// A paragraph's indents and tab stops in drawing units.
struct Indents {
  double first = 0.0, left = 0.0, right = 0.0;
  std::vector<double> tabs;
  double spacing = 0.0;  // of the stops after the given ones

  Indents() = default;
  Indents(const Dxf_Paragraph_Indents& in, double height)
      : first((in.left + in.first) * height),
        left(in.left * height),
        right(in.right * height),
        spacing(kDxfTabSpacing * height) {
    for (double t : in.tabs) tabs.push_back(t * height);
  }
  // The first stop past x, measured from the column's left edge.
  double next_tab(double x) const {
    for (double t : tabs) {
      if (t > x + 1e-9) return t;
    }
    if (!(spacing > 0.0)) return x;
    const double from = tabs.empty() ? 0.0 : std::max(0.0, tabs.back());
    return from + (std::floor((x - from) / spacing + 1e-9) + 1.0) * spacing;
  }
};

struct Line {
  std::vector<Word> words;
  Dxf_Paragraph_Align align = Dxf_Paragraph_Align::kAttachment;
  bool column_break = false;
  const Indents* indents = nullptr;
  double indent = 0.0;   // of this line from the column's left edge
  double stretch = 0.0;  // added to each space between its words (a justified line)
};

std::string shown(std::string text) {
  std::replace(text.begin(), text.end(), kDxfNoBreak, ' ');
  std::replace(text.begin(), text.end(), kDxfTab, ' ');
  return text;
}

// Measures texts of one style, remembering the width of a space per look.
class Measure {
 public:
  Measure(Dxf_Target& target, const std::string& style, Dxf_Text_Flow flow)
      : target_(target), style_(style), flow_(flow) {}

  double width(const std::string& text, const Dxf_Mtext_Format& f) {
    return text.empty() ? 0.0 : target_.width(shown(text), look(f));
  }

  double space(const Dxf_Mtext_Format& f) {
    const auto key = std::make_tuple(f.height, f.width, f.font);
    auto it = spaces_.find(key);
    if (it != spaces_.end()) return it->second;
    const double s = std::max(0.0, width("i i", f) - width("ii", f));
    spaces_.emplace(key, s);
    return s;
  }

  // A word's width; a stack is as wide as its wider part, or as both
  // parts side by side when slanted.
  double width(const Word& w) {
    if (w.stack == Dxf_Stack::kNone) return width(w.text, w.format);
    const double upper = width(w.text, w.format), lower = width(w.lower, w.format);
    return w.stack == Dxf_Stack::kSlanted ? upper + lower : std::max(upper, lower);
  }

  // How far the next character stands from a word's start: its width
  // before another copy of itself.
  double advance(const Word& w) {
    if (w.stack != Dxf_Stack::kNone) return width(w);
    return width(w.text + w.text, w.format) - width(w.text, w.format);
  }

  Dxf_Text_Look look(const Dxf_Mtext_Format& f) const {
    Dxf_Text_Look l;
    l.style = target_.font_style(style_, f.font);
    l.height = f.height;
    l.width = f.width;
    l.oblique = f.oblique;
    l.flow = flow_;
    return l;
  }

 private:
  Dxf_Target& target_;
  std::string style_;
  Dxf_Text_Flow flow_;
  std::map<std::tuple<double, double, std::string>, double> spaces_;
};

// A stack's parts are each of the text's height; stacked one over the
// other they stand in a cell this many times both heights tall, the
// divider halfway up.
constexpr double kStackCell = 1.2;

// How tall a word stands above its baseline, of its height.
double word_height(const Word& w) {
  if (w.stack == Dxf_Stack::kNone) return 1.0;
  return w.stack == Dxf_Stack::kSlanted ? 2.0 : 2.0 * kStackCell;
}

// Double-byte punctuation (GBK) that closes, which no line starts with:
// ，。、；：？！）》」』】〕〉”’．…～％｝］
constexpr uint16_t kClosing[] = {0xA3AC, 0xA1A3, 0xA1A2, 0xA3BB, 0xA3BA, 0xA3BF, 0xA3A1, 0xA3A9,
                                 0xA1B7, 0xA1B9, 0xA1BB, 0xA1BF, 0xA1B3, 0xA1B5, 0xA1B1, 0xA1AF,
                                 0xA3AE, 0xA1AD, 0xA1AB, 0xA3A5, 0xA3FD, 0xA3DD};
// And that opens, which no line ends with: （《「『【〔〈“‘［｛
constexpr uint16_t kOpening[] = {0xA3A8, 0xA1B6, 0xA1B8, 0xA1BA, 0xA1BE, 0xA1B2,
                                 0xA1B4, 0xA1B0, 0xA1AE, 0xA3DB, 0xA3FB};
// The same marks as code points, as a "\U+" code writes them.
constexpr uint16_t kClosingPoints[] = {0xFF0C, 0x3002, 0x3001, 0xFF1B, 0xFF1A, 0xFF1F, 0xFF01, 0xFF09,
                                       0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3009, 0x201D, 0x2019,
                                       0xFF0E, 0x2026, 0xFF5E, 0xFF05, 0xFF5D, 0xFF3D};
constexpr uint16_t kOpeningPoints[] = {0xFF08, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014,
                                       0x3008, 0x201C, 0x2018, 0xFF3B, 0xFF5B};
// Single-byte marks no line starts or ends with.
constexpr char kClosingMarks[] = ",.;:!?)]}%";
constexpr char kOpeningMarks[] = "([{";

template <size_t N>
bool one_of(const uint16_t (&set)[N], uint16_t code) {
  return std::find(std::begin(set), std::end(set), code) != std::end(set);
}

// A double-byte letter of an alphabet (Greek, Cyrillic, pinyin), which
// words are spelt of like Latin ones: no line breaks within them.
bool alphabetic(uint16_t code) {
  const unsigned lead = code >> 8, trail = code & 0xFFu;
  return lead == 0xA6 || lead == 0xA7 || (lead == 0xA8 && trail >= 0xA1 && trail <= 0xC0);
}

// A character of a run as line breaking sees it: how many bytes it takes
// (a "\U+XXXX" code is one character), whether it is CJK, which a line
// may break before and after, and whether it closes (no line starts with
// it) or opens (no line ends with it).
struct Break_Class {
  size_t bytes = 1;
  bool cjk = false, closes = false, opens = false;
};

Break_Class break_class(const std::string& run, size_t i) {
  Break_Class c;
  const unsigned char lead = static_cast<unsigned char>(run[i]);
  const auto hex = [](char h) { return std::isxdigit(static_cast<unsigned char>(h)) != 0; };
  if (lead == '\\' && i + 6 < run.size() && (run[i + 1] == 'U' || run[i + 1] == 'u') && run[i + 2] == '+' &&
      std::all_of(run.begin() + long(i) + 3, run.begin() + long(i) + 7, hex)) {
    const unsigned point = unsigned(std::strtoul(run.substr(i + 3, 4).c_str(), nullptr, 16));
    c.bytes = 7;
    // CJK radicals, symbols and punctuation, kana, ideographs, Hangul,
    // compatibility ideographs, full-width forms.
    c.cjk = (point >= 0x2E80 && point <= 0x9FFF) || (point >= 0xAC00 && point <= 0xD7AF) ||
            (point >= 0xF900 && point <= 0xFAFF) || (point >= 0xFF00 && point <= 0xFFEF);
    c.closes = one_of(kClosingPoints, uint16_t(point));
    c.opens = one_of(kOpeningPoints, uint16_t(point));
  } else if (lead >= 0x80 && i + 1 < run.size()) {
    const uint16_t code = uint16_t(lead << 8 | static_cast<unsigned char>(run[i + 1]));
    c.bytes = 2;
    c.cjk = !alphabetic(code);
    c.closes = one_of(kClosing, code);
    c.opens = one_of(kOpening, code);
  } else {
    c.closes = lead && std::strchr(kClosingMarks, lead);
    c.opens = lead && std::strchr(kOpeningMarks, lead);
  }
  return c;
}

// A run of text without spaces cut where a line may break: before and
// after a CJK character, unless what follows closes or what comes before
// opens.
std::vector<std::string> breakable_parts(const std::string& run) {
  std::vector<std::string> parts(1);
  Break_Class previous;
  for (size_t i = 0; i < run.size();) {
    const Break_Class c = break_class(run, i);
    if ((c.cjk || previous.cjk) && !parts.back().empty() && !c.closes && !previous.opens) parts.emplace_back();
    parts.back().append(run, i, c.bytes);
    previous = c;
    i += c.bytes;
  }
  return parts;
}

// Where words part: a space, a tab.
constexpr char kBreaks[] = {' ', kDxfTab, '\0'};

// The words of a paragraph, split at spaces and tabs (non-breaking spaces
// excepted) and where CJK text may break, each knowing how many spaces
// stand before it; a stack is one word.
std::vector<Word> words_of(const Dxf_Mtext_Paragraph& p) {
  std::vector<Word> words;
  int spaces = 0, tabs = 0;
  Dxf_Mtext_Format space_format;
  // The last character of the word before, where no space parts them.
  Break_Class last;
  bool glued = false;
  // Spaces before a word all count; tabs stand for them where there are any.
  auto before = [&] { return tabs ? 1 : spaces; };
  auto add = [&](Word w, bool may_break) {
    w.tabs = tabs;
    w.break_before = spaces > 0 || tabs > 0 || !glued || may_break;
    words.push_back(std::move(w));
    spaces = 0;
    tabs = 0;
    glued = true;
  };
  for (const Dxf_Mtext_Piece& piece : p.pieces) {
    if (piece.stack != Dxf_Stack::kNone) {
      add(Word{piece.text, piece.format, before(), 0.0, piece.stack, piece.lower, space_format}, false);
      last = Break_Class();
      continue;
    }
    size_t start = 0;
    while (start <= piece.text.size()) {
      size_t end = piece.text.find_first_of(kBreaks, start);
      if (end == std::string::npos) end = piece.text.size();
      if (end > start) {
        bool first = true;
        for (std::string& part : breakable_parts(piece.text.substr(start, end - start))) {
          // Within a run the parts part where CJK text may break; the first
          // meets the word before by the same rule.
          const Break_Class opening = break_class(part, 0);
          const bool may_break = !first || ((opening.cjk || last.cjk) && !opening.closes && !last.opens);
          for (size_t i = 0; i < part.size(); i += last.bytes) last = break_class(part, i);
          add(Word{std::move(part), piece.format, before(), 0.0, Dxf_Stack::kNone, {}, space_format}, may_break);
          first = false;
        }
      }
      if (end < piece.text.size() && piece.text[end] == kDxfTab) {
        ++tabs;
      } else if (end < piece.text.size()) {
        ++spaces;
        space_format = piece.format;
      }
      if (end < piece.text.size()) last = Break_Class();
      start = end + 1;
    }
  }
  return words;
}

// How far a word stands from where its line's ink ends at x: on to the tab
// stops it follows, or the width of the spaces before it after another
// word.
double gap_before(const Word& w, const Line& line, double x, bool first, Measure& measure) {
  if (w.tabs > 0 && line.indents) {
    double at = line.indent + x;
    for (int t = 0; t < w.tabs; ++t) at = line.indents->next_tab(at);
    return at - line.indent - x;
  }
  return w.spaces_before > 0 && !first ? w.spaces_before * measure.space(w.format) : 0.0;
}

// A text, a line or a fill of a laid-out line, at x along it and y above
// its baseline.
struct Laid_Text {
  std::unique_ptr<MB_Text> text;
  double x, y;
  int64_t color;
};
struct Laid_Segment {
  double x1, y1, x2, y2;
  int64_t color;
};

struct Laid {
  std::vector<Laid_Text> texts;
  std::vector<Laid_Segment> segments;
  // The line's width: where its last run starts plus that run's width,
  // measured only when asked for (a line at its left end in a column of a
  // given width needs none).
  double last_run_x = 0.0;
  std::string last_run;
  Dxf_Mtext_Format last_run_format;
  double width(Measure& measure) {
    if (!last_run.empty()) {
      last_run_x += measure.width(last_run, last_run_format);
      last_run.clear();
    }
    return last_run_x;
  }
  double cap;  // how far the line stands above its baseline
  Dxf_Paragraph_Align align;
  bool column_break;
  double indent, right;  // the line's room in its column: from indent to right before the column's right edge
};

// Lays out one line's words from x = 0: runs of one look become single
// texts; stacks their parts and divider; strokes their lines.
Laid lay_line(Line& line, Measure& measure, MB_Drawing& drawing, double base_height) {
  Laid l;
  l.cap = base_height;
  l.align = line.align;
  l.column_break = line.column_break;
  l.indent = line.indent;
  l.right = line.indents ? line.indents->right : 0.0;
  std::vector<Word>& words = line.words;
  double x = 0.0;
  bool first_cap = true;
  // A stroke that goes on where the same stroke ended lengthens it.
  std::vector<size_t> stroke_segments;
  auto stroke = [&l, &stroke_segments](double x1, double x2, double y, int64_t color) {
    for (size_t i : stroke_segments) {
      Laid_Segment& s = l.segments[i];
      if (s.x2 == x1 && s.y1 == y && s.color == color) {
        s.x2 = x2;
        return;
      }
    }
    stroke_segments.push_back(l.segments.size());
    l.segments.push_back(Laid_Segment{x1, y, x2, y, color});
  };
  auto strokes = [&stroke](const Dxf_Mtext_Format& f, double x1, double x2) {
    const double h = f.height;
    if (f.strokes & kDxfUnderline) stroke(x1, x2, -h * kDxfStrokeGap, f.color);
    if (f.strokes & kDxfStrikeThrough) stroke(x1, x2, h / 2, f.color);
    if (f.strokes & kDxfOverline) stroke(x1, x2, h * (1 + kDxfStrokeGap), f.color);
  };
  for (size_t k = 0; k < words.size();) {
    const Dxf_Mtext_Format& f = words[k].format;
    double gap = gap_before(words[k], line, x, k == 0, measure);
    if (k > 0 && words[k].tabs == 0 && words[k].spaces_before > 0) gap += line.stretch;
    // The space between two words has the strokes it was written with:
    // "\Lone two\l" is underlined throughout, "\Oone\o \Otwo" not over
    // its space.
    if (gap > 0.0 && words[k].tabs == 0) strokes(words[k].space_format, x, x + gap);
    x += gap;
    const double from = x;
    const double tall = word_height(words[k]) * f.height;
    l.cap = first_cap ? tall : std::max(l.cap, tall);
    first_cap = false;
    if (words[k].stack != Dxf_Stack::kNone) {
      const Word& w = words[k];
      const double h = f.height, upper = measure.width(w.text, f), lower = measure.width(w.lower, f);
      const double width = measure.width(w);
      auto part = [&](const std::string& text, double px, double py) {
        if (!text.empty())
          l.texts.push_back(Laid_Text{dxf_new_text(drawing, shown(text), measure.look(f)), px, py, f.color});
      };
      if (w.stack == Dxf_Stack::kSlanted) {
        part(w.text, x, h);
        part(w.lower, x + upper, 0.0);
        const double d = std::min(width, 2 * h) / 2;
        l.segments.push_back(Laid_Segment{x + upper - d, h - d, x + upper + d, h + d, f.color});
      } else {
        part(w.text, x + (width - upper) / 2, (2 * kStackCell - 1) * h);
        part(w.lower, x + (width - lower) / 2, 0.0);
        if (w.stack == Dxf_Stack::kLine) {
          l.segments.push_back(Laid_Segment{x, kStackCell * h, x + width, kStackCell * h, f.color});
        }
      }
      strokes(f, from, x + width);
      x += width;
      ++k;
      continue;
    }
    std::string text;
    size_t j = k;
    for (; j < words.size() && words[j].format == f && words[j].stack == Dxf_Stack::kNone &&
           (j == k || !words[j].spaces_before || words[j].space_format.strokes == f.strokes) &&
           (j == k || !words[j].spaces_before || line.stretch == 0.0) &&
           (j == k || words[j].tabs == 0);
         ++j) {
      if (j > k) text.append(size_t(words[j].spaces_before), ' ');
      text += words[j].text;
    }
    k = j;
    l.texts.push_back(Laid_Text{dxf_new_text(drawing, shown(text), measure.look(f)), x, 0.0, f.color});
    if (k == words.size() && !f.strokes) {
      l.last_run = std::move(text);
      l.last_run_format = f;
      break;
    }
    const double w = measure.width(text, f);
    strokes(f, from, x + w);
    x += w;
  }
  l.last_run_x = x;
  return l;
}

}  // namespace

std::vector<Dxf_Mtext_Paragraph> dxf_mtext_decode(const std::string& raw, const Dxf_Mtext_Format& base, bool* cut) {
  return Decoder(raw, base).run(cut);
}

std::vector<std::string> dxf_mtext_plain(const std::string& raw) {
  std::vector<std::string> out;
  for (const Dxf_Mtext_Paragraph& p : dxf_mtext_decode(raw, Dxf_Mtext_Format())) {
    std::string line;
    for (const Dxf_Mtext_Piece& piece : p.pieces) {
      line += piece.text;
      if (piece.stack != Dxf_Stack::kNone && !piece.text.empty() && !piece.lower.empty()) line += '/';
      line += piece.lower;
    }
    out.push_back(shown(line));
  }
  return out;
}

double dxf_place_mtext(const std::string& raw, const Dxf_Mtext_Frame& frame, const Dxf_Record& from,
                       Dxf_Target& target) {
  // Each run, stroke and fill is placed from the groups placing reads, not
  // from all the text's groups each time.
  const Dxf_Record placed_from = Dxf_Target::placing(from);
  // Runs by layer or by block are placed as the text would be in that colour.
  auto recoloured = [&placed_from](std::string_view aci) {
    Dxf_Record r{placed_from.type, {}};
    for (const Dxf_Group& g : placed_from.groups) {
      if (g.code != kDxfColorCode && g.code != kDxfTrueColorCode) r.groups.push_back(g);
    }
    r.groups.push_back(Dxf_Group{kDxfColorCode, aci});
    return r;
  };
  static const std::string by_layer_value = std::to_string(kDxfByLayer), by_block_value = std::to_string(kDxfByBlock);
  const Dxf_Record by_layer = recoloured(by_layer_value), by_block = recoloured(by_block_value);
  auto source = [&](int64_t color) -> const Dxf_Record& {
    return color == kDxfMtextByLayer ? by_layer : color == kDxfMtextByBlock ? by_block : placed_from;
  };
  Dxf_Mtext_Format base;
  base.height = frame.height > 0.0 ? frame.height : target.header().text_size;
  base.color = frame.color;
  bool cut = false;
  const std::vector<Dxf_Mtext_Paragraph> paragraphs = dxf_mtext_decode(raw, base, &cut);
  if (cut) target.skip("MTEXT lines past " + std::to_string(kDxfMaxMtextLines));
  Measure measure(target, frame.style, frame.flow);
  const Dxf_Mtext_Columns& columns = frame.columns;
  const bool in_columns = columns.kind != Dxf_Column_Kind::kNone;
  // Lines wrap at the column's width, else at the reference width.
  const double wrap = in_columns && columns.width > 0.0 ? columns.width : frame.box_width;

  // Paragraphs into lines: greedy at the wrapping width, one line each
  // without one.
  std::vector<Line> lines;
  std::vector<Indents> indents;  // of each paragraph, which its lines point to
  indents.reserve(paragraphs.size());
  for (const Dxf_Mtext_Paragraph& p : paragraphs) {
    std::vector<Word> words = words_of(p);
    indents.emplace_back(p.indents, base.height);
    const Indents& in = indents.back();
    lines.emplace_back();
    lines.back().align = p.align;
    lines.back().column_break = p.column_break && in_columns;
    lines.back().indents = &in;
    lines.back().indent = in.first;
    const size_t first_line = lines.size() - 1;
    if (wrap <= 0.0) {
      lines.back().words = std::move(words);
      continue;
    }
    // x: where the line's ink ends so far. Parts glued to the one before
    // (no space between) stand one advance after it; `glued` is where the
    // run of them starts plus their advances, the last word's advance
    // measured only when a part is glued to it.
    double x = 0.0, glued = 0.0;
    // Where on the line the run of words glued together that ends it starts.
    size_t run_start = 0;
    // Where the line's ink ends with `w` put after the word `before` (null
    // for none) that ends it at `at`.
    auto end_with = [&measure](const Line& l, const Word* before, const Word& w, double at, double& glue) {
      const bool joined = before && !w.spaces_before && before->format == w.format &&
                          before->stack == Dxf_Stack::kNone && w.stack == Dxf_Stack::kNone;
      if (joined) glue += measure.advance(*before);
      const double gap = gap_before(w, l, at, !before, measure);
      if (joined) return glue + w.width;
      glue = at + gap;
      return at + gap + w.width;
    };
    for (Word& w : words) {
      w.width = measure.width(w);
      double glue = glued;
      std::vector<Word>& line = lines.back().words;
      const double end = end_with(lines.back(), line.empty() ? nullptr : &line.back(), w, x, glue);
      // The line breaks before the word, or before the words glued to it;
      // one glued together from its start overflows.
      const size_t run = w.break_before ? line.size() : run_start;
      if (line.empty() || end <= wrap - lines.back().indent - in.right || run == 0) {
        if (w.break_before) run_start = line.size();
        glued = glue;
        x = end;
        line.push_back(std::move(w));
        continue;
      }
      std::vector<Word> moved(std::make_move_iterator(line.begin() + long(run)),
                              std::make_move_iterator(line.end()));
      line.erase(line.begin() + long(run), line.end());
      moved.push_back(std::move(w));
      moved.front().spaces_before = 0;
      moved.front().tabs = 0;
      lines.emplace_back();
      lines.back().align = p.align;
      lines.back().indents = &in;
      lines.back().indent = in.left;
      x = glued = 0.0;
      run_start = 0;
      for (Word& m : moved) {
        std::vector<Word>& now = lines.back().words;
        x = end_with(lines.back(), now.empty() ? nullptr : &now.back(), m, x, glued);
        now.push_back(std::move(m));
      }
    }
    if (p.align != Dxf_Paragraph_Align::kJustified) continue;
    // Each line of a justified paragraph but its last (and one with tabs)
    // spreads what room it leaves over the spaces between its words.
    for (size_t i = first_line; i + 1 < lines.size(); ++i) {
      Line& l = lines[i];
      double ink = 0.0, glue = 0.0;
      int gaps = 0;
      bool tabbed = false;
      for (size_t k = 0; k < l.words.size(); ++k) {
        const Word& w = l.words[k];
        ink = end_with(l, k ? &l.words[k - 1] : nullptr, w, ink, glue);
        tabbed = tabbed || w.tabs > 0;
        if (k > 0 && w.spaces_before > 0) ++gaps;
      }
      const double room = wrap - l.indent - in.right;
      if (!tabbed && gaps > 0 && room > ink) l.stretch = (room - ink) / gaps;
    }
  }
  if (lines.size() > kDxfMaxMtextLines) {
    if (!cut) target.skip("MTEXT lines past " + std::to_string(kDxfMaxMtextLines));
    lines.resize(kDxfMaxMtextLines);
  }
  if (lines.empty()) return 0.0;

  std::vector<Laid> laid;
  laid.reserve(lines.size());
  for (Line& line : lines) laid.push_back(lay_line(line, measure, target.drawing(), base.height));
  // Set in columns (as its texts are), the lines are laid out as ever in a
  // frame turned a quarter turn clockwise: each runs down the page, the
  // next to its left. The attachment point's row and column trade places:
  // the top left of the columns is the bottom left of the lines.
  bool in_text_columns = false;
  for (const Laid& l : laid) {
    if (l.texts.empty()) continue;
    in_text_columns = dxf_vertical(*l.texts.front().text);
    break;
  }
  const double turn = in_text_columns ? frame.angle - qm_pi / 2 : frame.angle;

  // Lines down their columns: a column break, or in dynamic columns a line
  // reaching below the column's height, starts the next column.
  const double spacing = kLineSpacing * std::clamp(frame.spacing, kMinSpacing, kMaxSpacing);
  auto column_height = [&columns](size_t c) {
    if (c < columns.heights.size()) return c + 1 == columns.heights.size() ? 0.0 : columns.heights[c];
    return columns.height;
  };
  std::vector<double> baselines(laid.size());
  std::vector<size_t> column_of(laid.size());
  std::vector<double> column_bottom(1, 0.0);
  size_t column = 0;
  for (size_t i = 0; i < laid.size(); ++i) {
    double baseline = i == 0 ? -laid[i].cap : baselines[i - 1] - spacing * laid[i].cap;
    const bool first_in_column = i == 0 || laid[i].column_break;
    bool next = i > 0 && laid[i].column_break;
    if (!next && i > 0 && columns.kind == Dxf_Column_Kind::kDynamic && column_of[i - 1] == column) {
      const double height = column_height(column);
      next = height > 0.0 && -baseline > height + 1e-9 && !first_in_column;
    }
    if (next && column + 1 < kDxfMaxMtextLines) {
      ++column;
      column_bottom.push_back(0.0);
      baseline = -laid[i].cap;
    }
    baselines[i] = baseline;
    column_of[i] = column;
    column_bottom[column] = std::min(column_bottom[column], baseline);
  }

  int a = frame.attachment >= 1 && frame.attachment <= 9 ? frame.attachment - 1 : 0;
  if (in_text_columns) a = (2 - a % 3) * 3 + a / 3;
  const Dxf_Halign h = a % 3 == 0 ? Dxf_Halign::kLeft : a % 3 == 1 ? Dxf_Halign::kCenter : Dxf_Halign::kRight;
  Dxf_Valign v = a / 3 == 0 ? Dxf_Valign::kTop : a / 3 == 1 ? Dxf_Valign::kLowerMiddle : Dxf_Valign::kBottom;
  // Columns have no letters below or above the middle of the line: their
  // sides are the lines' baselines and capital tops.
  if (in_text_columns && v == Dxf_Valign::kLowerMiddle) v = Dxf_Valign::kUpperMiddle;
  if (in_text_columns && v == Dxf_Valign::kBottom) v = Dxf_Valign::kBaseline;
  double lowest = baselines.back();
  for (double b : column_bottom) lowest = std::min(lowest, b);
  // Columns of a set height make a frame that tall, which the attachment
  // point places as it places the fill drawn around them.
  double frame_height = 0.0;
  for (size_t k = 0; in_columns && k <= column; ++k) frame_height = std::max(frame_height, column_height(k));
  const double anchor =
      frame_height <= 0.0 || v == Dxf_Valign::kTop
          ? dxf_anchor_y(v, baselines.front(), laid.front().cap, lowest, target.x_height(measure.look(base).style))
      : v == Dxf_Valign::kBottom ? -frame_height
                                 : -frame_height / 2;
  // A column is as wide as the column width, the reference width, else as
  // the widest line; the attachment point stands at the left, middle or
  // right of all the columns.
  double width = in_columns && columns.width > 0.0 ? columns.width : frame.box_width;
  if (width <= 0.0) {
    for (Laid& l : laid) width = std::max(width, l.indent + l.width(measure) + l.right);
  }
  const double pitch = width + (in_columns ? std::max(0.0, columns.gutter) : 0.0);
  const double left = dxf_line_start(h, pitch * double(column + 1) - (pitch - width));
  const double c = std::cos(turn), s = std::sin(turn);
  auto at = [&](double x, double y) {
    y -= anchor;
    return As_Pt(frame.insert.x() + x * c - y * s, frame.insert.y() + x * s + y * c, frame.insert.z());
  };

  // The fill and frame beneath each column, from its top to its last
  // baseline (or its height), wider by the margin.
  const Dxf_Mtext_Fill& fill = frame.fill;
  if (fill.color >= 0 || fill.mask || fill.frame) {
    for (size_t k = 0; k <= column; ++k) {
      const double m = fill.margin, x1 = left + pitch * double(k) - m, x2 = x1 + width + 2 * m, y1 = m;
      const double fixed = in_columns ? column_height(k) : 0.0;
      const double y2 = (fixed > 0.0 ? -fixed : column_bottom[k]) - m;
      const As_Pt corners[4] = {at(x1, y1), at(x2, y1), at(x2, y2), at(x1, y2)};
      if (fill.color >= 0 || fill.mask) {
        MB_Solid* solid = new MB_Solid(corners[0], corners[1], corners[2], corners[3]);
        solid->mask(fill.mask);
        target.place(solid, placed_from, fill.color);
      }
      if (fill.frame) {
        for (int e = 0; e < 4; ++e) target.place(new MB_Line(corners[e], corners[(e + 1) % 4]), placed_from);
      }
    }
  }

  for (size_t i = 0; i < laid.size(); ++i) {
    Dxf_Halign line_h = h;
    if (laid[i].align == Dxf_Paragraph_Align::kLeft || laid[i].align == Dxf_Paragraph_Align::kJustified)
      line_h = Dxf_Halign::kLeft;
    if (laid[i].align == Dxf_Paragraph_Align::kCenter) line_h = Dxf_Halign::kCenter;
    if (laid[i].align == Dxf_Paragraph_Align::kRight) line_h = Dxf_Halign::kRight;
    // The line's own end against the same point of its room in the column.
    const double room = width - laid[i].indent - laid[i].right;
    const double start = left + pitch * double(column_of[i]) + laid[i].indent - dxf_line_start(line_h, room) +
                         (line_h == Dxf_Halign::kLeft ? 0.0 : dxf_line_start(line_h, laid[i].width(measure)));
    for (Laid_Text& t : laid[i].texts) {
      // A column hangs from the middle of its line's height.
      const double across = in_text_columns ? t.text->text_style().height() / 2 : 0.0;
      dxf_frame_text(*t.text, frame.insert, turn, start + t.x, baselines[i] + t.y + across - anchor);
      t.text->text_style().angle(frame.angle);
      target.place(t.text.release(), source(t.color), t.color);
    }
    for (const Laid_Segment& g : laid[i].segments) {
      target.place(new MB_Line(at(start + g.x1, baselines[i] + g.y1), at(start + g.x2, baselines[i] + g.y2)),
                   source(g.color), g.color);
    }
  }
  return width;
}
namespace {

// Bits of an MTEXT's background flags (group 90).
constexpr int kFillColor = 1, kFillCanvas = 2, kFillFrame = 16;
// Drawing directions of an MTEXT (group 72).
constexpr int kLeftToRight = 1, kTopToBottom = 3, kByStyle = 5;
// The fill reaches this many text heights past the text, less one.
constexpr double kFillScale = 1.5;

Dxf_Column_Kind column_kind(int k) {
  return k == 1 ? Dxf_Column_Kind::kStatic : k == 2 ? Dxf_Column_Kind::kDynamic : Dxf_Column_Kind::kNone;
}

// The columns of an MTEXT: in the embedded object, or in the extended data
// older versions write them to (markers of the group they stand for, each
// followed by its value).
Dxf_Mtext_Columns columns_of(const Dxf_Record& own, const Dxf_Record& embedded) {
  Dxf_Mtext_Columns c;
  c.height = std::max(0.0, own.real(46, 0.0));
  if (embedded.has(71)) {
    c.kind = column_kind(embedded.integer(71, 0));
    c.width = embedded.real(44, 0.0);
    c.gutter = embedded.real(45, 0.0);
    const size_t count = size_t(std::clamp(embedded.integer(72, 0), 0, int(kDxfMaxMtextLines)));
    // The heights one by one follow the count; a 46 before it is the
    // defined height of the whole.
    bool counted = false;
    for (const Dxf_Group& g : embedded.groups) {
      counted = counted || g.code == 72;
      if (counted && g.code == 46 && c.heights.size() < count) c.heights.push_back(dxf_real(g.value));
    }
    return c;
  }
  const std::vector<Dxf_Group>& g = own.groups;
  bool in_info = false;
  for (size_t k = 0; k < g.size(); ++k) {
    if (g[k].code == 1000) {
      if (g[k].value == "ACAD_MTEXT_COLUMN_INFO_BEGIN") in_info = true;
      if (g[k].value == "ACAD_MTEXT_COLUMN_INFO_END") in_info = false;
      if (g[k].value == "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN" && k + 2 < g.size() && dxf_integer(g[k + 1].value) == 46) {
        c.height = std::max(0.0, dxf_real(g[k + 2].value));
      }
      continue;
    }
    if (!in_info || g[k].code != 1070 || k + 1 >= g.size()) continue;
    const int marker = dxf_integer(g[k].value);
    const std::string_view value = g[++k].value;
    if (marker == 75) c.kind = column_kind(dxf_integer(value));
    if (marker == 48) c.width = dxf_real(value);
    if (marker == 49) c.gutter = dxf_real(value);
    if (marker == 50) {
      const size_t count = size_t(std::clamp(dxf_integer(value), 0, int(kDxfMaxMtextLines)));
      while (c.heights.size() < count && k + 1 < g.size() && g[k + 1].code == 1040) {
        c.heights.push_back(dxf_real(g[++k].value));
      }
    }
  }
  return c;
}

// The background fill of an MTEXT: in its colour, or in the view's own
// colour, which hides what lies beneath.
Dxf_Mtext_Fill fill_of(const Dxf_Record& own, double height) {
  Dxf_Mtext_Fill f;
  const int flags = own.integer(90, 0);
  f.frame = (flags & kFillFrame) != 0;
  if (flags & (kFillColor | kFillCanvas)) f.margin = height * std::max(0.0, own.real(45, kFillScale) - 1.0);
  f.mask = (flags & kFillColor) && (flags & kFillCanvas);
  if ((flags & kFillColor) && !f.mask) {
    if (own.has(421)) {
      const int rgb = own.integer(421, 0);
      f.color = int64_t(dxf_true_color(rgb));
    } else if (own.has(63)) {
      f.color = int64_t(dxf_aci_color(own.integer(63, 0)));
    }
  }
  return f;
}

}  // namespace

std::string dxf_mtext_string(const Dxf_Record& r) {
  std::string raw;
  for (const std::string& chunk : r.texts(3)) raw += chunk;
  return raw + r.text(1);
}

Dxf_Mtext_Frame dxf_mtext_frame(const Dxf_Record& r, const Dxf_Record& embedded, Dxf_Target& target) {
  Dxf_Mtext_Frame frame;
  frame.insert = As_Pt(r.real(10, 0.0), r.real(20, 0.0), r.real(30, 0.0));
  frame.height = r.real(40, 0.0);
  frame.box_width = r.real(41, 0.0);
  frame.attachment = r.integer(71, 1);
  frame.spacing = r.real(44, 1.0);
  frame.style = r.text(7, "Standard");
  // The drawing direction (group 72): down the page, as the style sets
  // it, else (left to right, or none given) along the line.
  const int direction = r.integer(72, kLeftToRight);
  frame.flow = direction == kTopToBottom ? Dxf_Text_Flow::kColumns
               : direction == kByStyle   ? Dxf_Text_Flow::kByStyle
                                         : Dxf_Text_Flow::kLines;
  const double dx = r.real(11, 0.0), dy = r.real(21, 0.0);
  // The direction is the world's (its X axis when neither it nor an angle
  // is given); the angle is the text's plane's.
  frame.angle = dx != 0.0 || dy != 0.0 ? Dxf_Ocs::of(r).plane_angle(As_Vec(dx, dy, r.real(31, 0.0)))
                : r.has(50)            ? r.real(50, 0.0) * kDxfDegree
                                       : Dxf_Ocs::of(r).plane_angle(As_Vec(1.0, 0.0, 0.0));
  frame.columns = columns_of(r, embedded);
  frame.fill = fill_of(r, frame.height > 0.0 ? frame.height : target.header().text_size);
  // Versions before 2018 write the frame as polylines of its own, which
  // the extended data names: those draw it.
  if (std::any_of(r.groups.begin(), r.groups.end(),
                  [](const Dxf_Group& g) { return g.code == 1000 && g.value == "ACAD_MTEXT_TEXT_BORDERS_BEGIN"; }))
    frame.fill.frame = false;
  return frame;
}

int64_t dxf_raw_color(int raw) {
  const unsigned method = (unsigned(raw) >> 24) & 0xFFu;
  if (method == kRawColorAci) return int64_t(dxf_aci_color(raw & 0xFF));
  if (method == kRawColorRgb) return int64_t(dxf_true_color(raw & 0xFFFFFF));
  return -1;
}

namespace {

// The handles of the texts that hold a multi-line text's later columns, in
// the extended data versions before 2018 write (ACAD_MTEXT_COLUMNS).
std::vector<std::string> column_handles(const Dxf_Record& r) {
  std::vector<std::string> handles;
  bool in_columns = false;
  for (const Dxf_Group& g : r.groups) {
    if (g.code == 1000) in_columns = g.value == "ACAD_MTEXT_COLUMNS_BEGIN";
    if (in_columns && g.code == 1005 && handles.size() < kDxfMaxMtextLines) handles.emplace_back(g.value);
  }
  return handles;
}

}  // namespace

void dxf_add_mtext(const Dxf_Record& record, Dxf_Target& target) {
  // The embedded object's groups 10, 11 and 40 to 46 are its own location
  // and sizes, not the text's.
  Dxf_Record r, embedded;
  record.split_embedded(r, embedded);
  Dxf_Mtext_Frame frame = dxf_mtext_frame(r, embedded, target);
  if (frame.columns.kind != Dxf_Column_Kind::kNone) target.column_texts(column_handles(r), frame.columns.width);
  std::string text = dxf_mtext_string(r);
  if (const double column = target.column_width(r.text(5)); column > 0.0) {
    // A later column of another text: one column of that text's, of its
    // own height; the column break that ends it opens no other.
    frame.box_width = column;
    frame.columns = Dxf_Mtext_Columns{};
    frame.columns.kind = Dxf_Column_Kind::kStatic;
    frame.columns.width = column;
    frame.columns.height = std::max(0.0, r.real(46, 0.0));
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\N") == 0) text.resize(text.size() - 2);
  }
  dxf_place_mtext(text, frame, r, target);
}
