#pragma once

// Text edits and workspace edits from server answers and apply-edit requests.
// The readers never refuse a workspace edit as a whole: they carry what is
// readable and raise a flag for what is not, and the planner refuses an edit
// with any flag set.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/types/location.h"

namespace vem::core::lsp::types {

struct TextEdit {
  Range range;  // end never before start
  std::string new_text;
  friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

struct DocumentEdits {
  std::string uri;  // as the server wrote it
  std::vector<TextEdit> edits;
  friend bool operator==(const DocumentEdits&, const DocumentEdits&) = default;
};

struct WorkspaceEdit {
  std::vector<DocumentEdits> changes;  // each URI once
  bool file_operations = false;        // creates, renames or deletes were asked for
  bool malformed = false;              // a document's change could not be read
  bool repeated = false;               // a document was edited in a second step
  friend bool operator==(const WorkspaceEdit&, const WorkspaceEdit&) = default;
};

struct PrepareRename {
  struct Refused {};
  struct Default {};
  std::variant<Range, Default, Refused> answer;
};

std::optional<TextEdit> text_edit(const json::Value& value);
// All edits of a list or nothing; an absent key or null is the empty list.
std::optional<std::vector<TextEdit>> edits_checked(const json::Value* value);
WorkspaceEdit workspace_edit(const json::Value& value);
PrepareRename prepare_rename(const json::Value& result);

}  // namespace vem::core::lsp::types
