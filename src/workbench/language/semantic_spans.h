#pragma once

// A server's semantic tokens as highlight spans of the editor's own
// vocabulary: byte ranges of the document text, sorted and not overlapping,
// which the open document lays over the tree-sitter spans. Pure functions,
// run on the window's worker over a snapshot of the text.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lsp/position_encoding.h"
#include "core/lsp/semantic_provider.h"
#include "core/lsp/semantic_tokens.h"
#include "editor/syntax/highlight.h"
#include "editor/text/rope.h"
#include "workbench/documents/doc_lang.h"

namespace vem::workbench::language {

// The highlight kind of a token type name; `readonly_static` when the token
// carries both modifiers. None for a name the editor does not colour.
std::optional<editor::syntax::HighlightKind> semantic_kind(std::string_view type,
                                                           bool readonly_static);

// The spans of the decoded tokens in the text, columns counted in the
// server's unit; an error text when a token does not fit the text at all.
// Tokens that go back, lie past their line's end or have no colour are
// skipped.
std::expected<std::vector<documents::TokenSpan>, std::string> semantic_ranges(
    const editor::text::Rope& text, const std::vector<core::lsp::semantic::Token>& tokens,
    const core::lsp::semantic::Provider& provider, core::lsp::PositionEncoding encoding);

}  // namespace vem::workbench::language
