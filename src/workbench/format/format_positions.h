#pragma once

// The positions formatting passes to its formatters: a selection as a
// formatter program's range arguments, and a character index as a language
// server's position. A server's edits come back through the checked
// conversion of language/checked_positions.h.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/format/format_plan.h"
#include "core/json/value.h"
#include "core/lsp/position_encoding.h"
#include "core/lsp/types/workspace_edit.h"
#include "editor/document/document.h"
#include "editor/text/rope.h"

namespace vem::workbench::format {

// The range arguments of the characters [start, end): 1-based lines, the end
// line not counting a line the selection only reaches the start of, and
// UTF-16 offsets from the start of the text.
core::format::FormatRange range_info(const editor::text::Rope& text, std::size_t start,
                                     std::size_t end);

// The protocol position {"line", "character"} of a character index (clamped
// to the text), the column in the server's unit.
core::json::Value server_position(const editor::text::Rope& text, std::size_t index,
                                  core::lsp::PositionEncoding encoding);

}  // namespace vem::workbench::format
