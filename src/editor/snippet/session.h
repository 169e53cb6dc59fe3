#pragma once

// The live tab stops of a snippet inserted into a document. Every edit of the
// document passes through `follow`, which keeps the stops on their text, so
// that Tab can move from stop to stop; an edit that breaks a stop apart ends
// the session.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/snippet/snippet.h"

namespace vem::editor::snippet {

struct SnippetSession {
  // The stops with their ranges as char positions in the document.
  std::vector<Stop> stops;
  // Index into `stops` of the stop the cursor is at.
  std::uint64_t current = 0;
  // Char positions where the snippet's text begins and ends.
  std::uint64_t start = 0;
  std::uint64_t end = 0;

  // A session for `expanded` inserted at char position `at`; none when the
  // expansion has no stop besides the final one, so there is nothing to visit.
  static std::optional<SnippetSession> create(const Expanded& expanded, std::uint64_t at);

  // Follows an edit that replaced the chars [edit_start, old_end) by
  // `inserted` chars. False means the session is over (the edit cut into a
  // stop, or no stop is left) and the caller drops it.
  bool follow(std::uint64_t edit_start, std::uint64_t old_end, std::uint64_t inserted);
};

}  // namespace vem::editor::snippet
