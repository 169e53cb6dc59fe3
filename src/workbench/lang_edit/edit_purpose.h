#pragma once

// Why a multi-file edit is applied: the purpose decides how its success and
// its failure are told, and to whom (a server that asked for the edit hears
// the outcome as the answer to its request).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/types/actions.h"

namespace vem::workbench::lang_edit {

namespace purpose {
// The answer to a rename. The note is set when the server was still busy
// (work-done progress unfinished) so places may be missing: "{} was busy ({})".
struct Rename {
  std::string old_name;
  std::string new_name;
  std::optional<std::string> note;
};
// A chosen code action; its command runs once the edit is applied.
struct Action {
  std::string title;
  std::uint64_t server = 0;
  std::optional<core::lsp::types::Command> command;
};
// A server's own "workspace/applyEdit" request, answered with the outcome.
struct ApplyEdit {
  core::json::Value request_id;
  std::uint64_t server = 0;
};
// A suggestion of a pull-request review: it applies only while the file
// still has the lines the pull request shows and the project is at the pull
// request's head commit.
struct Suggestion {
  std::string path;                    // project-relative
  std::vector<std::string> old_lines;  // without line breaks
  std::filesystem::path root;          // the project root when it was applied
  std::string head;                    // the pull request's head commit id
  std::uint64_t first_line = 0;        // 0-based
};
}  // namespace purpose

struct EditPurpose {
  std::variant<purpose::Rename, purpose::Action, purpose::ApplyEdit, purpose::Suggestion> kind;

  // The sentence shown for a failure; the reason is a lower-case sentence
  // part without a final period and goes in unchanged.
  std::string failed(std::string_view reason) const;
};

// "{k} of them {was|were} opened with the change unsaved."
std::string opened_unsaved(std::size_t opened);

}  // namespace vem::workbench::lang_edit
