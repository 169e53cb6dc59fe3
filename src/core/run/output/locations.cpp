#include "core/run/output/locations.h"

#include <array>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::core::run::output {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_path_char(char c) {
  return is_letter(c) || is_digit(c) || c == '.' || c == '/' || c == '_' || c == '-' || c == '~' ||
         c == '+' || c == '@' || c == '\\';
}

// A number of 1 to 9 digits at the offset; advances past it.
std::optional<std::uint32_t> number(std::string_view text, std::size_t& offset) {
  std::size_t end = offset;
  while (end < text.size() && is_digit(text[end]))
    ++end;
  const std::size_t digits = end - offset;
  if (digits == 0 || digits > 9) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = offset; i < end; ++i)
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  offset = end;
  return value;
}

std::optional<LineCol> parenthesised(std::string_view text, std::size_t offset) {
  if (offset >= text.size() || text[offset] != '(') return std::nullopt;
  ++offset;
  const auto line = number(text, offset);
  if (!line) return std::nullopt;
  if (offset < text.size() && text[offset] == ')') return LineCol{offset + 1, *line, std::nullopt};
  if (offset >= text.size() || text[offset] != ',') return std::nullopt;
  ++offset;
  while (offset < text.size() && text[offset] == ' ')
    ++offset;
  const auto column = number(text, offset);
  if (!column || offset >= text.size() || text[offset] != ')') return std::nullopt;
  return LineCol{offset + 1, *line, column};
}

bool has_extension(std::string_view candidate) {
  const std::size_t dot = candidate.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = candidate.substr(dot + 1);
  if (extension.empty() || extension.size() > 10) return false;
  bool letter = false;
  for (const char c : extension) {
    if (!is_letter(c) && !is_digit(c)) return false;
    letter = letter || is_letter(c);
  }
  return letter;
}

bool looks_like_path(std::string_view candidate) {
  bool letter = false;
  for (const char c : candidate)
    letter = letter || is_letter(c);
  if (!letter) return false;
  if (candidate.starts_with("./") || candidate.starts_with("../")) return true;
  if (candidate.starts_with('.')) return false;
  if (candidate.find_first_of("/\\") != std::string_view::npos) return true;
  if (has_extension(candidate)) return true;
  static constexpr std::array<std::string_view, 6> kBuildFiles = {
      "Makefile", "makefile", "Rakefile", "Dockerfile", "GNUmakefile", "Jenkinsfile"};
  for (std::string_view name : kBuildFiles) {
    if (candidate == name) return true;
  }
  return false;
}

}  // namespace

std::optional<LineCol> parse_line_col(std::string_view text) {
  if (text.starts_with(":(")) {
    auto found = parenthesised(text, 1);
    if (!found) return std::nullopt;
    return found;
  }
  if (text.starts_with(':')) {
    std::size_t offset = 1;
    const auto line = number(text, offset);
    if (!line) return std::nullopt;
    if (offset < text.size() && text[offset] == ':') {
      std::size_t after = offset + 1;
      if (const auto column = number(text, after)) return LineCol{after, *line, column};
    }
    return LineCol{offset, *line, std::nullopt};
  }
  return parenthesised(text, 0);
}

std::vector<OutputLocation> locations(std::string_view line, std::size_t limit) {
  std::vector<OutputLocation> found;
  std::size_t i = 0;
  while (i < line.size() && found.size() < limit) {
    if (!is_path_char(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && is_path_char(line[end]))
      ++end;
    if (line.substr(end).starts_with("://")) {
      // A URL's scheme: nothing up to the next white space is a location.
      std::size_t next = end;
      while (next < line.size()) {
        const unicode::DecodedScalar decoded = unicode::decode_utf8(line, next);
        if (unicode::is_white_space(decoded.scalar)) break;
        next += decoded.length;
      }
      i = next;
      continue;
    }
    const std::string_view candidate = line.substr(i, end - i);
    if (looks_like_path(candidate)) {
      if (const auto position = parse_line_col(line.substr(end))) {
        std::string_view path = candidate;
        while (path.ends_with('.'))
          path.remove_suffix(1);
        found.push_back(OutputLocation{std::string(path), position->line, position->column, i,
                                       end + position->consumed});
        i = end + position->consumed;
        continue;
      }
    }
    i = end;
  }
  return found;
}

}  // namespace vem::core::run::output
