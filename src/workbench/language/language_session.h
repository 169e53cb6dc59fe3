#pragma once

// The window's language session and the operations on it: the tick that
// starts the servers the open documents need once the project's language
// tools are trusted, keeps every server's copy of the open documents in
// step, schedules pulled diagnostics and restarts servers that ended (after
// 1, 2 and 4 seconds; the fourth exit within 180 seconds stops one for
// good); the events servers send; the trust question; the status; the file
// events and watched files. Everything runs on the UI thread inside the
// window's tick; servers and workers reach it only through messages.
//
// Readers for the editor (the completion, signature, hover and hint views)
// go through the Workbench's accessors, which forward to the const members
// below: state() for the servers, capabilities_for() for what the servers
// of a document offer, why_no_server() for the sentence shown when none can
// answer. What the servers said about a document is in its DocLang
// (diagnostics, features, triggers).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/lsp/file_ops.h"
#include "core/lsp/server_event.h"
#include "core/lsp/watched_files.h"
#include "workbench/language/language_state.h"
#include "workbench/language/language_window.h"
#include "workbench/language/workspace_symbols.h"
#include "workbench/session/message.h"

namespace vem::workbench::language {

// The Message payload of a server event: the window's generation when the
// server started, the server's id and the event.
struct LanguageEvent final : session::SeamPayload {
  std::uint64_t generation = 0;
  std::uint64_t server = 0;
  core::lsp::ServerEvent event;
};

// The Message payload of the watched-file job: each server's changes.
struct WatchedFilesMatched final : session::SeamPayload {
  std::uint64_t generation = 0;
  std::vector<core::lsp::WatchedChanges> changes;
};

// The Message payload of the semantic-token decode job: the spans of the
// document at the edit revision the answer was for, or why there are none.
struct SemanticTokensDecoded final : session::SeamPayload {
  std::uint64_t generation = 0;
  std::uint64_t document = 0;
  std::uint64_t revision = 0;
  std::uint64_t server = 0;
  std::variant<std::vector<documents::TokenSpan>, std::string> result;
};

inline constexpr std::chrono::milliseconds kDiagnosticsDelay{150};
inline constexpr std::size_t kMaxMessageChars = 500;
inline constexpr std::size_t kMaxDiagnostics = 5000;
inline constexpr std::size_t kMaxRelatedChars = 500;

class LanguageSession {
 public:
  // ---- lifecycle ----
  // One pass of the tick; the time until the next start, restart or
  // debounced request falls due, or none.
  std::optional<Delay> sync(LanguageWindow& w, Instant now);
  // Asks every running server to shut down, empties the session (keeping
  // the id counter) and every document's language state, and hands the
  // clients back: dropping them lets the orderly stop finish on its own.
  std::vector<core::lsp::Client> stop(LanguageWindow& w);
  // "Restart Language Servers": the trust question is asked again.
  void restart(LanguageWindow& w, Instant now);
  // "Refresh Language Services": everything is asked for again, whole.
  void refresh();
  // The project was closed: the trust answer is to be read again.
  void forget_trust() { trust_ = LanguageTrust::NotRead; }

  // ---- events ----
  void on_event(LanguageWindow& w, std::uint64_t server, core::lsp::ServerEvent event, Instant now);
  // Converts a server's diagnostics into the document's offsets and stores
  // them for that server.
  void store_diagnostics(LanguageWindow& w, std::uint64_t server, std::uint64_t document,
                         std::vector<core::lsp::types::Diagnostic> diagnostics);

  // The decoded semantic tokens of a document, from the worker: stored when
  // the document, its language's switch and the server still fit.
  void semantic_tokens_ready(LanguageWindow& w, SemanticTokensDecoded decoded);

  // ---- documents ----
  void sync_documents(LanguageWindow& w);
  // Sends the requests the editor views queued on the open documents (hover,
  // signature help) and steps the signature tips they asked to step.
  void send_asks(LanguageWindow& w);
  void file_saved(LanguageWindow& w, const std::string& path);
  // A document's file got a new name: closed on its servers, opened again
  // under the new name by the next sync.
  void retarget(std::uint64_t document);

  // ---- trust ----
  void read_trust(LanguageWindow& w);
  void trust_language_tools(LanguageWindow& w, bool allow);
  // The trust dialog was answered without "Allow".
  void decline() { trust_ = LanguageTrust::Declined; }
  bool ask_trust(LanguageWindow& w, const std::vector<std::string>& names);
  // The server names the offer bar of the active editor asks about.
  std::optional<std::vector<std::string>> tools_offer(const LanguageWindow& w) const;
  // Why no server can answer for the document.
  std::string why_no_server(const LanguageWindow& w, std::uint64_t document) const;
  LanguageTrust trust() const { return trust_; }

  // ---- status ----
  std::vector<ServerStatus> status(const LanguageWindow& w) const;
  std::vector<StatusRow> status_rows(const LanguageWindow& w) const;

  // ---- files ----
  void file_events(const LanguageWindow& w,
                   const std::vector<core::lsp::file_ops::FileEvent>& events);
  void watched_files(LanguageWindow& w, const std::vector<std::string>& paths);
  void send_watched_files(const std::vector<core::lsp::WatchedChanges>& changes);

  // ---- requests of the language features ----
  // Sends a request about a document to a running server after the
  // documents are in sync; its answer waits in take_feature_answers().
  std::optional<std::uint64_t> feature_request(LanguageWindow& w, std::uint64_t server,
                                               std::string method, core::json::Value params,
                                               std::uint64_t document);
  std::vector<FeatureAnswer> take_feature_answers() {
    return std::exchange(state_.feature_answers, {});
  }
  // The answers to formatting requests, for the window's formatting jobs.
  std::vector<FormatAnswer> take_format_answers() {
    return std::exchange(state_.format_answers, {});
  }

  // ---- the project symbol query ----
  // Whether a server can answer a project symbol query now.
  bool workspace_symbols_offered() const;
  // Sends one project symbol query for the text under a new generation, so
  // that only the newest query's answer counts. It goes to the first server
  // that answers such queries and serves the language of the active
  // document, else to the first that answers them; without one nothing is
  // sent.
  void ask_workspace_symbols(LanguageWindow& w, const std::string& query);
  // The generation of the newest project symbol query.
  std::uint64_t symbol_query() const { return symbol_query_; }
  // Answers to the queries sent so far will be dropped.
  void drop_symbol_answers() { ++symbol_query_; }
  // The rows of the newest query's answer, once, when it has arrived.
  std::optional<std::vector<SymbolRow>> take_symbol_rows() {
    return std::exchange(symbol_rows_, std::nullopt);
  }

  // The servers' edit requests for the workspace-edit planner.
  std::vector<EditRequest> take_edit_requests() { return std::exchange(state_.edit_requests, {}); }

  // ---- readers ----
  const Languages& state() const { return state_; }
  Languages& state() { return state_; }
  // What each running server that has the document open offers it, in
  // session order: the server's id and its capabilities for the document.
  std::vector<std::pair<std::uint64_t, const core::lsp::Capabilities*>> capabilities_for(
      std::uint64_t document) const;

 private:
  void start_servers(LanguageWindow& w, Instant now, std::vector<Delay>& wakes);
  void pull_diagnostics(Instant now, std::vector<Delay>& wakes);
  void request_semantic_tokens(LanguageWindow& w, Instant now, std::vector<Delay>& wakes);
  void semantic_tokens_answer(LanguageWindow& w, Server& server,
                              const pending::SemanticTokens& asked,
                              std::variant<core::json::Value, std::string> result);
  void ask_hover(LanguageWindow& w, documents::OpenDocument& document, std::uint64_t pos);
  void ask_signature(LanguageWindow& w, documents::OpenDocument& document);
  void hover_answer(LanguageWindow& w, const pending::Hover& asked,
                    std::variant<core::json::Value, std::string> result);
  void signature_answer(LanguageWindow& w, const pending::SignatureHelp& asked,
                        std::variant<core::json::Value, std::string> result);
  void on_response(LanguageWindow& w, Server& server, Pending pending,
                   std::variant<core::json::Value, std::string> result);
  void workspace_symbols_answer(const LanguageWindow& w, const Server& server,
                                const pending::WorkspaceSymbols& asked,
                                const std::variant<core::json::Value, std::string>& result);
  void on_exited(LanguageWindow& w, Server& server, core::lsp::event::Exited exited, Instant now);
  void on_apply_edit(LanguageWindow& w, Server& server, core::lsp::event::ApplyEdit apply,
                     Instant now);
  std::vector<DocRef> open_docs_of(const LanguageWindow& w, const Server& server) const;

  Languages state_;
  LanguageTrust trust_ = LanguageTrust::NotRead;
  // Raised by every project symbol query; it only grows.
  std::uint64_t symbol_query_ = 0;
  std::optional<std::vector<SymbolRow>> symbol_rows_;
};

// The window's document as the session sees it: its LSP language id when it
// is a file of the project a server may be told about.
std::optional<std::string> syncable_language(const LanguageWindow& w,
                                             const documents::OpenDocument& document);
// The character index of a server position in the document's text, never
// beyond its end.
std::size_t char_of(const editor::text::Rope& text, std::uint32_t line, std::uint32_t column,
                    core::lsp::PositionEncoding encoding);
// The project-relative path of a URI that names a file inside the project:
// none for the root itself, for anything outside it and for a path with an
// empty, "." or ".." component.
std::optional<std::string> rel_of(const LanguageWindow& w, std::string_view uri);
std::optional<std::string> rel_of(const std::filesystem::path& root, std::string_view uri);
// The text of a server state in the status list.
std::string state_text(const ServerState& state);

}  // namespace vem::workbench::language
