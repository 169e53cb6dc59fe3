#pragma once

// What a connection reports to its window: one value per call of the event
// sink, in the order of the server's messages, with Exited always last.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/capabilities.h"
#include "core/lsp/types/diagnostic.h"
#include "core/lsp/types/workspace_edit.h"

namespace vem::core::lsp {

enum class RefreshKind : std::uint8_t {
  SemanticTokens = 0,
  InlayHints = 1,
  CodeLens = 2,
  FoldingRanges = 3
};

namespace event {

// The server answered initialize.
struct Ready {
  std::unique_ptr<Capabilities> capabilities;
};
struct Diagnostics {
  std::string uri;  // as the server wrote it
  std::vector<types::Diagnostic> diagnostics;
  std::optional<std::int64_t> version;
};
struct DiagnosticsRefresh {};
// Delivered only when the registrations were accepted: a refused request
// registers nothing.
struct Register {
  json::Value params;
};
struct Unregister {
  std::vector<std::string> ids;
};
struct Refresh {
  RefreshKind kind;
};
// An answer to a request made with Client::request: its result, or the
// error text.
struct Response {
  std::uint64_t id = 0;
  std::variant<json::Value, std::string> result;
};
struct Progress {
  std::string token;
  std::optional<std::string> text;  // absent: the work ended
};
struct ShowMessage {
  std::uint8_t level = 3;  // the protocol's message type
  std::string text;
};
// To be answered with Client::answer_apply_edit.
struct ApplyEdit {
  json::Value id;
  types::WorkspaceEdit edit;
};
struct Exited {
  bool stopping = false;             // the end was asked for
  std::optional<std::int32_t> code;  // a normal exit's code
  std::optional<int> signal;         // the signal that ended the process
  std::string text;                  // the stop reason, else the stderr tail
};

}  // namespace event

using ServerEvent =
    std::variant<event::Ready, event::Diagnostics, event::DiagnosticsRefresh, event::Register,
                 event::Unregister, event::Refresh, event::Response, event::Progress,
                 event::ShowMessage, event::ApplyEdit, event::Exited>;

// Where a connection reports. Called on the connection's own task, never on
// the caller's thread, one event at a time; it must not block. The window's
// sink boxes the event with its server id and workspace generation and puts
// it on the window's message channel.
using EventSink = std::function<void(ServerEvent)>;

}  // namespace vem::core::lsp
