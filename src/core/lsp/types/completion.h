#pragma once

// Completion answers: a bare array of items or a completion list, read into
// records with every text field the popup needs filled with its default.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/types/workspace_edit.h"

namespace vem::core::lsp::types {

struct CompletionItem {
  std::string label;
  std::uint32_t kind = 0;
  std::optional<std::string> detail;
  std::optional<std::string> documentation;
  std::string sort_text;
  std::string filter_text;
  std::string insert_text;
  std::optional<TextEdit> edit;
  std::vector<TextEdit> additional_edits;
  bool snippet = false;
  // The item as received, sent back unchanged to resolve it.
  json::Value raw;
  friend bool operator==(const CompletionItem&, const CompletionItem&) = default;
};

struct CompletionList {
  std::vector<CompletionItem> items;
  bool incomplete = false;
};

std::optional<CompletionItem> completion_item(const json::Value& value);
CompletionList completion(const json::Value& result);

}  // namespace vem::core::lsp::types
