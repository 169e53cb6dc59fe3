#include "core/lsp/semantic_tokens.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/json/write.h"
#include "core/lsp/types/json_access.h"

namespace vem::core::lsp::semantic {
namespace {

constexpr std::size_t kReservedEdits = 10'000;

std::unexpected<TokenError> malformed(std::string text) {
  return std::unexpected<TokenError>(TokenError::Malformed{std::move(text)});
}
std::unexpected<TokenError> bad_delta(std::string text) {
  return std::unexpected<TokenError>(TokenError::BadDelta{std::move(text)});
}
std::unexpected<TokenError> too_many(std::uint64_t numbers) {
  return std::unexpected<TokenError>(TokenError::TooMany{numbers / 5});
}

}  // namespace

std::string TokenError::to_string() const {
  if (const auto* bad = std::get_if<Malformed>(&value_))
    return "malformed semantic tokens: " + bad->text;
  if (const auto* many = std::get_if<TooMany>(&value_))
    return fmt::format("{} semantic tokens is more than {}", many->count, kMaxTokens);
  return "a semantic-token delta does not fit: " + std::get<BadDelta>(value_).text;
}

TokenResult<std::vector<std::uint32_t>> numbers(const json::Value& data) {
  const auto* array = data.if_array();
  if (array == nullptr) return malformed("data is not an array");
  if (array->size() > kMaxNumbers) return too_many(array->size());
  std::vector<std::uint32_t> out;
  out.reserve(array->size());
  for (const auto& element : *array) {
    const auto number = element.if_uint64();
    if (!number || *number > UINT32_MAX) {
      const auto text = json::write(element, {.layout = json::Layout::Compact});
      return malformed(fmt::format("{} is not a u32", text ? *text : std::string("a value")));
    }
    out.push_back(static_cast<std::uint32_t>(*number));
  }
  return out;
}

TokenResult<TokenAnswer> answer(const json::Value& result) {
  if (result.is_null()) return answer_kind::Nothing{};
  if (result.if_object() == nullptr) return malformed("neither data nor edits");
  std::optional<std::string> result_id;
  if (const auto* id = types::string_at(result, "resultId")) result_id = *id;
  if (const auto* data = types::member(result, "data")) {
    auto read = numbers(*data);
    if (!read) return std::unexpected(read.error());
    if (read->size() % 5 != 0)
      return malformed(fmt::format("{} numbers are not whole tokens", read->size()));
    return answer_kind::Full{std::move(result_id), std::move(*read)};
  }
  const auto* edits = types::array_at(result, "edits");
  if (edits == nullptr) return malformed("neither data nor edits");
  answer_kind::Delta delta{std::move(result_id), {}};
  delta.edits.reserve(std::min(edits->size(), kReservedEdits));
  std::uint64_t total = 0;
  for (const auto& element : *edits) {
    DeltaEdit edit;
    if (const auto* data = types::member(element, "data"); data != nullptr && !data->is_null()) {
      auto read = numbers(*data);
      if (!read) return std::unexpected(read.error());
      edit.data = std::move(*read);
    }
    total += edit.data.size();
    if (total > kMaxNumbers) return too_many(total);
    const auto* start = types::member(element, "start");
    const auto start_value = start == nullptr ? std::nullopt : start->if_uint64();
    if (!start_value) return malformed("an edit without start");
    const auto* count = types::member(element, "deleteCount");
    const auto count_value = count == nullptr ? std::nullopt : count->if_uint64();
    if (!count_value) return malformed("an edit without deleteCount");
    edit.start = *start_value;
    edit.delete_count = *count_value;
    delta.edits.push_back(std::move(edit));
  }
  return delta;
}

TokenResult<std::vector<std::uint32_t>> apply_delta(const std::vector<std::uint32_t>& previous,
                                                    const std::vector<DeltaEdit>& edits) {
  std::vector<const DeltaEdit*> ordered;
  ordered.reserve(edits.size());
  for (const auto& edit : edits)
    ordered.push_back(&edit);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const DeltaEdit* a, const DeltaEdit* b) { return a->start < b->start; });
  std::vector<std::uint32_t> out;
  out.reserve(previous.size());
  std::uint64_t consumed = 0;
  for (const auto* edit : ordered) {
    if (edit->delete_count > UINT64_MAX - edit->start) return bad_delta("an edit past any length");
    const auto end = edit->start + edit->delete_count;
    if (edit->start < consumed) return bad_delta("edits overlap");
    if (end > previous.size())
      return bad_delta(fmt::format("an edit up to {} of {} numbers", end, previous.size()));
    out.insert(out.end(), previous.begin() + static_cast<std::ptrdiff_t>(consumed),
               previous.begin() + static_cast<std::ptrdiff_t>(edit->start));
    out.insert(out.end(), edit->data.begin(), edit->data.end());
    consumed = end;
    if (out.size() > kMaxNumbers) return too_many(out.size());
  }
  out.insert(out.end(), previous.begin() + static_cast<std::ptrdiff_t>(consumed), previous.end());
  if (out.size() > kMaxNumbers) return too_many(out.size());
  if (out.size() % 5 != 0)
    return bad_delta(fmt::format("{} numbers are not whole tokens", out.size()));
  return out;
}

TokenResult<std::vector<Token>> decode(const std::vector<std::uint32_t>& data,
                                       const Provider& provider) {
  if (data.size() % 5 != 0) return malformed("not whole tokens");
  if (data.size() > kMaxNumbers) return too_many(data.size());
  const auto modifier_count = provider.token_modifiers.size();
  const std::uint32_t mask =
      modifier_count >= 32 ? UINT32_MAX : (std::uint32_t{1} << modifier_count) - 1;
  std::vector<Token> out;
  out.reserve(data.size() / 5);
  std::uint32_t line = 0;
  std::uint32_t start = 0;
  for (std::size_t i = 0; i < data.size(); i += 5) {
    const auto delta_line = data[i];
    const auto delta_start = data[i + 1];
    if (delta_line != 0) {
      if (delta_line > UINT32_MAX - line) return malformed("a line past u32");
      line += delta_line;
      start = delta_start;
    } else {
      if (delta_start > UINT32_MAX - start) return malformed("a column past u32");
      start += delta_start;
    }
    const auto type = data[i + 3];
    if (type >= provider.token_types.size())
      return malformed(
          fmt::format("type {} is not in the legend of {}", type, provider.token_types.size()));
    out.push_back(Token{line, start, data[i + 2], type, data[i + 4] & mask});
  }
  return out;
}

}  // namespace vem::core::lsp::semantic
