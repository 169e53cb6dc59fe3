#include "core/lsp/types/location.h"

#include "core/lsp/types/json_access.h"

namespace vem::core::lsp::types {
namespace {

std::optional<std::uint32_t> read_u32(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  const auto number = value->if_uint64();
  if (!number || *number > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

std::optional<Location> location(const json::Value& value) {
  if (value.if_object() == nullptr) return std::nullopt;
  if (const auto* target = string_at(value, "targetUri")) {
    const bool selection = member(value, "targetSelectionRange") != nullptr;
    return Location{*target, range(value, selection ? "targetSelectionRange" : "targetRange")};
  }
  const auto* uri = string_at(value, "uri");
  if (uri == nullptr) return std::nullopt;
  return Location{*uri, range(value, "range")};
}

}  // namespace

json::Value to_json(const Position& position) {
  json::Object object;
  object.add("character", position.character);
  object.add("line", position.line);
  return json::Value(std::move(object));
}

json::Value to_json(const Range& range) {
  json::Object object;
  object.add("end", to_json(range.end));
  object.add("start", to_json(range.start));
  return json::Value(std::move(object));
}

std::optional<Position> read_position(const json::Value& value) {
  const auto line = read_u32(member(value, "line"));
  const auto character = read_u32(member(value, "character"));
  if (!line || !character) return std::nullopt;
  return Position{*line, *character};
}

std::optional<Range> read_range(const json::Value& value) {
  const auto* start = member(value, "start");
  const auto* end = member(value, "end");
  if (start == nullptr || end == nullptr) return std::nullopt;
  const auto from = read_position(*start);
  const auto to = read_position(*end);
  if (!from || !to) return std::nullopt;
  return Range{*from, *to};
}

Range range(const json::Value& value, std::string_view key) {
  const auto* inner = member(value, key);
  if (inner == nullptr) return {};
  return read_range(*inner).value_or(Range{});
}

std::optional<Range> strict_range(const json::Value& value) {
  const auto* start = member(value, "start");
  const auto* end = member(value, "end");
  if (start == nullptr || end == nullptr || start->if_object() == nullptr ||
      end->if_object() == nullptr)
    return std::nullopt;
  const auto result = read_range(value);
  if (!result) return std::nullopt;
  const bool ordered =
      result->end.line > result->start.line ||
      (result->end.line == result->start.line && result->end.character >= result->start.character);
  if (!ordered) return std::nullopt;
  return result;
}

std::vector<Location> locations(const json::Value& result) {
  std::vector<Location> out;
  if (const auto* array = result.if_array()) {
    for (const auto& element : *array) {
      if (auto place = location(element)) out.push_back(std::move(*place));
    }
  } else if (result.if_object() != nullptr) {
    if (auto place = location(result)) out.push_back(std::move(*place));
  }
  return out;
}

}  // namespace vem::core::lsp::types
