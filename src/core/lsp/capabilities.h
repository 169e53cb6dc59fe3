#pragma once

// What one server offers, read from its initialize answer into one flat
// record. The same reader runs again on the answer with registered options
// merged in, so static and dynamic capabilities follow the same rules.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/file_ops.h"
#include "core/lsp/position_encoding.h"
#include "core/lsp/semantic_provider.h"

namespace vem::core::lsp {

inline constexpr std::size_t kMaxOnTypeTriggers = 16;

// How document changes are sent: the protocol's text document sync kind.
enum class SyncKind : std::uint8_t { None = 0, Full = 1, Incremental = 2 };

struct Capabilities {
  SyncKind change = SyncKind::None;
  bool open_close = false;
  // Absent: no didSave. Present: didSave is sent, with the text when true.
  std::optional<bool> save;
  PositionEncoding encoding = PositionEncoding::Utf16;
  bool completion = false;
  std::vector<char32_t> completion_triggers;
  bool completion_resolve = false;
  bool signature_help = false;
  std::vector<char32_t> signature_triggers;  // trigger then retrigger characters
  bool hover = false;
  bool definition = false;
  bool references = false;
  bool document_symbol = false;
  bool workspace_symbol = false;
  bool rename = false;
  bool prepare_rename = false;
  bool code_action = false;
  bool code_action_resolve = false;
  bool formatting = false;
  bool range_formatting = false;
  bool diagnostic = false;
  std::optional<std::string> diagnostic_identifier;
  bool inter_file_dependencies = false;
  std::optional<semantic::Provider> semantic_tokens;
  bool folding_range = false;
  bool inlay_hint = false;
  bool inlay_hint_resolve = false;
  bool code_lens = false;
  bool code_lens_resolve = false;
  bool call_hierarchy = false;
  std::vector<char32_t> on_type_triggers;  // at most 16; empty: not offered
  std::vector<std::string> commands;
  // The file operations the server wants to hear of.
  file_ops::FileOperations file_operations;
  // The whole initialize result, for merging registered options into it and
  // for the server's version in the status list.
  json::Value raw;

  // Never fails: whatever is unexpected reads as not offered.
  static Capabilities from_initialize(const json::Value& result);

  friend bool operator==(const Capabilities&, const Capabilities&) = default;
};

}  // namespace vem::core::lsp
