#pragma once

// What a highlight-query capture does to the text it captures.

#include <cstdint>
#include <string_view>

#include "editor/syntax/highlight.h"

namespace vem::editor::syntax::ts {

// Values 0 to 24 paint with the HighlightKind of the same value.
enum class Paint : std::uint8_t {
  // Leaves the text uncoloured and hides the colour of any enclosing capture.
  Plain = 25,
  // The capture is ignored.
  Unknown = 26,
};

constexpr Paint paint_of(HighlightKind kind) {
  return static_cast<Paint>(kind);
}
// Only for a paint below Paint::Plain.
constexpr HighlightKind kind_of(Paint paint) {
  return static_cast<HighlightKind>(paint);
}

// The paint of a capture name: the whole name when it is known, else the
// name cut at its last "." and tried again, else Paint::Unknown. So
// "keyword.function" paints as a keyword, while "variable.builtin" is a name
// of its own.
Paint paint_for_capture(std::string_view name);

}  // namespace vem::editor::syntax::ts
