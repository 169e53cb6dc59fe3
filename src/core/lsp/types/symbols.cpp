#include "core/lsp/types/symbols.h"

#include "core/lsp/types/json_access.h"
#include "core/unicode/utf8.h"

namespace vem::core::lsp::types {
namespace {

std::uint32_t kind_of(const json::Value& value) {
  const auto* kind = member(value, "kind");
  const auto number = kind == nullptr ? std::nullopt : kind->if_uint64();
  return number ? static_cast<std::uint32_t>(*number) : 0;
}

}  // namespace

std::string shortened(std::string_view text) {
  std::string out;
  std::size_t kept = 0;
  std::size_t seen = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto decoded = unicode::decode_utf8(text, at);
    at += decoded.length;
    ++seen;
    if (kept == kShortChars) continue;
    const char32_t c = decoded.scalar;
    if (c < 32 || (c >= 127 && c < 160)) continue;
    unicode::append_utf8(out, c);
    ++kept;
  }
  if (seen > kShortChars) out += "\u2026";
  return out;
}

void walk_symbol(const json::Value& element, std::string_view document_uri,
                 const std::optional<std::string>& parent, std::size_t depth,
                 std::vector<Symbol>& out) {
  if (depth > kMaxSymbolDepth || out.size() >= kMaxSymbols || element.if_object() == nullptr)
    return;
  const auto* name = string_at(element, "name");
  if (name == nullptr) return;
  Symbol symbol;
  symbol.name = *name;
  symbol.kind = kind_of(element);
  symbol.depth = depth;
  if (const auto* location = member(element, "location")) {
    if (const auto* uri = string_at(*location, "uri")) symbol.uri = *uri;
    symbol.range = range(*location, "range");
  } else {
    symbol.uri = std::string(document_uri);
    symbol.range =
        range(element, member(element, "selectionRange") != nullptr ? "selectionRange" : "range");
  }
  if (const auto* container = string_at(element, "containerName")) {
    symbol.container = *container;
  } else {
    symbol.container = parent;
  }
  out.push_back(symbol);
  if (const auto* children = array_at(element, "children")) {
    const std::optional<std::string> self = *name;
    for (const auto& child : *children)
      walk_symbol(child, document_uri, self, depth + 1, out);
  }
}

std::vector<Symbol> symbols(const json::Value& result, std::string_view document_uri) {
  std::vector<Symbol> out;
  if (const auto* array = result.if_array()) {
    for (const auto& element : *array)
      walk_symbol(element, document_uri, std::nullopt, 0, out);
  }
  return out;
}

std::optional<CallItem> call_item(const json::Value& value) {
  const auto* name = string_at(value, "name");
  if (name == nullptr) return std::nullopt;
  const auto* uri = string_at(value, "uri");
  if (uri == nullptr) return std::nullopt;
  const json::Value* where = member(value, "selectionRange");
  if (where == nullptr) where = member(value, "range");
  if (where == nullptr) return std::nullopt;
  const auto checked = strict_range(*where);
  if (!checked) return std::nullopt;
  CallItem item;
  item.name = shortened(*name);
  if (const auto* detail = string_at(value, "detail")) item.detail = shortened(*detail);
  item.kind = kind_of(value);
  item.uri = *uri;
  item.range = *checked;
  item.raw = value;
  return item;
}

std::vector<CallItem> call_items(const json::Value& result) {
  std::vector<CallItem> out;
  if (const auto* array = result.if_array()) {
    for (const auto& element : *array) {
      if (out.size() >= kMaxCallItems) break;
      if (auto item = call_item(element)) out.push_back(std::move(*item));
    }
  }
  return out;
}

std::vector<Call> calls(const json::Value& result, bool incoming) {
  std::vector<Call> out;
  const auto* array = result.if_array();
  if (array == nullptr) return out;
  for (const auto& element : *array) {
    if (out.size() >= kMaxCallItems) break;
    const auto* value = member(element, incoming ? "from" : "to");
    auto item = value == nullptr ? std::nullopt : call_item(*value);
    if (!item) continue;
    Call call{std::move(*item), {}};
    if (const auto* ranges = array_at(element, "fromRanges")) {
      for (const auto& one : *ranges) {
        if (call.ranges.size() >= kMaxCallRanges) break;
        if (auto checked = strict_range(one)) call.ranges.push_back(*checked);
      }
    }
    out.push_back(std::move(call));
  }
  return out;
}

}  // namespace vem::core::lsp::types
