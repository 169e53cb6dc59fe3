#pragma once

// Completion from the words of the document itself, for when no language
// server offers any. A completion word is a run of word chars (letters,
// digits, "_") and "$".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text/rope.h"

namespace vem::editor::complete {

inline constexpr std::size_t kMaxWords = 50;

// Where the word that ends at the position begins.
std::size_t word_start(const text::Rope& text, std::size_t pos);

// At most kMaxWords words near the cursor that begin with the prefix
// (ignoring case), best first: those with the prefix's exact case, then the
// nearest. The scan covers 5000 lines and 400000 chars on either side; the
// word at the cursor, words that start with a digit and words no longer than
// the prefix are never proposed.
std::vector<std::string> words(const text::Rope& text, std::string_view prefix, std::size_t cursor);

}  // namespace vem::editor::complete
