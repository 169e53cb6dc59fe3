#include "core/lsp/types/completion.h"

#include "core/lsp/types/hover.h"
#include "core/lsp/types/json_access.h"

namespace vem::core::lsp::types {

std::optional<CompletionItem> completion_item(const json::Value& value) {
  const auto* label = string_at(value, "label");
  if (label == nullptr) return std::nullopt;
  const auto text_or_label = [&](std::string_view key) {
    const auto* text = string_at(value, key);
    return text != nullptr ? *text : *label;
  };
  CompletionItem item;
  item.label = *label;
  item.insert_text = text_or_label("insertText");
  item.sort_text = text_or_label("sortText");
  item.filter_text = text_or_label("filterText");
  if (const auto* kind = member(value, "kind")) {
    if (const auto number = kind->if_uint64()) item.kind = static_cast<std::uint32_t>(*number);
  }
  if (const auto* detail = string_at(value, "detail")) item.detail = *detail;
  if (const auto* documentation = member(value, "documentation")) {
    auto text = markup(*documentation);
    if (!text.empty()) item.documentation = std::move(text);
  }
  if (const auto* edit = member(value, "textEdit")) item.edit = text_edit(*edit);
  if (auto edits = edits_checked(member(value, "additionalTextEdits")))
    item.additional_edits = std::move(*edits);
  if (const auto* format = member(value, "insertTextFormat"))
    item.snippet = format->if_uint64() == 2u;
  item.raw = value;
  return item;
}

CompletionList completion(const json::Value& result) {
  CompletionList out;
  const json::Array* items = nullptr;
  if (result.if_object() != nullptr) {
    items = array_at(result, "items");
    out.incomplete = bool_at(result, "isIncomplete");
  } else {
    items = result.if_array();
  }
  if (items == nullptr) return out;
  out.items.reserve(items->size());
  for (const auto& element : *items) {
    if (auto item = completion_item(element)) out.items.push_back(std::move(*item));
  }
  return out;
}

}  // namespace vem::core::lsp::types
