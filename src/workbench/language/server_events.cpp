#include <algorithm>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/lsp/registration.h"
#include "core/lsp/types/diagnostic.h"
#include "core/unicode/utf8.h"
#include "workbench/language/language_log.h"
#include "workbench/language/language_session.h"

namespace vem::workbench::language {

namespace log = core::log;
namespace lsp = core::lsp;
namespace ev = core::lsp::event;

namespace {

// The first `chars` characters of a text.
std::string first_chars(std::string_view text, std::size_t chars) {
  return std::string(text.substr(0, core::unicode::byte_offset_of_scalar(text, chars)));
}

void notify_level(notify::Notifications& notifications, std::uint8_t level, std::string_view text,
                  Instant now) {
  const std::uint64_t secs = level == notify::kError     ? notify::kErrorSecs
                             : level == notify::kWarning ? notify::kWarningSecs
                                                         : notify::kInfoSecs;
  notifications.push_for(level, text, now, secs);
}

}  // namespace

void LanguageSession::on_event(LanguageWindow& w, std::uint64_t id, lsp::ServerEvent event,
                               Instant now) {
  // 1. Every server has seen every change before the event applies.
  if (w.root) sync_documents(w);
  // 2.
  Server* found = state_.server(id);
  if (found == nullptr) return;
  Server& server = *found;
  // 3.
  if (auto* ready = std::get_if<ev::Ready>(&event)) {
    if (!ready->capabilities) return;
    log::info(kLanguageLog, "language server ready",
              {log::field("server", server.name),
               log::field("encoding", lsp::debug_name(ready->capabilities->encoding))});
    server.caps = std::move(*ready->capabilities);
    server.state = server_state::Running{};
    if (w.root) sync_documents(w);
  } else if (auto* published = std::get_if<ev::Diagnostics>(&event)) {
    auto entry = std::find_if(server.docs.begin(), server.docs.end(),
                              [&](const auto& doc) { return doc.second.uri == published->uri; });
    if (entry == server.docs.end()) return;
    if (published->version) {
      if (*published->version < 0 ||
          static_cast<std::uint64_t>(*published->version) != entry->second.version) {
        return;
      }
      server.versioned_diagnostics = true;
      entry->second.published_version = static_cast<std::uint64_t>(*published->version);
    }
    store_diagnostics(w, server.id, entry->first, std::move(published->diagnostics));
  } else if (std::holds_alternative<ev::DiagnosticsRefresh>(event)) {
    for (auto& [document, doc] : server.docs) {
      doc.diag_result_id.reset();
      doc.diag_wanted = true;
    }
  } else if (auto* registered = std::get_if<ev::Register>(&event)) {
    lsp::registration::Parsed parsed = lsp::registration::parse_register(registered->params);
    const std::vector<DocRef> documents = open_docs_of(w, server);
    for (lsp::registration::Registration& registration : parsed.registrations) {
      log::debug(kLanguageExtrasLog, "registered",
                 {log::field("server", server.name), log::field("method", registration.method)});
      std::erase_if(server.registrations,
                    [&](const auto& known) { return known.id == registration.id; });
      server.registrations.push_back(std::move(registration));
    }
    if (server.registrations.size() > lsp::registration::kMaxRegistrations) {
      server.registrations.resize(lsp::registration::kMaxRegistrations);
    }
    for (lsp::registration::Watcher& watcher : parsed.watchers) {
      if (server.watchers.size() >= lsp::registration::kMaxWatchers) break;
      server.watchers.push_back(std::move(watcher));
    }
    server.recompute_caps(documents);
    for (auto& [document, doc] : server.docs)
      doc.want_everything();
  } else if (auto* unregistered = std::get_if<ev::Unregister>(&event)) {
    const std::vector<DocRef> documents = open_docs_of(w, server);
    auto listed = [&](const std::string& registration) {
      return std::find(unregistered->ids.begin(), unregistered->ids.end(), registration) !=
             unregistered->ids.end();
    };
    std::erase_if(server.registrations, [&](const auto& known) { return listed(known.id); });
    std::erase_if(server.watchers, [&](const auto& watcher) { return listed(watcher.id); });
    server.recompute_caps(documents);
  } else if (auto* refresh = std::get_if<ev::Refresh>(&event)) {
    for (auto& [document, doc] : server.docs) {
      switch (refresh->kind) {
        case lsp::RefreshKind::SemanticTokens:
          doc.tokens_result_id.reset();
          doc.tokens_wanted = true;
          break;
        case lsp::RefreshKind::InlayHints:
          doc.hints.wanted = true;
          break;
        case lsp::RefreshKind::CodeLens:
          doc.lenses.wanted = true;
          break;
        case lsp::RefreshKind::FoldingRanges:
          doc.folding.wanted = true;
          break;
      }
    }
  } else if (auto* response = std::get_if<ev::Response>(&event)) {
    auto entry = server.pending.find(response->id);
    if (entry == server.pending.end()) return;
    Pending pending = std::move(entry->second);
    server.pending.erase(entry);
    on_response(w, server, std::move(pending), std::move(response->result));
  } else if (auto* progress = std::get_if<ev::Progress>(&event)) {
    if (progress->text) {
      server.progress.insert_or_assign(progress->token, std::move(*progress->text));
    } else {
      server.progress.erase(progress->token);
    }
  } else if (auto* message = std::get_if<ev::ShowMessage>(&event)) {
    if (message->level < 1 || message->level > 3) return;
    const auto level = static_cast<std::uint8_t>(3 - message->level);
    notify_level(w.notifications, level,
                 fmt::format("{}: {}", server.name, first_chars(message->text, kMaxMessageChars)),
                 now);
  } else if (auto* apply = std::get_if<ev::ApplyEdit>(&event)) {
    on_apply_edit(w, server, std::move(*apply), now);
  } else if (auto* exited = std::get_if<ev::Exited>(&event)) {
    on_exited(w, server, std::move(*exited), now);
  }
}

void LanguageSession::on_response(LanguageWindow& w, Server& server, Pending pending,
                                  std::variant<core::json::Value, std::string> result) {
  if (auto* pulled = std::get_if<pending::PulledDiagnostics>(&pending)) {
    const auto doc = server.docs.find(pulled->document);
    if (doc == server.docs.end()) return;
    if (doc->second.diag_request) doc->second.diag_request.reset();
    const auto* value = std::get_if<core::json::Value>(&result);
    // A report for text the server has been sent since is of no use.
    if (value == nullptr || doc->second.version != pulled->version) return;
    std::optional<lsp::types::PulledDiagnostics> report = lsp::types::pulled_diagnostics(*value);
    if (!report) return;  // unchanged: the diagnostics shown stay
    doc->second.diag_result_id = std::move(report->result_id);
    store_diagnostics(w, server.id, pulled->document, std::move(report->diagnostics));
    return;
  }
  if (auto* tokens = std::get_if<pending::SemanticTokens>(&pending)) {
    semantic_tokens_answer(w, server, *tokens, std::move(result));
    return;
  }
  if (auto* hover = std::get_if<pending::Hover>(&pending)) {
    hover_answer(w, *hover, std::move(result));
    return;
  }
  if (auto* signature = std::get_if<pending::SignatureHelp>(&pending)) {
    signature_answer(w, *signature, std::move(result));
    return;
  }
  if (auto* symbols = std::get_if<pending::WorkspaceSymbols>(&pending)) {
    workspace_symbols_answer(w, server, *symbols, result);
    return;
  }
  if (auto* feature = std::get_if<pending::Feature>(&pending)) {
    state_.feature_answers.push_back(
        FeatureAnswer{server.id, std::move(*feature), std::move(result)});
    return;
  }
  if (auto* formatting = std::get_if<pending::Formatting>(&pending)) {
    state_.format_answers.push_back(
        FormatAnswer{*formatting, server.caps.encoding, std::move(result)});
  }
}

void LanguageSession::on_apply_edit(LanguageWindow& w, Server& server, ev::ApplyEdit apply,
                                    Instant now) {
  std::vector<const pending::ServerCommand*> commands;
  for (const auto& [id, kind] : server.pending) {
    if (const auto* command = std::get_if<pending::ServerCommand>(&kind))
      commands.push_back(command);
  }
  auto refuse = [&](std::string_view reason) {
    if (server.client) server.client->answer_apply_edit(apply.id, false, std::string(reason));
    notify_level(w.notifications, notify::kWarning,
                 fmt::format("An edit was not applied: {}", reason), now);
  };
  if (commands.empty()) {
    refuse("no command asked for it");
    return;
  }
  auto revision_of = [&](std::uint64_t document) -> std::optional<std::uint64_t> {
    for (const documents::OpenDocument& open : w.documents.docs()) {
      if (open.id == document) return open.doc.edit_count;
    }
    return std::nullopt;
  };
  const bool passes = std::any_of(commands.begin(), commands.end(), [&](const auto* command) {
    return std::all_of(command->snapshot.begin(), command->snapshot.end(), [&](const auto& entry) {
      const std::optional<std::uint64_t> now = revision_of(entry.first);
      return !now || *now == entry.second;
    });
  });
  if (!passes) {
    refuse("the text changed in the meantime");
    return;
  }
  // Planning and applying the edit is the workspace-edit planner's: the
  // request waits for it with the server's unit.
  state_.edit_requests.push_back(
      EditRequest{server.id, std::move(apply.id), std::move(apply.edit), server.caps.encoding});
}

void LanguageSession::on_exited(LanguageWindow& w, Server& server, ev::Exited exited, Instant now) {
  // 1-2.
  server.client.reset();
  server.docs.clear();
  server.pending.clear();
  server.progress.clear();
  server.registrations.clear();
  server.watchers.clear();
  server.doc_caps.clear();
  // 3.
  for (documents::OpenDocument& document : w.documents.docs()) {
    document.lang.forget_server(server.id);
    ++document.generation;
  }
  // 4.
  if (exited.stopping) {
    server.state = server_state::NotStarted{};
    return;
  }
  // 5-7.
  const lsp::RestartDecision decision =
      server.crashes.record(now, server.name, exited.code, exited.signal, exited.text);
  log::warn(kLanguageLog, "language server exited",
            {log::field("server", server.name),
             log::field("code", exited.code ? std::to_string(*exited.code) : std::string("none")),
             log::field("detail", exited.text)});
  // 8-9.
  if (decision.restart_at) {
    server.restart_at = decision.restart_at;
    server.state = server_state::NotStarted{};
  } else {
    server.state = server_state::Stopped{decision.stop_reason};
  }
  w.notifications.push_for(decision.level, decision.notification, now, decision.seconds);
}

void LanguageSession::store_diagnostics(LanguageWindow& w, std::uint64_t server_id,
                                        std::uint64_t document,
                                        std::vector<lsp::types::Diagnostic> diagnostics) {
  const Server* server = state_.server(server_id);
  if (server == nullptr) return;
  const lsp::PositionEncoding encoding = server->caps.encoding;
  documents::OpenDocument* open = nullptr;
  for (documents::OpenDocument& candidate : w.documents.docs()) {
    if (candidate.id == document) open = &candidate;
  }
  if (open == nullptr) return;
  if (diagnostics.size() > kMaxDiagnostics) diagnostics.resize(kMaxDiagnostics);
  const editor::text::Rope& text = open->doc.text;
  std::vector<documents::Diag> list;
  list.reserve(diagnostics.size());
  for (lsp::types::Diagnostic& diagnostic : diagnostics) {
    documents::Diag diag;
    for (const lsp::types::RelatedInfo& related : diagnostic.related) {
      std::optional<std::string> path = rel_of(w, related.location.uri);
      if (!path) continue;
      diag.related.push_back(documents::DiagRelated{
          *path, related.location.range.start.line, related.location.range.start.character,
          encoding, first_chars(related.message, kMaxRelatedChars)});
    }
    const std::size_t start =
        char_of(text, diagnostic.range.start.line, diagnostic.range.start.character, encoding);
    const std::size_t end = std::max(
        start, char_of(text, diagnostic.range.end.line, diagnostic.range.end.character, encoding));
    diag.start = text.char_to_byte(start);
    diag.end = text.char_to_byte(end);
    diag.severity = static_cast<documents::Severity>(diagnostic.severity);
    diag.message = std::move(diagnostic.message);
    diag.code = std::move(diagnostic.code);
    diag.source = std::move(diagnostic.source);
    if (diagnostic.href &&
        (diagnostic.href->starts_with("http://") || diagnostic.href->starts_with("https://"))) {
      diag.link = std::move(diagnostic.href);
    }
    for (std::uint8_t tag : diagnostic.tags) {
      if (tag == 1) diag.tags |= documents::kDiagUnnecessary;
      if (tag == 2) diag.tags |= documents::kDiagDeprecated;
    }
    diag.data = std::move(diagnostic.raw);
    list.push_back(std::move(diag));
  }
  open->lang.set_diagnostics(server_id, std::move(list));
  ++open->generation;
}

}  // namespace vem::workbench::language
