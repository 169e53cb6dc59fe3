#pragma once

// The positions formatting passes between the document and its formatters: a
// selection as a formatter program's range arguments, a character index as a
// language server's position, and a server's text edits as character edits
// of one document, checked before anything is applied.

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

// The character index of a server position, or none when it does not name a
// place in the text: a column inside a character, or a line past the end
// other than the end itself (the line count, column 0). A column past the end
// of its line stands for the line's end.
std::optional<std::size_t> checked_index(const editor::text::Rope& text, std::uint32_t line,
                                         std::uint32_t column,
                                         core::lsp::PositionEncoding encoding);

// The edits as character edits in the given order, or none when any of them
// does not lie in the text. Order and overlaps are the document's to judge.
std::optional<std::vector<editor::document::Repl>> checked_edits(
    const editor::text::Rope& text, const std::vector<core::lsp::types::TextEdit>& edits,
    core::lsp::PositionEncoding encoding);

}  // namespace vem::workbench::format
