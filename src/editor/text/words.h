#pragma once

// Word steps and the word around a position, with words as runs of one
// CharClass. They read chars from the rope and never build strings.

#include <cstddef>
#include <utility>

#include "editor/text/rope.h"

namespace vem::editor::text {

// Where a forward word step from the position lands: past the run of the
// first non-blank char's class, before a "\n", or past a "\n" it starts on.
std::size_t next_word_end(const Rope& rope, std::size_t pos);

// Where a backward word step lands: the start of the run before the
// position, just after a "\n", or before a "\n" right before the position.
std::size_t prev_word_start(const Rope& rope, std::size_t pos);

// The run of one class at the position (possibly blanks or punctuation), as
// (start, end); an empty line gives its position twice.
std::pair<std::size_t, std::size_t> word_at(const Rope& rope, std::size_t pos);

}  // namespace vem::editor::text
