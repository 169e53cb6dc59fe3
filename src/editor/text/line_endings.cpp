#include "editor/text/line_endings.h"

#include <algorithm>

namespace vem::editor::text {

NormalizedText normalize_line_endings(std::string_view text, bool default_crlf) {
  const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::size_t pairs = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') {
      ++pairs;
      ++i;
    }
  }
  if (pairs == 0) return {std::string(text), newlines == 0 ? default_crlf : false};
  std::string out;
  out.reserve(text.size() - pairs);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return {std::move(out), 2 * pairs >= newlines};
}

std::string with_line_endings(std::string_view text, bool crlf) {
  if (!crlf) return std::string(text);
  std::string out;
  out.reserve(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  for (const char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

}  // namespace vem::editor::text
