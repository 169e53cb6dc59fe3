#include "editor/diff/minimal_replacement.h"

#include <algorithm>

#include "editor/text/utf8.h"

namespace vem::editor::diff {

namespace utf8 = text::utf8;

std::optional<Replacement> minimal_replacement(const text::Rope& old_text,
                                               std::string_view new_text) {
  const std::size_t old_len = old_text.len_chars();
  const std::size_t new_len = utf8::count_chars(new_text);

  std::size_t prefix = 0, prefix_bytes = 0;
  text::CharCursor fwd = old_text.chars_at(0);
  while (prefix < old_len && prefix < new_len) {
    if (*fwd.next() != utf8::decode(new_text, prefix_bytes)) break;
    prefix_bytes += utf8::sequence_length(static_cast<unsigned char>(new_text[prefix_bytes]));
    ++prefix;
  }
  if (prefix == old_len && prefix == new_len) return std::nullopt;

  const std::size_t room = std::min(old_len, new_len) - prefix;
  std::size_t suffix = 0, suffix_start = new_text.size();
  text::CharCursor back = old_text.chars_at(old_len);
  while (suffix < room) {
    std::size_t at = suffix_start - 1;
    while (!utf8::is_lead(static_cast<unsigned char>(new_text[at])))
      --at;
    if (*back.prev() != utf8::decode(new_text, at)) break;
    suffix_start = at;
    ++suffix;
  }
  return Replacement{prefix, old_text.substr(prefix, old_len - suffix),
                     std::string(new_text.substr(prefix_bytes, suffix_start - prefix_bytes))};
}

}  // namespace vem::editor::diff
