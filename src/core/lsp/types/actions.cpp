#include "core/lsp/types/actions.h"

#include "core/lsp/types/hover.h"
#include "core/lsp/types/json_access.h"
#include "core/lsp/types/symbols.h"
#include "core/unicode/ascii.h"
#include "core/unicode/utf8.h"

namespace vem::core::lsp::types {
namespace {

template <typename T, typename Read>
std::vector<T> read_list(const json::Value& result, std::size_t limit, Read read) {
  std::vector<T> out;
  if (const auto* array = result.if_array()) {
    for (const auto& element : *array) {
      if (out.size() >= limit) break;
      if (auto one = read(element)) out.push_back(std::move(*one));
    }
  }
  return out;
}

}  // namespace

std::optional<Command> command(const json::Value& value) {
  const auto* name = string_at(value, "command");
  if (name == nullptr) return std::nullopt;
  Command out{*name, {}};
  if (const auto* arguments = array_at(value, "arguments")) out.arguments = *arguments;
  return out;
}

std::optional<CodeAction> code_action(const json::Value& value) {
  const auto* title = string_at(value, "title");
  if (title == nullptr) return std::nullopt;
  CodeAction action;
  action.title = *title;
  if (string_at(value, "command") != nullptr) {
    action.command = command(value);
    return action;
  }
  if (const auto* kind = string_at(value, "kind")) action.kind = *kind;
  if (const auto* edit = member(value, "edit")) action.edit = workspace_edit(*edit);
  if (const auto* inner = member(value, "command")) action.command = command(*inner);
  if (const auto* disabled = member(value, "disabled")) {
    if (const auto* reason = string_at(*disabled, "reason")) action.disabled = *reason;
  }
  action.raw = value;
  return action;
}

std::vector<CodeAction> code_actions(const json::Value& result) {
  return read_list<CodeAction>(result, SIZE_MAX, code_action);
}

std::optional<CodeLens> code_lens(const json::Value& value) {
  const auto* where = member(value, "range");
  if (where == nullptr) return std::nullopt;
  const auto checked = strict_range(*where);
  if (!checked) return std::nullopt;
  CodeLens lens;
  lens.range = *checked;
  if (const auto* inner = member(value, "command")) {
    lens.command = command(*inner);
    if (const auto* title = string_at(*inner, "title")) {
      auto text = shortened(*title);
      if (!text.empty()) lens.title = std::move(text);
    }
  }
  lens.raw = value;
  return lens;
}

std::vector<CodeLens> code_lenses(const json::Value& result) {
  return read_list<CodeLens>(result, kMaxCodeLenses, code_lens);
}

std::optional<InlayHint> inlay_hint(const json::Value& value) {
  const auto* position = member(value, "position");
  if (position == nullptr || position->if_object() == nullptr) return std::nullopt;
  const auto place = read_position(*position);
  if (!place) return std::nullopt;
  const auto* label = member(value, "label");
  if (label == nullptr) return std::nullopt;
  std::string text;
  if (const auto* plain = label->if_string()) {
    text = *plain;
  } else if (const auto* parts = label->if_array()) {
    for (const auto& part : *parts) {
      if (const auto* piece = string_at(part, "value")) text += *piece;
    }
  } else {
    return std::nullopt;
  }
  if (unicode::trim_ascii_space(text).empty()) return std::nullopt;
  InlayHint hint;
  hint.position = *place;
  hint.label = shortened(text);
  if (const auto* kind = member(value, "kind")) {
    const auto number = kind->if_uint64();
    if (number == 1u || number == 2u) hint.kind = static_cast<std::uint8_t>(*number);
  }
  if (const auto* tooltip = member(value, "tooltip")) {
    auto tip = markup(*tooltip);
    tip.resize(unicode::byte_offset_of_scalar(tip, kMaxTooltipChars));
    if (!tip.empty()) hint.tooltip = std::move(tip);
  }
  hint.padding_left = bool_at(value, "paddingLeft");
  hint.padding_right = bool_at(value, "paddingRight");
  hint.raw = value;
  return hint;
}

std::vector<InlayHint> inlay_hints(const json::Value& result) {
  return read_list<InlayHint>(result, kMaxInlayHints, inlay_hint);
}

}  // namespace vem::core::lsp::types
