#pragma once

// Symbol answers (a document's symbols as a tree or a flat list, and the
// workspace's symbols) flattened into one list, and call hierarchy items and
// calls. Both bound how much of an answer they take.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/types/location.h"

namespace vem::core::lsp::types {

inline constexpr std::size_t kMaxSymbols = 20000;
inline constexpr std::size_t kMaxSymbolDepth = 64;
inline constexpr std::size_t kMaxCallItems = 500;
inline constexpr std::size_t kMaxCallRanges = 100;
inline constexpr std::size_t kShortChars = 200;

struct Symbol {
  std::string name;
  std::uint32_t kind = 0;
  std::string uri;
  Range range;
  std::optional<std::string> container;
  std::size_t depth = 0;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};

struct CallItem {
  std::string name;
  std::optional<std::string> detail;
  std::uint32_t kind = 0;
  std::string uri;
  Range range;
  // The item as received, sent back unchanged for its incoming and outgoing calls.
  json::Value raw;
  friend bool operator==(const CallItem&, const CallItem&) = default;
};

struct Call {
  CallItem item;
  std::vector<Range> ranges;
};

// A server text for one line of display: control characters dropped, at
// most 200 characters kept, "…" appended when the text was longer.
std::string shortened(std::string_view text);

std::vector<Symbol> symbols(const json::Value& result, std::string_view document_uri);
// One element and its children, appended in pre-order.
void walk_symbol(const json::Value& element, std::string_view document_uri,
                 const std::optional<std::string>& parent, std::size_t depth,
                 std::vector<Symbol>& out);

std::optional<CallItem> call_item(const json::Value& value);
std::vector<CallItem> call_items(const json::Value& result);
// `incoming` reads the "from" items, else the "to" items.
std::vector<Call> calls(const json::Value& result, bool incoming);

}  // namespace vem::core::lsp::types
