#pragma once

// Line boundaries as the editing commands see them. Line numbers past the
// last line are clamped to it.

#include <cstddef>

#include "editor/text/rope.h"

namespace vem::editor::text {

// The end of the line before its "\n"; a "\r" before the "\n" stays inside.
std::size_t line_end(const Rope& rope, std::size_t line);

// The first char of the line that is not white space, or the line's end
// when the line is empty or blank.
std::size_t first_non_whitespace(const Rope& rope, std::size_t line);

}  // namespace vem::editor::text
