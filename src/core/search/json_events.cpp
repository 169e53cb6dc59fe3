#include "core/search/json_events.h"

#include <cstring>

#include "core/json/string_scan.h"
#include "core/unicode/utf8.h"

namespace vem::core::search {
namespace {

// The length of the UTF-8 sequence at `p`, or 0 when it is not one.
std::size_t utf8_sequence(const char* p, const char* end) {
  const unicode::DecodedScalar scalar =
      unicode::decode_utf8(std::string_view(p, static_cast<std::size_t>(end - p)), 0);
  // A decoded U+FFFD is either the character itself or the mark of bytes
  // that are not UTF-8.
  if (scalar.scalar == unicode::kReplacementChar &&
      std::string_view(p, scalar.length) != "\xEF\xBF\xBD") {
    return 0;
  }
  return scalar.length;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Reader {
 public:
  Reader(std::string_view text, JsonEvents& events)
      : p_(text.data()), end_(text.data() + text.size()), events_(events) {}

  bool run() {
    if (!value()) return false;
    skip_space();
    return p_ == end_;
  }

 private:
  void skip_space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
      ++p_;
  }

  bool value() {
    skip_space();
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return object();
      case '[':
        return array();
      case '"': {
        std::string_view text;
        return string(text) && events_.string(text);
      }
      case 't':
        return word("true") && events_.boolean(true);
      case 'f':
        return word("false") && events_.boolean(false);
      case 'n':
        return word("null") && events_.null();
      default:
        return number();
    }
  }

  bool word(std::string_view expected) {
    if (static_cast<std::size_t>(end_ - p_) < expected.size() ||
        std::string_view(p_, expected.size()) != expected) {
      return false;
    }
    p_ += expected.size();
    return true;
  }

  bool object() {
    ++p_;
    if (++depth_ > kJsonEventsMaxDepth || !events_.start_object()) return false;
    skip_space();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      --depth_;
      return events_.end_object();
    }
    while (true) {
      skip_space();
      std::string_view key;
      if (p_ == end_ || *p_ != '"' || !string(key) || !events_.key(key)) return false;
      skip_space();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      if (!value()) return false;
      skip_space();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      --depth_;
      return events_.end_object();
    }
  }

  bool array() {
    ++p_;
    if (++depth_ > kJsonEventsMaxDepth || !events_.start_array()) return false;
    skip_space();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      --depth_;
      return events_.end_array();
    }
    while (true) {
      if (!value()) return false;
      skip_space();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      --depth_;
      return events_.end_array();
    }
  }

  bool hex4(std::uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hex_value(p_[i]);
      if (digit < 0) return false;
      out = out * 16 + static_cast<std::uint32_t>(digit);
    }
    p_ += 4;
    return true;
  }

  // Moves past the bytes that stand for themselves in a string: all but
  // the quote, the backslash and control characters, eight at a time while
  // they are ASCII. The other characters are checked to be UTF-8 on the
  // way; false at a sequence that is not.
  bool skip_plain() {
    bool non_ascii = false;
    while (true) {
      p_ = json::skip_plain_blocks(p_, end_, json::NonAscii::Stop, non_ascii);
      while (p_ < end_) {
        const auto byte = static_cast<unsigned char>(*p_);
        if (byte == '"' || byte == '\\' || byte < 0x20) return true;
        if (byte < 0x80) {
          ++p_;
          continue;
        }
        const std::size_t length = utf8_sequence(p_, end_);
        if (length == 0) return false;
        p_ += length;
        break;
      }
      if (p_ == end_) return true;
    }
  }

  // Reads a string. Without escapes the text is a view into the line
  // itself; with them, into the reader's buffer, valid until the next string.
  bool string(std::string_view& text) {
    ++p_;
    const char* start = p_;
    if (!skip_plain()) return false;
    if (p_ < end_ && *p_ == '"') {
      text = std::string_view(start, static_cast<std::size_t>(p_ - start));
      ++p_;
      return true;
    }
    std::string& out = buffer_;
    out.assign(start, static_cast<std::size_t>(p_ - start));
    while (true) {
      if (p_ == end_ || static_cast<unsigned char>(*p_) < 0x20) return false;
      if (*p_ == '"') {
        ++p_;
        text = out;
        return true;
      }
      if (++p_ == end_) return false;
      const char escaped = *p_++;
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          out += escaped;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t code = 0;
          if (!hex4(code)) return false;
          if (code >= 0xDC00 && code <= 0xDFFF) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          unicode::append_utf8(out, code);
          break;
        }
        default:
          return false;
      }
      const char* run = p_;
      if (!skip_plain()) return false;
      out.append(run, static_cast<std::size_t>(p_ - run));
    }
  }

  bool number() {
    const bool negative = p_ < end_ && *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
    std::uint64_t value = 0;
    bool overflow = false;
    const char* digits = p_;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
      const auto digit = static_cast<std::uint64_t>(*p_ - '0');
      if (value > (UINT64_MAX - digit) / 10) overflow = true;
      value = value * 10 + digit;
      ++p_;
    }
    if (*digits == '0' && p_ - digits > 1) return false;
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
        ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
        ++p_;
    }
    if (whole && !negative && !overflow) return events_.number_unsigned(value);
    return events_.number_other();
  }

  const char* p_;
  const char* end_;
  JsonEvents& events_;
  std::size_t depth_ = 0;
  std::string buffer_;
};

}  // namespace

bool read_json_events(std::string_view text, JsonEvents& events) {
  // Text outside strings is ASCII or a syntax error, and strings are
  // checked as they are read.
  return Reader(text, events).run();
}

}  // namespace vem::core::search
