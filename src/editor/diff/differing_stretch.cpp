#include "editor/diff/differing_stretch.h"

#include <algorithm>

#include "editor/diff/utf8.h"

namespace vem::editor::diff {

std::optional<DifferingStretch> differing_stretch(std::string_view old_text,
                                                  std::string_view new_text) {
  const std::size_t shorter = std::min(old_text.size(), new_text.size());
  std::size_t start = 0;
  while (start < shorter && old_text[start] == new_text[start])
    ++start;
  if (start == old_text.size() && start == new_text.size()) return std::nullopt;
  // Both common parts end on char boundaries of both texts: a char that
  // differs in any of its bytes, or that only one text completes, stays out.
  while (start > 0 && !(is_char_boundary(old_text, start) && is_char_boundary(new_text, start))) {
    --start;
  }

  // The common ending stays within what the beginning leaves of the shorter
  // text, so the two never overlap.
  const std::size_t room = shorter - start;
  std::size_t common_end = 0;
  while (common_end < room &&
         old_text[old_text.size() - 1 - common_end] == new_text[new_text.size() - 1 - common_end]) {
    ++common_end;
  }
  while (common_end > 0 && !(is_char_boundary(old_text, old_text.size() - common_end) &&
                             is_char_boundary(new_text, new_text.size() - common_end))) {
    --common_end;
  }

  return DifferingStretch{start, old_text.size() - common_end, new_text.size() - common_end};
}

}  // namespace vem::editor::diff
