#pragma once

// The window's language session: the language servers the window knows of,
// what each was told about each open document, the requests each still owes
// an answer to, and the debounce timers of the periodic requests. It lives
// only in memory, on the UI thread, and is rebuilt from the open documents
// and the settings on the next tick after it has been emptied. Servers are
// always named by their id, never by their place in the list: answers and
// events may arrive after the list changed.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/capabilities.h"
#include "core/lsp/client.h"
#include "core/lsp/launch.h"
#include "core/lsp/registration.h"
#include "core/lsp/restart_policy.h"
#include "core/lsp/servers.h"
#include "core/lsp/types/workspace_edit.h"

namespace vem::workbench::language {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;
using Delay = Clock::duration;

// Whether the open project's language tools may run: the window's answer,
// kept outside the session so that it survives when the session is emptied.
enum class LanguageTrust : std::uint8_t {
  NotRead = 0,   // the next read_trust reads trusted-projects.json
  Unknown = 1,   // not stored, and nobody answered in this window
  Prompted = 2,  // the trust question is open
  Trusted = 3,   // stored, or allowed in this window
  Declined = 4,  // "Not Now"; nothing stored
};

namespace server_state {
struct NotStarted {};
struct Starting {};
struct Running {};
// The program was not found: the text names what is missing.
struct Missing {
  std::string text;
};
// Stopped or failed to start: the text says why.
struct Stopped {
  std::string text;
};
}  // namespace server_state

using ServerState =
    std::variant<server_state::NotStarted, server_state::Starting, server_state::Running,
                 server_state::Missing, server_state::Stopped>;

// One debounced feature request for one document (folding, hints, lenses).
struct ExtraRequest {
  std::optional<std::uint64_t> request;
  std::optional<Instant> due;
  bool wanted = true;
};

// What one server was told about one open document.
struct OpenDoc {
  std::string uri;
  std::uint64_t version = 1;  // grows with every batch of edits
  std::optional<std::uint64_t> published_version;
  std::optional<std::uint64_t> diag_request;
  bool diag_wanted = true;
  std::optional<Instant> diag_due;
  std::optional<std::string> diag_result_id;
  std::uint8_t diag_retries = 0;
  std::optional<std::uint64_t> tokens_request;
  bool tokens_wanted = true;
  std::optional<Instant> tokens_due;
  std::optional<std::string> tokens_result_id;
  std::vector<std::uint32_t> tokens_data;
  ExtraRequest folding;
  ExtraRequest hints;
  ExtraRequest lenses;

  // Everything is to be asked again after a change of the text.
  void want_everything();
};

// What an outstanding request is for.
namespace pending {
// "textDocument/diagnostic" for a document at the version it was sent.
struct PulledDiagnostics {
  std::uint64_t document = 0;
  std::uint64_t version = 0;
};
// "workspace/executeCommand": every open document's id and text revision
// when the command was sent, so that an edit the server asks for meanwhile
// is applied only to the text the command saw.
struct ServerCommand {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> snapshot;
};
// "textDocument/semanticTokens/full" or its delta form, for a document at
// the version and edit revision it was sent for.
struct SemanticTokens {
  std::uint64_t document = 0;
  std::uint64_t version = 0;
  std::uint64_t revision = 0;
  bool delta = false;
};
// "textDocument/hover" at a character index, for the text it was sent for.
struct Hover {
  std::uint64_t document = 0;
  std::uint64_t revision = 0;
  std::uint64_t pos = 0;  // chars
};
// "textDocument/signatureHelp" at the caret, for the text it was sent for.
struct SignatureHelp {
  std::uint64_t document = 0;
  std::uint64_t revision = 0;
  std::uint64_t caret = 0;  // chars
};
// "workspace/symbol": the symbol-query generation it was sent with; the
// answer counts only while no newer query was sent.
struct WorkspaceSymbols {
  std::uint64_t generation = 0;
};
// A request of the language features (hover, completion and the like),
// whose answer they take from the session's answer queue.
struct Feature {
  std::string method;
  std::uint64_t document = 0;
  std::uint64_t revision = 0;  // the document's edit revision when sent
};
// "textDocument/formatting" or "textDocument/rangeFormatting" for a
// document's formatting job, which started at this text version.
struct Formatting {
  std::uint64_t document = 0;
  std::uint64_t version = 0;
};
}  // namespace pending

using Pending = std::variant<pending::PulledDiagnostics, pending::ServerCommand, pending::Feature,
                             pending::SemanticTokens, pending::Hover, pending::SignatureHelp,
                             pending::WorkspaceSymbols, pending::Formatting>;

// One open document as the capability merge needs it.
struct DocRef {
  std::uint64_t id = 0;
  std::string language;
  std::filesystem::path path;  // absolute
};

struct Server {
  std::uint64_t id = 0;
  std::string name;
  std::vector<std::string> languages;
  std::optional<core::lsp::Launch> launch;  // none exactly when Missing
  std::optional<core::lsp::Client> client;
  ServerState state;
  core::lsp::Capabilities caps;
  std::map<std::uint64_t, core::lsp::Capabilities> doc_caps;
  std::vector<core::lsp::registration::Registration> registrations;
  std::vector<core::lsp::registration::Watcher> watchers;
  std::map<std::uint64_t, OpenDoc> docs;
  std::map<std::uint64_t, Pending> pending;
  std::map<std::string, std::string> progress;
  core::lsp::CrashHistory crashes;
  std::optional<Instant> restart_at;  // only while NotStarted
  bool versioned_diagnostics = false;

  // A new server from a resolved one: NotStarted with its launch, or
  // Missing with the text of what is missing.
  static Server from_resolved(std::uint64_t id, core::lsp::servers::Resolved resolved);

  bool running() const { return std::holds_alternative<server_state::Running>(state); }
  bool not_started() const { return std::holds_alternative<server_state::NotStarted>(state); }
  bool serves(std::string_view language) const;
  // The capabilities that apply to the document: its merged ones when it
  // has any, else the server's own.
  const core::lsp::Capabilities& caps_for(std::uint64_t document) const;
  // Rebuilds doc_caps for the listed documents the server has open.
  void recompute_caps(const std::vector<DocRef>& documents);
  // Merges the capabilities of one document into doc_caps, leaving the
  // others' entries.
  void recompute_caps_of(const DocRef& document);
  // Sends a request and files what it is for; nothing is sent, and the
  // pending kind is dropped, while the server has no client.
  std::optional<std::uint64_t> request(std::string_view method, core::json::Value params,
                                       Pending kind);
};

// An answer to a request of the language features, waiting for them.
struct FeatureAnswer {
  std::uint64_t server = 0;
  pending::Feature request;
  std::variant<core::json::Value, std::string> result;  // the value, or the error text
};

// An answer to a formatting request, waiting for the window's formatting
// jobs, with the answering server's position unit.
struct FormatAnswer {
  pending::Formatting request;
  core::lsp::PositionEncoding encoding = core::lsp::PositionEncoding::Utf16;
  std::variant<core::json::Value, std::string> result;  // the value, or the error text
};

// A server's "workspace/applyEdit" request that passed the checks, waiting
// for the workspace-edit planner, which answers it through the server's
// client when done.
struct EditRequest {
  std::uint64_t server = 0;
  core::json::Value id;  // the server request's id, echoed in the answer
  core::lsp::types::WorkspaceEdit edit;
  core::lsp::PositionEncoding encoding = core::lsp::PositionEncoding::Utf16;
};

struct Languages {
  std::vector<Server> servers;  // in creation order
  std::set<std::string> resolved_languages;
  std::uint64_t next_server_id = 0;  // last id handed out; kept when emptied
  std::vector<FeatureAnswer> feature_answers;
  std::vector<FormatAnswer> format_answers;
  std::vector<EditRequest> edit_requests;
  // The newest hover and signature-help requests (server id, request id): a
  // newer request of the same kind cancels the older one while it waits.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> hover_request;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> signature_request;

  Server* server(std::uint64_t id);
  const Server* server(std::uint64_t id) const;
};

// One row of the language status.
struct ServerStatus {
  ServerState state;
  std::string name;
  std::optional<std::string> progress;  // the smallest token's text
  bool serves_active = false;
};

// One row of the "Language Servers" list; every row only informs.
struct StatusRow {
  std::string label;
  std::string detail;
  std::string hint;
  friend bool operator==(const StatusRow&, const StatusRow&) = default;
};

}  // namespace vem::workbench::language
