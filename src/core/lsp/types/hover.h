#pragma once

// Documentation in the shapes servers send it (plain text, Markdown, marked
// strings, markup objects, arrays of them), turned into Markdown or plain
// text; and signature help answers.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/value.h"

namespace vem::core::lsp::types {

inline constexpr std::size_t kMaxSignatures = 50;

struct Signature {
  std::string label;
  // The active parameter's place in `label` as byte offsets, start < end.
  std::optional<std::pair<std::size_t, std::size_t>> active_parameter;
  std::string documentation;  // the parameter's when not empty, else the signature's
  std::string parameter_documentation;
  std::string signature_documentation;
  friend bool operator==(const Signature&, const Signature&) = default;
};

struct SignatureHelp {
  std::vector<Signature> signatures;
  std::size_t active = 0;
};

// Any documentation value as a text, without interpretation.
std::string markup(const json::Value& value);
// A Markdown text as plain text: emphasis marks, backquotes, escapes and
// link targets removed.
std::string unmarked(std::string_view text);
// A hover answer as plain text; nothing when there is nothing to show.
std::optional<std::string> hover(const json::Value& result);
// A hover answer as Markdown; nothing when it has no visible character.
std::optional<std::string> hover_markdown(const json::Value& result);
SignatureHelp signatures(const json::Value& result);

}  // namespace vem::core::lsp::types
