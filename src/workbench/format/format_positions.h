#pragma once

// A selection as a formatter program's range arguments. The positions sent
// to a language server, and its edits coming back, go through the
// conversions of language/checked_positions.h.

#include <cstddef>

#include "core/format/format_plan.h"
#include "editor/text/rope.h"

namespace vem::workbench::format {

// The range arguments of the characters [start, end): 1-based lines, the end
// line not counting a line the selection only reaches the start of, and
// UTF-16 offsets from the start of the text.
core::format::FormatRange range_info(const editor::text::Rope& text, std::size_t start,
                                     std::size_t end);

}  // namespace vem::workbench::format
