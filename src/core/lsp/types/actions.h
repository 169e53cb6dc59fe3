#pragma once

// Code actions, commands, code lenses and inlay hints: the answers that put
// server-made things into the editor. Every record but Command keeps its
// element as received for the requests that must send it back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/types/location.h"
#include "core/lsp/types/workspace_edit.h"

namespace vem::core::lsp::types {

inline constexpr std::size_t kMaxCodeLenses = 5000;
inline constexpr std::size_t kMaxInlayHints = 20000;
inline constexpr std::size_t kMaxTooltipChars = 2000;

struct Command {
  std::string command;
  json::Array arguments;
  friend bool operator==(const Command&, const Command&) = default;
};

struct CodeAction {
  std::string title;
  std::optional<std::string> kind;
  std::optional<WorkspaceEdit> edit;
  std::optional<Command> command;
  std::optional<std::string> disabled;  // the reason; none: enabled
  std::optional<json::Value> raw;       // none for a bare command
};

struct CodeLens {
  std::optional<std::string> title;
  Range range;
  std::optional<Command> command;
  json::Value raw;
};

struct InlayHint {
  Position position;
  std::string label;
  std::uint8_t kind = 0;  // 1 type, 2 parameter
  std::optional<std::string> tooltip;
  bool padding_left = false;
  bool padding_right = false;
  json::Value raw;
};

std::optional<Command> command(const json::Value& value);
std::optional<CodeAction> code_action(const json::Value& value);
std::vector<CodeAction> code_actions(const json::Value& result);
std::optional<CodeLens> code_lens(const json::Value& value);
std::vector<CodeLens> code_lenses(const json::Value& result);
std::optional<InlayHint> inlay_hint(const json::Value& value);
std::vector<InlayHint> inlay_hints(const json::Value& result);

}  // namespace vem::core::lsp::types
