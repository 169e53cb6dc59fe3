#include "core/lsp/types/workspace_edit.h"

#include <algorithm>

#include "core/lsp/types/json_access.h"

namespace vem::core::lsp::types {

std::optional<TextEdit> text_edit(const json::Value& value) {
  const auto* text = string_at(value, "newText");
  if (text == nullptr) return std::nullopt;
  const json::Value* where = member(value, "range");
  if (where == nullptr) where = member(value, "insert");
  if (where == nullptr) return std::nullopt;
  const auto checked = strict_range(*where);
  if (!checked) return std::nullopt;
  return TextEdit{*checked, *text};
}

std::optional<std::vector<TextEdit>> edits_checked(const json::Value* value) {
  if (value == nullptr || value->is_null()) return std::vector<TextEdit>{};
  const auto* array = value->if_array();
  if (array == nullptr) return std::nullopt;
  std::vector<TextEdit> out;
  out.reserve(array->size());
  for (const auto& element : *array) {
    auto edit = text_edit(element);
    if (!edit) return std::nullopt;
    out.push_back(std::move(*edit));
  }
  return out;
}

WorkspaceEdit workspace_edit(const json::Value& value) {
  WorkspaceEdit out;
  if (value.if_object() == nullptr) return out;
  if (const auto* changes = array_at(value, "documentChanges")) {
    for (const auto& element : *changes) {
      if (element.if_object() == nullptr) {
        out.malformed = true;
        continue;
      }
      if (member(element, "kind") != nullptr) {
        out.file_operations = true;
        continue;
      }
      const auto* document = member(element, "textDocument");
      const auto* uri = document == nullptr ? nullptr : string_at(*document, "uri");
      auto edits = edits_checked(member(element, "edits"));
      if (uri == nullptr || !edits) {
        out.malformed = true;
        continue;
      }
      const bool seen = std::any_of(out.changes.begin(), out.changes.end(),
                                    [&](const DocumentEdits& entry) { return entry.uri == *uri; });
      if (seen) {
        out.repeated = true;
        continue;
      }
      out.changes.push_back(DocumentEdits{*uri, std::move(*edits)});
    }
    return out;
  }
  const auto* changes = object_at(value, "changes");
  if (changes == nullptr) return out;
  // Parsed objects hold their members in byte order of the keys already;
  // objects built in code may not, so the order is made here.
  std::vector<const json::Member*> members;
  for (const auto& entry : *changes)
    members.push_back(&entry);
  std::stable_sort(members.begin(), members.end(),
                   [](const json::Member* a, const json::Member* b) { return a->key < b->key; });
  for (const auto* entry : members) {
    auto edits = edits_checked(&entry->value);
    if (!edits) {
      out.malformed = true;
      continue;
    }
    out.changes.push_back(DocumentEdits{entry->key, std::move(*edits)});
  }
  return out;
}

PrepareRename prepare_rename(const json::Value& result) {
  if (result.is_null()) return {PrepareRename::Refused{}};
  if (result.if_object() == nullptr) return {PrepareRename::Default{}};
  if (member(result, "start") != nullptr) {
    if (auto read = read_range(result)) return {*read};
    return {PrepareRename::Default{}};
  }
  if (member(result, "range") != nullptr) return {range(result, "range")};
  return {PrepareRename::Default{}};
}

}  // namespace vem::core::lsp::types
