#include "editor/snippet/parser.h"

#include <utility>

#include "core/unicode/utf8.h"

namespace vem::editor::snippet {
namespace {

// A server's snippet is outside input: these bounds keep a hostile or broken
// one from costing more than a moment.
constexpr std::size_t kMaxSteps = 10000;
constexpr unsigned kMaxDepth = 16;
constexpr std::uint32_t kMaxNumber = 10000;

bool is_escapable(char32_t c) {
  return c == U'$' || c == U',' || c == U'|' || c == U'}' || c == U'\\';
}

bool is_ascii_digit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

bool is_name_start(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_';
}

bool is_name_char(char32_t c) {
  return is_name_start(c) || is_ascii_digit(c);
}

std::unexpected<core::CoreError> failure(const char* message) {
  return core::fail(core::CoreError::Other{message});
}

}  // namespace

Parser::Parser(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    const core::unicode::DecodedScalar decoded = core::unicode::decode_utf8(text, offset);
    chars_.push_back(decoded.scalar);
    offset += decoded.length;
  }
}

std::optional<char32_t> Parser::peek() const {
  if (pos_ < chars_.size()) return chars_[pos_];
  return std::nullopt;
}

std::optional<char32_t> Parser::peek_after() const {
  if (pos_ + 1 < chars_.size()) return chars_[pos_ + 1];
  return std::nullopt;
}

core::Result<std::vector<Element>> Parser::elements(std::optional<char32_t> stop, unsigned depth) {
  if (depth > kMaxDepth) return failure("placeholders nest too deep");
  std::vector<Element> out;
  std::string pending;
  const auto add = [&](Element element) {
    if (!pending.empty()) out.push_back({Element::Text{std::exchange(pending, {})}});
    out.push_back(std::move(element));
  };

  while (!at_end()) {
    const char32_t c = chars_[pos_];
    if (stop && c == *stop) break;
    if (++steps_ > kMaxSteps) return failure("too long");

    if (c == U'\\') {
      const std::optional<char32_t> next = peek_after();
      if (next && is_escapable(*next)) {
        core::unicode::append_utf8(pending, *next);
        pos_ += 2;
      } else {
        pending += '\\';
        ++pos_;
      }
      continue;
    }

    if (c != U'$') {
      core::unicode::append_utf8(pending, c);
      ++pos_;
      continue;
    }

    ++pos_;
    const std::size_t after_dollar = pos_;
    if (const std::optional<std::uint32_t> n = number()) {
      add({Element::Placeholder{*n, {}}});
      continue;
    }
    // Digits that form no valid number are never a tab stop: the "$" is text
    // and they are read again as text.
    pos_ = after_dollar;
    const std::optional<char32_t> next = peek();
    if (next && is_name_start(*next)) {
      add({Element::Variable{name(), {}}});
    } else if (next == U'{') {
      ++pos_;
      core::Result<Element> element = braced(depth);
      if (!element) return std::unexpected(std::move(element.error()));
      add(std::move(*element));
    } else {
      pending += '$';
    }
  }

  if (!pending.empty()) out.push_back({Element::Text{std::move(pending)}});
  return out;
}

std::optional<std::uint32_t> Parser::number() {
  const std::size_t start = pos_;
  std::uint32_t value = 0;
  bool valid = true;
  while (!at_end() && is_ascii_digit(chars_[pos_])) {
    // Once past the limit the value only needs to stay invalid, not exact.
    if (valid) {
      value = value * 10 + static_cast<std::uint32_t>(chars_[pos_] - U'0');
      valid = value <= kMaxNumber;
    }
    ++pos_;
  }
  if (pos_ == start || !valid) return std::nullopt;
  return value;
}

std::string Parser::name() {
  std::string out;
  while (!at_end() && is_name_char(chars_[pos_])) {
    out += static_cast<char>(chars_[pos_]);
    ++pos_;
  }
  return out;
}

core::Status Parser::close() {
  if (peek() != U'}') return failure("a placeholder is not closed");
  ++pos_;
  return {};
}

core::Status Parser::skip_transform() {
  // The regular expression, format and options are separated by "/"; a "}"
  // in the regular expression (as in "a{2}") does not end the transform.
  std::size_t slashes = 0;
  while (!at_end()) {
    const char32_t c = chars_[pos_];
    if (c == U'\\') {
      pos_ += 2;
      continue;
    }
    ++pos_;
    if (c == U'/') {
      ++slashes;
    } else if (c == U'}' && slashes >= 3) {
      return {};
    }
  }
  return failure("a transformation is not closed");
}

core::Result<Element> Parser::braced(unsigned depth) {
  const std::size_t digits_start = pos_;
  if (const std::optional<std::uint32_t> n = number()) {
    const std::optional<char32_t> c = peek();
    if (c == U'}') {
      ++pos_;
      return Element{Element::Placeholder{*n, {}}};
    }
    if (c == U':') {
      ++pos_;
      core::Result<std::vector<Element>> content = elements(U'}', depth + 1);
      if (!content) return std::unexpected(std::move(content.error()));
      if (core::Status closed = close(); !closed) {
        return std::unexpected(std::move(closed.error()));
      }
      return Element{Element::Placeholder{*n, std::move(*content)}};
    }
    if (c == U'|') {
      ++pos_;
      return choice(*n);
    }
    if (c == U'/') {
      if (core::Status skipped = skip_transform(); !skipped) {
        return std::unexpected(std::move(skipped.error()));
      }
      return Element{Element::Placeholder{*n, {}}};
    }
    return failure("a tab stop is not closed");
  }

  pos_ = digits_start;
  const std::optional<char32_t> first = peek();
  if (!first || !is_name_start(*first)) return failure("`${` starts nothing");
  std::string variable = name();
  const std::optional<char32_t> c = peek();
  if (c == U'}') {
    ++pos_;
    return Element{Element::Variable{std::move(variable), {}}};
  }
  if (c == U':') {
    ++pos_;
    core::Result<std::vector<Element>> fallback = elements(U'}', depth + 1);
    if (!fallback) return std::unexpected(std::move(fallback.error()));
    if (core::Status closed = close(); !closed) {
      return std::unexpected(std::move(closed.error()));
    }
    return Element{Element::Variable{std::move(variable), std::move(*fallback)}};
  }
  if (c == U'/') {
    if (core::Status skipped = skip_transform(); !skipped) {
      return std::unexpected(std::move(skipped.error()));
    }
    return Element{Element::Variable{std::move(variable), {}}};
  }
  return failure("a variable is not closed");
}

core::Result<Element> Parser::choice(std::uint32_t number) {
  std::vector<std::string> options(1);
  while (!at_end()) {
    const char32_t c = chars_[pos_];
    if (c == U',') {
      options.emplace_back();
      ++pos_;
    } else if (c == U'\\') {
      const std::optional<char32_t> next = peek_after();
      if (next && is_escapable(*next)) {
        core::unicode::append_utf8(options.back(), *next);
        pos_ += 2;
      } else {
        options.back() += '\\';
        ++pos_;
      }
    } else if (c == U'|' && peek_after() == U'}') {
      pos_ += 2;
      return Element{Element::Choice{number, std::move(options)}};
    } else {
      core::unicode::append_utf8(options.back(), c);
      ++pos_;
    }
  }
  return failure("a choice is not closed");
}

core::Result<Snippet> parse(std::string_view text) {
  Parser parser(text);
  core::Result<std::vector<Element>> elements = parser.elements(std::nullopt, 0);
  if (!elements) return core::fail(std::move(elements.error()));
  if (!parser.at_end()) return core::fail(core::CoreError::Other{"unexpected text"});
  return Snippet{std::move(*elements)};
}

}  // namespace vem::editor::snippet
