#include "core/search/rg_match_line.h"

#include <cstring>

#include "core/json/string_scan.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::rg {
namespace {

class Cursor {
 public:
  explicit Cursor(std::string_view line) : p_(line.data()), end_(line.data() + line.size()) {}

  bool at_end() const { return p_ == end_; }

  bool literal(std::string_view expected) {
    if (static_cast<std::size_t>(end_ - p_) < expected.size() ||
        std::memcmp(p_, expected.data(), expected.size()) != 0) {
      return false;
    }
    p_ += expected.size();
    return true;
  }

  bool next_is(char c) const { return p_ < end_ && *p_ == c; }

  // A whole number without sign, fraction or exponent that fits 64 bits.
  bool number(std::uint64_t& out) {
    const char* digits = p_;
    std::uint64_t value = 0;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
      const auto digit = static_cast<std::uint64_t>(*p_ - '0');
      if (value > (UINT64_MAX - digit) / 10) return false;
      value = value * 10 + digit;
      ++p_;
    }
    if (p_ == digits || (*digits == '0' && p_ - digits > 1)) return false;
    if (p_ < end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
    out = value;
    return true;
  }

  // The rest of a string whose opening quote was read, unescaped into
  // `scratch` when it holds escapes. Strings with a "\u" escape, control
  // characters or bytes that are not UTF-8 are left to the general reader.
  bool string(std::string& scratch, std::string_view& out) {
    const char* start = p_;
    bool escaped = false;
    bool high = false;
    while (true) {
      p_ = json::skip_plain_blocks(p_, end_, json::NonAscii::Pass, high);
      if (p_ == end_) return false;
      const auto byte = static_cast<unsigned char>(*p_);
      if (byte == '"') break;
      if (byte == '\\') {
        if (end_ - p_ < 2 || std::strchr("\"\\/bfnrt", p_[1]) == nullptr || p_[1] == '\0') {
          return false;
        }
        escaped = true;
        p_ += 2;
        continue;
      }
      if (byte < 0x20) return false;
      high = high || byte >= 0x80;
      ++p_;
    }
    const std::string_view raw(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    if (high && !unicode::is_valid_utf8(raw)) return false;
    if (!escaped) {
      out = raw;
      return true;
    }
    // Escapes are few (most often only the line's final "\n"): the runs
    // between them are copied whole.
    scratch.clear();
    std::size_t from = 0;
    while (true) {
      const std::size_t slash = raw.find('\\', from);
      scratch.append(raw.substr(from, slash - from));
      if (slash == std::string_view::npos) break;
      switch (raw[slash + 1]) {
        case 'b':
          scratch += '\b';
          break;
        case 'f':
          scratch += '\f';
          break;
        case 'n':
          scratch += '\n';
          break;
        case 'r':
          scratch += '\r';
          break;
        case 't':
          scratch += '\t';
          break;
        default:
          scratch += raw[slash + 1];
          break;
      }
      from = slash + 2;
    }
    out = scratch;
    return true;
  }

 private:
  const char* p_;
  const char* end_;
};

}  // namespace

bool MatchLineReader::read(std::string_view line, Match& out) {
  Cursor at(line);
  if (!at.literal(R"({"type":"match","data":{"path":{"text":")") || !at.string(path_, out.path) ||
      !at.literal(R"(},"lines":{"text":")") || !at.string(lines_, out.lines) ||
      !at.literal(R"(},"line_number":)") || !at.number(out.line_number)) {
    return false;
  }
  std::uint64_t absolute_offset = 0;
  if (!at.literal(R"(,"absolute_offset":)") || !at.number(absolute_offset) ||
      !at.literal(R"(,"submatches":[)")) {
    return false;
  }
  submatches_.clear();
  std::string_view text;
  if (!at.next_is(']')) {
    while (true) {
      Submatch sub;
      if (!at.literal(R"({"match":{"text":")") || !at.string(match_text_, text) ||
          !at.literal(R"(},"start":)") || !at.number(sub.start) || !at.literal(R"(,"end":)") ||
          !at.number(sub.end) || !at.literal("}")) {
        return false;
      }
      submatches_.push_back(sub);
      if (!at.literal(",")) break;
    }
  }
  if (!at.literal("]}}") || !at.at_end()) return false;
  out.submatches = &submatches_;
  return true;
}

}  // namespace vem::core::search::rg
