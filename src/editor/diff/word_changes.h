#pragma once

// The word diff in byte offsets, for callers that go on working on the bytes
// before they turn positions into chars.

#include <string_view>
#include <vector>

#include "editor/diff/diff.h"

namespace vem::editor::diff {

// Like `WordChanges`, with byte ranges.
struct ByteWordChanges {
  std::vector<Range> deleted;
  std::vector<Range> inserted;
};

ByteWordChanges diff_word_bytes(std::string_view old_text, std::string_view new_text,
                                Clock::time_point deadline);

}  // namespace vem::editor::diff
