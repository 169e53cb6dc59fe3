#include "editor/diff/diff.h"
#include "editor/diff/differing_stretch.h"
#include "editor/diff/utf8.h"

namespace vem::editor::diff {

std::optional<MinimalReplacement> minimal_replacement(std::string_view old_text,
                                                      std::string_view new_text) {
  const std::optional<DifferingStretch> stretch = differing_stretch(old_text, new_text);
  if (!stretch) return std::nullopt;
  return MinimalReplacement{
      char_count(old_text.substr(0, stretch->start)),
      std::string(old_text.substr(stretch->start, stretch->old_end - stretch->start)),
      std::string(new_text.substr(stretch->start, stretch->new_end - stretch->start)),
  };
}

}  // namespace vem::editor::diff
