#pragma once

// The checks of a multi-file edit, free of the window so that each can be
// tried on its own: fitting one file's edits to its current text, the
// expected lines of a review suggestion, planning an incoming edit against
// the open documents, and checking a plan again before it is applied. None
// of them changes anything; each failure is a Reason.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/lsp/types/workspace_edit.h"
#include "workbench/documents/open_document.h"
#include "workbench/lang_edit/edit_plan.h"

namespace vem::workbench::lang_edit {

// One file's edits in characters of the document's current text, sorted by
// (start, end); touching edits are fine, overlapping ones are not. `path`
// names the file in the reason.
std::expected<std::vector<editor::document::Repl>, Reason> fit(
    const editor::document::Document& document, const std::string& path,
    const std::vector<core::lsp::types::TextEdit>& edits, core::lsp::PositionEncoding encoding);

// For a suggestion of this file: none while the text still has the lines the
// pull request shows, else why not. Nothing to check for other purposes or
// other files.
std::optional<Reason> expect_lines(const EditPurpose& purpose, const std::string& path,
                                   const editor::document::Document& document);

// Sorts the incoming edit's files into the plan's open and closed edits;
// `root` is the open project's (none: every file is outside it). The open
// documents' edits are fitted to check them.
std::optional<Reason> plan_edit(const core::lsp::types::WorkspaceEdit& edit,
                                const std::optional<std::filesystem::path>& root,
                                const std::vector<documents::OpenDocument>& documents,
                                EditPlan& plan);

// The files of the plan as they are to be applied now: the open documents
// first, in plan order, then the loaded closed files.
std::expected<std::vector<Ready>, Reason> check_plan(
    const EditPlan& plan, const std::vector<documents::OpenDocument>& documents);

}  // namespace vem::workbench::lang_edit
