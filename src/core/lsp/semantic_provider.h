#pragma once

// What a server offers of semantic tokens: its legend and the kinds of
// requests it answers. Decoding the answers is the workbench's next step.

#include <optional>
#include <string>
#include <vector>

#include "core/json/value.h"

namespace vem::core::lsp::semantic {

inline constexpr std::size_t kMaxTokenTypes = 1024;
inline constexpr std::size_t kMaxTokenModifiers = 32;

struct Provider {
  std::vector<std::string> token_types;      // 1 to 1024
  std::vector<std::string> token_modifiers;  // at most 32
  bool full = false;
  bool delta = false;
  bool range = false;

  // Nothing when the legend is unusable or neither whole-document nor range
  // requests are offered.
  static std::optional<Provider> from_options(const json::Value& options);

  friend bool operator==(const Provider&, const Provider&) = default;
};

}  // namespace vem::core::lsp::semantic
