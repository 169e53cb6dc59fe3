#pragma once

// The one stretch that differs between a text and a new version of it, so
// that replacing a whole text can be a single small edit.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/text/rope.h"

namespace vem::editor::diff {

struct Replacement {
  std::size_t start = 0;  // char position where the texts start to differ
  std::string removed;    // old text from there to where the common ending starts
  std::string inserted;   // new text between the same two points

  friend bool operator==(const Replacement&, const Replacement&) = default;
};

// Nothing when the texts are equal. The new text must be well-formed UTF-8,
// as the rope's is. The common ending is counted only as far
// as the common beginning leaves room.
std::optional<Replacement> minimal_replacement(const text::Rope& old_text,
                                               std::string_view new_text);

}  // namespace vem::editor::diff
