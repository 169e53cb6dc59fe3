#include "editor/text/url.h"

#include <algorithm>

#include "core/unicode/properties.h"
#include "editor/text/utf8.h"

namespace vem::editor::text {
namespace {

bool ends_address(char32_t c) {
  if (core::unicode::is_white_space(c) || core::unicode::is_control_char(c)) return true;
  return std::u32string_view(U"<>\"'`{}|\\^").find(c) != std::u32string_view::npos;
}

std::size_t count(std::string_view s, char c) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), c));
}

// Drops trailing punctuation and closing brackets that have no opening match.
std::string_view trim_end(std::string_view s) {
  while (!s.empty()) {
    const char last = s.back();
    if (std::string_view("!,.:;?").find(last) != std::string_view::npos) {
      s.remove_suffix(1);
    } else if (last == ')' && count(s, ')') > count(s, '(')) {
      s.remove_suffix(1);
    } else if (last == ']' && count(s, ']') > count(s, '[')) {
      s.remove_suffix(1);
    } else {
      break;
    }
  }
  return s;
}

}  // namespace

std::optional<std::string> url_at(std::string_view line, std::size_t column) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = line.find("http", from);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(at);
    const std::size_t scheme = rest.starts_with("https://")  ? 8
                               : rest.starts_with("http://") ? 7
                                                             : 0;
    if (scheme == 0) {
      from = at + 4;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && !ends_address(utf8::decode(line, end)))
      end += utf8::sequence_length(static_cast<unsigned char>(line[end]));
    const std::string_view candidate = trim_end(line.substr(at, end - at));
    if (candidate.size() > scheme) {
      const std::size_t first = utf8::count_chars(line.substr(0, at));
      const std::size_t last = first + utf8::count_chars(candidate);
      if (column >= first && column < last) return std::string(candidate);
    }
    from = at + (candidate.size() < 5 ? 4 : candidate.size());
  }
}

}  // namespace vem::editor::text
