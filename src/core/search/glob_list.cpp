#include "core/search/glob_list.h"

#include "core/unicode/trim.h"

namespace vem::core::search {

std::vector<std::string> split_glob_list(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  auto finish = [&] {
    const std::string_view trimmed = unicode::trim_white_space(piece);
    if (!trimmed.empty()) pieces.emplace_back(trimmed);
    piece.clear();
  };
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      piece += c;
      piece += text[++i];
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && depth > 0) --depth;
    const bool separator = c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (separator && depth == 0) {
      finish();
      continue;
    }
    piece += c;
  }
  finish();
  return pieces;
}

}  // namespace vem::core::search
