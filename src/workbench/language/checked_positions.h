#pragma once

// The checking form of the conversion from language-server positions to
// character indices: where the forgiving char_of snaps a column that falls
// inside a character or past the document's last line, these refuse, so that
// an edit a server placed wrongly is refused whole instead of landing
// somewhere near.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/position_encoding.h"
#include "core/lsp/types/workspace_edit.h"
#include "editor/document/document.h"
#include "editor/text/rope.h"

namespace vem::workbench::language {

// The character index of a server position: a column past the end of the
// line gives the end of the line's text; a column inside a character fails;
// past the last line only (line count, 0) is accepted, as the text's end.
std::optional<std::size_t> checked_char_of(const editor::text::Rope& text, std::uint32_t line,
                                           std::uint32_t column,
                                           core::lsp::PositionEncoding encoding);

// The protocol position {"line", "character"} of a character index (clamped
// to the text), the column counted in the server's unit.
core::json::Value server_position(const editor::text::Rope& text, std::size_t index,
                                  core::lsp::PositionEncoding encoding);

// Every edit converted, in the given order, or nothing when one of them has a
// position that fails or ends before it starts.
std::optional<std::vector<editor::document::Repl>> checked_char_edits(
    const editor::text::Rope& text, const std::vector<core::lsp::types::TextEdit>& edits,
    core::lsp::PositionEncoding encoding);

}  // namespace vem::workbench::language
