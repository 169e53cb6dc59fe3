#pragma once

// Searching a text held in memory (an open document's unsaved text) the way
// a search in files searches a file on disk.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/search/file_matches.h"
#include "core/search/matcher.h"

namespace vem::core::search::engine {

// The matching lines of `text` under `path`, at most `max_lines` of them
// (0 counts as 1); none when no line matches.
std::optional<FileMatches> search_text(const std::string& path, std::string_view text,
                                       const matcher::Matcher& matcher, std::size_t max_lines);

}  // namespace vem::core::search::engine
