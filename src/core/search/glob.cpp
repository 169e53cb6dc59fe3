#include "core/search/glob.h"

#include <array>
#include <span>
#include <utility>

#include "core/unicode/utf8_unit.h"

namespace vem::core::search {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The pattern read into pieces before it is cut at its separators.
struct RawToken {
  enum class Kind : std::uint8_t { Literal, AnyChar, Stars, Class, Separator };
  Kind kind;
  std::string literal;
  std::size_t stars = 0;
  std::uint32_t index = 0;
};

// POSIX class names in the order of their bits; ASCII only, as in git.
constexpr std::array<std::string_view, 12> kClassNames = {
    "alnum", "alpha", "blank", "cntrl", "digit", "graph",
    "lower", "print", "punct", "space", "upper", "xdigit",
};

bool in_named_class(std::size_t bit, char32_t c) {
  const bool lower = c >= 'a' && c <= 'z';
  const bool upper = c >= 'A' && c <= 'Z';
  const bool digit = c >= '0' && c <= '9';
  const bool graph = c > 0x20 && c < 0x7F;
  switch (bit) {
    case 0:
      return lower || upper || digit;
    case 1:
      return lower || upper;
    case 2:
      return c == ' ' || c == '\t';
    case 3:
      return c < 0x20 || c == 0x7F;
    case 4:
      return digit;
    case 5:
      return graph;
    case 6:
      return lower;
    case 7:
      return graph || c == ' ';
    case 8:
      return graph && !lower && !upper && !digit;
    case 9:
      return c == ' ' || (c >= '\t' && c <= '\r');
    case 10:
      return upper;
    case 11:
      return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    default:
      return false;
  }
}

const char* const kUnclosedClass = "unclosed character class; missing ']'";

}  // namespace

bool Glob::CharClass::matches(char32_t c) const {
  bool found = false;
  for (const Range& range : ranges) {
    if (c >= range.first && c <= range.last) {
      found = true;
      break;
    }
  }
  if (!found && named != 0 && c < 0x80) {
    for (std::size_t bit = 0; bit < kClassNames.size(); ++bit) {
      if ((named & (1u << bit)) != 0 && in_named_class(bit, c)) {
        found = true;
        break;
      }
    }
  }
  return found != negated;
}

namespace {

struct ParsedClass {
  std::size_t end;  // just past the closing "]"
};

// Reads the class that starts at the "[" at `start`, following git's rules:
// a "]" right after the opening (or after "!"/"^") is a member, "-" between
// two members makes a range, "\" escapes, "[:name:]" names a POSIX class.
template <typename Class>
std::expected<ParsedClass, std::string> parse_class(std::string_view p, std::size_t start,
                                                    Class& out) {
  std::size_t i = start + 1;
  if (i < p.size() && (p[i] == '!' || p[i] == '^')) {
    out.negated = true;
    ++i;
  }
  bool first = true;
  bool have_previous = false;
  char32_t previous = 0;
  const auto add = [&](char32_t c) {
    out.ranges.push_back({c, c});
    previous = c;
    have_previous = true;
  };
  while (true) {
    if (i >= p.size()) return std::unexpected(kUnclosedClass);
    const char c = p[i];
    if (c == ']' && !first) return ParsedClass{i + 1};
    first = false;
    if (c == '\\') {
      ++i;
      if (i >= p.size()) return std::unexpected(kUnclosedClass);
      const unicode::Utf8Unit unit = unicode::decode_unit(p, i);
      add(unit.value);
      i += unit.length;
    } else if (c == '-' && have_previous && i + 1 < p.size() && p[i + 1] != ']') {
      ++i;
      if (p[i] == '\\') {
        ++i;
        if (i >= p.size()) return std::unexpected(kUnclosedClass);
      }
      const unicode::Utf8Unit unit = unicode::decode_unit(p, i);
      // A reversed range is empty, as in git, rather than an error.
      out.ranges.back().last = unit.value;
      i += unit.length;
      have_previous = false;
    } else if (c == '[' && i + 1 < p.size() && p[i + 1] == ':') {
      const std::size_t name_start = i + 2;
      const std::size_t close = p.find(']', name_start);
      if (close == std::string_view::npos) return std::unexpected(kUnclosedClass);
      if (close == name_start || p[close - 1] != ':') {
        // Not "[:name:]" after all: the "[" is an ordinary member.
        add('[');
        ++i;
        continue;
      }
      const std::string_view name = p.substr(name_start, close - 1 - name_start);
      std::size_t bit = 0;
      while (bit < kClassNames.size() && kClassNames[bit] != name)
        ++bit;
      if (bit == kClassNames.size()) {
        return std::unexpected("unknown character class name '" + std::string(name) + "'");
      }
      out.named = static_cast<std::uint16_t>(out.named | (1u << bit));
      have_previous = false;
      i = close + 1;
    } else {
      const unicode::Utf8Unit unit = unicode::decode_unit(p, i);
      add(unit.value);
      i += unit.length;
    }
  }
}

}  // namespace

Result<Glob> Glob::compile(std::string_view p) {
  Glob glob;
  std::vector<RawToken> raw;
  const auto push_literal = [&](char c) {
    if (raw.empty() || raw.back().kind != RawToken::Kind::Literal) {
      raw.push_back({RawToken::Kind::Literal, {}});
    }
    raw.back().literal.push_back(c);
  };
  std::size_t i = 0;
  while (i < p.size()) {
    const char c = p[i];
    if (c == '\\') {
      if (i + 1 == p.size()) return fail(CoreError::Other{"dangling '\\'"});
      if (p[i + 1] == '/') {
        raw.push_back({RawToken::Kind::Separator, {}});
      } else {
        push_literal(p[i + 1]);
      }
      i += 2;
    } else if (c == '*') {
      std::size_t end = i;
      while (end < p.size() && p[end] == '*')
        ++end;
      raw.push_back({RawToken::Kind::Stars, {}, end - i});
      i = end;
    } else if (c == '?') {
      raw.push_back({RawToken::Kind::AnyChar, {}});
      ++i;
    } else if (c == '[') {
      CharClass cls;
      auto parsed = parse_class(p, i, cls);
      if (!parsed) return fail(CoreError::Other{std::move(parsed.error())});
      raw.push_back(
          {RawToken::Kind::Class, {}, 0, static_cast<std::uint32_t>(glob.classes_.size())});
      glob.classes_.push_back(std::move(cls));
      i = parsed->end;
    } else if (c == '/') {
      raw.push_back({RawToken::Kind::Separator, {}});
      ++i;
    } else {
      push_literal(c);
      ++i;
    }
  }

  const auto add_segment = [&](std::span<RawToken> pieces) {
    if (pieces.size() == 1 && pieces[0].kind == RawToken::Kind::Stars && pieces[0].stars >= 2) {
      // Consecutive "**" components span no more than one does.
      if (glob.segments_.empty() || glob.segments_.back().kind != Segment::Kind::Globstar) {
        glob.segments_.push_back({Segment::Kind::Globstar, {}});
      }
      return;
    }
    Segment segment{Segment::Kind::General, {}};
    segment.first_token = static_cast<std::uint32_t>(glob.tokens_.size());
    for (RawToken& piece : pieces) {
      switch (piece.kind) {
        case RawToken::Kind::Literal:
          glob.tokens_.push_back({Token::Kind::Literal, std::move(piece.literal)});
          break;
        case RawToken::Kind::AnyChar:
          glob.tokens_.push_back({Token::Kind::AnyChar, {}});
          break;
        case RawToken::Kind::Stars:
          glob.tokens_.push_back({Token::Kind::Star, {}});
          break;
        case RawToken::Kind::Class:
          glob.tokens_.push_back({Token::Kind::Class, {}, piece.index});
          break;
        case RawToken::Kind::Separator:
          break;
      }
    }
    segment.token_count = static_cast<std::uint32_t>(glob.tokens_.size()) - segment.first_token;
    const Token* tokens = glob.tokens_.data() + segment.first_token;
    const auto is = [&](std::uint32_t at, Token::Kind kind) { return tokens[at].kind == kind; };
    if (segment.token_count == 0) {
      segment.kind = Segment::Kind::Literal;
    } else if (segment.token_count == 1 && is(0, Token::Kind::Literal)) {
      segment.kind = Segment::Kind::Literal;
      segment.literal = tokens[0].literal;
    } else if (segment.token_count == 1 && is(0, Token::Kind::Star)) {
      segment.kind = Segment::Kind::Prefix;
    } else if (segment.token_count == 2 && is(0, Token::Kind::Literal) &&
               is(1, Token::Kind::Star)) {
      segment.kind = Segment::Kind::Prefix;
      segment.literal = tokens[0].literal;
    } else if (segment.token_count == 2 && is(0, Token::Kind::Star) &&
               is(1, Token::Kind::Literal)) {
      segment.kind = Segment::Kind::Suffix;
      segment.literal = tokens[1].literal;
    }
    glob.segments_.push_back(std::move(segment));
  };

  std::size_t start = 0;
  for (std::size_t k = 0; k <= raw.size(); ++k) {
    if (k == raw.size() || raw[k].kind == RawToken::Kind::Separator) {
      add_segment(std::span<RawToken>(raw.data() + start, k - start));
      start = k + 1;
    }
  }

  // A trailing "**" needs at least one component: "a/**" is what is inside
  // a, never a itself.
  if (glob.segments_.back().kind == Segment::Kind::Globstar) {
    glob.segments_.insert(glob.segments_.end() - 1, Segment{Segment::Kind::AnyOne, {}});
  }

  glob.literal_ = true;
  for (const Segment& segment : glob.segments_) {
    if (segment.kind != Segment::Kind::Literal) {
      glob.literal_ = false;
      break;
    }
  }
  if (glob.literal_) {
    for (std::size_t s = 0; s < glob.segments_.size(); ++s) {
      if (s != 0) glob.literal_path_.push_back('/');
      glob.literal_path_ += glob.segments_[s].literal;
    }
  }
  return glob;
}

bool Glob::matches(std::string_view path) const {
  if (literal_) return path == literal_path_;
  if (segments_.size() == 1) {
    return path.find('/') == std::string_view::npos && match_segment(segments_[0], path);
  }
  return match_components(path);
}

bool Glob::matches_name(std::string_view name) const {
  if (segments_.size() == 1) return match_segment(segments_[0], name);
  return match_components(name);
}

// The shortcuts test the byte most likely to differ before comparing the
// rest: most names fail a line on its first or last byte.
bool Glob::match_segment(const Segment& segment, std::string_view name) const {
  const std::string& literal = segment.literal;
  switch (segment.kind) {
    case Segment::Kind::AnyOne:
      return true;
    case Segment::Kind::Literal:
      return name.size() == literal.size() && (literal.empty() || name[0] == literal[0]) &&
             name == literal;
    case Segment::Kind::Prefix:
      return name.size() >= literal.size() && (literal.empty() || name[0] == literal[0]) &&
             name.starts_with(literal);
    case Segment::Kind::Suffix:
      return name.size() >= literal.size() && (literal.empty() || name.back() == literal.back()) &&
             name.ends_with(literal);
    case Segment::Kind::General:
      return match_tokens(segment, name);
    case Segment::Kind::Globstar:
      break;
  }
  return false;
}

// Each token other than "*" matches a fixed piece at a given place, so the
// classic scan that only ever returns to the latest "*" finds every match.
bool Glob::match_tokens(const Segment& segment, std::string_view name) const {
  const Token* tokens = tokens_.data() + segment.first_token;
  const std::size_t count = segment.token_count;
  std::size_t at = 0;
  std::size_t pos = 0;
  std::size_t star_at = kNone;
  std::size_t star_pos = 0;
  while (true) {
    if (at < count) {
      const Token& token = tokens[at];
      bool advanced = false;
      switch (token.kind) {
        case Token::Kind::Star:
          star_at = at;
          star_pos = pos;
          ++at;
          continue;
        case Token::Kind::Literal:
          if (name.substr(pos).starts_with(token.literal)) {
            pos += token.literal.size();
            advanced = true;
          }
          break;
        case Token::Kind::AnyChar:
          if (pos < name.size()) {
            pos += unicode::decode_unit(name, pos).length;
            advanced = true;
          }
          break;
        case Token::Kind::Class:
          if (pos < name.size()) {
            const unicode::Utf8Unit unit = unicode::decode_unit(name, pos);
            if (classes_[token.index].matches(unit.value)) {
              pos += unit.length;
              advanced = true;
            }
          }
          break;
      }
      if (advanced) {
        ++at;
        continue;
      }
    } else if (pos == name.size()) {
      return true;
    }
    if (star_at == kNone || star_pos >= name.size()) return false;
    // The star takes one more whole character, never part of one.
    star_pos += unicode::decode_unit(name, star_pos).length;
    pos = star_pos;
    at = star_at + 1;
  }
}

// The same scan one level up: "**" is the star, and every other segment
// matches exactly one component.
bool Glob::match_components(std::string_view path) const {
  const std::size_t end = path.size() + 1;  // the position after the last component
  // Where the component starting at `from` ends.
  const auto stop = [&](std::size_t from) {
    const std::size_t slash = path.find('/', from);
    return slash == std::string_view::npos ? path.size() : slash;
  };
  std::size_t at = 0;
  std::size_t pos = 0;
  std::size_t star_at = kNone;
  std::size_t star_pos = 0;
  while (true) {
    if (at < segments_.size()) {
      const Segment& segment = segments_[at];
      if (segment.kind == Segment::Kind::Globstar) {
        star_at = at;
        star_pos = pos;
        ++at;
        continue;
      }
      if (pos < end) {
        const std::size_t component_end = stop(pos);
        if (match_segment(segment, path.substr(pos, component_end - pos))) {
          pos = component_end + 1;
          ++at;
          continue;
        }
      }
    } else if (pos == end) {
      return true;
    }
    if (star_at == kNone || star_pos >= end) return false;
    star_pos = stop(star_pos) + 1;
    pos = star_pos;
    at = star_at + 1;
  }
}

}  // namespace vem::core::search
