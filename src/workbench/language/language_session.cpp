#include "workbench/language/language_session.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/lsp/uri.h"
#include "core/workspace/canonical_path.h"
#include "workbench/language/language_log.h"
#include "workbench/session/async_runtime.h"

namespace vem::workbench::language {

namespace log = core::log;
namespace lsp = core::lsp;

namespace {

Delay until(Instant due, Instant now) {
  return due > now ? due - now : Delay::zero();
}

}  // namespace

// ---- the window's documents ---------------------------------------------------------

std::optional<std::string> syncable_language(const LanguageWindow& w,
                                             const documents::OpenDocument& document) {
  if (!w.root || document.read_only) return std::nullopt;
  // Only files of the project: nothing outside it is shown to a server.
  const std::filesystem::path relative(document.path);
  if (document.path.empty() || relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  std::optional<std::string_view> id = lsp::servers::language_id(document.path);
  if (!id) return std::nullopt;
  return std::string(*id);
}

std::size_t char_of(const editor::text::Rope& text, std::uint32_t line, std::uint32_t column,
                    lsp::PositionEncoding encoding) {
  const std::size_t lines = text.len_lines();
  if (line >= lines) return text.len_chars();
  const std::size_t start = text.line_to_char(line);
  std::size_t end = line + 1 < lines ? text.line_to_char(line + 1) - 1 : text.len_chars();
  // A "\r" before the line break belongs to the break.
  if (end > start && text.char_at(end - 1) == U'\r') --end;
  std::size_t at = start;
  switch (encoding) {
    case lsp::PositionEncoding::Utf32:
      at = start + column;
      break;
    case lsp::PositionEncoding::Utf16:
      at = text.utf16_to_char(text.char_to_utf16(start) + column);
      break;
    case lsp::PositionEncoding::Utf8:
      at = text.byte_to_char(text.char_to_byte(start) + column);
      break;
  }
  return std::clamp(at, start, end);
}

std::optional<std::string> rel_of(const LanguageWindow& w, std::string_view uri) {
  if (!w.root) return std::nullopt;
  return rel_of(*w.root, uri);
}

std::optional<std::string> rel_of(const std::filesystem::path& project, std::string_view uri) {
  std::optional<std::filesystem::path> path = lsp::uri::project_file(uri, project);
  if (!path) return std::nullopt;
  // Only plain names lead to a file: the root itself ("."), a folder URI
  // with a trailing slash (an empty last name) and "./" steps name none.
  auto plain = [](const std::filesystem::path& relative) {
    if (relative.empty()) return false;
    return std::none_of(relative.begin(), relative.end(), [](const std::filesystem::path& part) {
      return part.empty() || part == "." || part == "..";
    });
  };
  std::error_code error;
  std::filesystem::path root = std::filesystem::weakly_canonical(project, error);
  if (error) root = project;
  std::filesystem::path relative = path->lexically_relative(root);
  if (!plain(relative)) {
    relative = path->lexically_relative(project);
    if (!plain(relative)) return std::nullopt;
  }
  return relative.generic_string();
}

std::vector<DocRef> LanguageSession::open_docs_of(const LanguageWindow& w,
                                                  const Server& server) const {
  std::vector<DocRef> list;
  if (!w.root) return list;
  for (const documents::OpenDocument& document : w.documents.docs()) {
    if (!server.docs.contains(document.id)) continue;
    std::optional<std::string> language = syncable_language(w, document);
    if (!language) continue;
    list.push_back(DocRef{document.id, *language, *w.root / document.path});
  }
  return list;
}

// ---- the tick -----------------------------------------------------------------------

std::optional<Delay> LanguageSession::sync(LanguageWindow& w, Instant now) {
  // 1.
  if (!w.root) return std::nullopt;
  // 2.
  if (!w.settings.language_tools || !w.tools) {
    if (!state_.servers.empty()) stop(w);
    return std::nullopt;
  }
  // 3.
  read_trust(w);
  // 4. The languages of the open documents, in first-seen order.
  std::vector<std::string> languages;
  for (const documents::OpenDocument& document : w.documents.docs()) {
    std::optional<std::string> language = syncable_language(w, document);
    if (!language) continue;
    if (std::find(languages.begin(), languages.end(), *language) == languages.end()) {
      languages.push_back(*language);
    }
  }
  // 5. Each language is resolved once per session, whatever the trust.
  for (const std::string& language : languages) {
    if (!state_.resolved_languages.insert(language).second) continue;
    for (lsp::servers::Resolved& resolved :
         lsp::servers::resolve(*w.root, language, w.settings.language_servers, w.lookup)) {
      const bool known =
          std::any_of(state_.servers.begin(), state_.servers.end(),
                      [&](const Server& server) { return server.name == resolved.name; });
      if (known) continue;
      state_.servers.push_back(Server::from_resolved(++state_.next_server_id, std::move(resolved)));
    }
  }
  std::vector<Delay> wakes;
  // 6-7.
  if (trust_ == LanguageTrust::Trusted) {
    std::set<std::string> wanted;
    for (const Server& server : state_.servers) {
      if (!server.not_started() || server.restart_at) continue;
      const bool needed = std::any_of(languages.begin(), languages.end(),
                                      [&](const std::string& id) { return server.serves(id); });
      if (needed) wanted.insert(server.name);
    }
    for (Server& server : state_.servers) {
      if (server.restart_at && *server.restart_at > now) {
        wakes.push_back(*server.restart_at - now);
        continue;
      }
      if (!server.restart_at && !wanted.contains(server.name)) continue;
      if (!server.not_started()) continue;
      std::shared_ptr<session::AsyncRuntime> runtime = w.runtime();
      if (!runtime) continue;
      server.restart_at.reset();
      if (!server.launch) continue;
      log::info(kLanguageLog, "starting a language server",
                {log::field("server", server.name),
                 log::field("program", server.launch->program.string())});
      session::Inbox inbox = w.inbox;
      const std::uint64_t generation = w.generation;
      const std::uint64_t id = server.id;
      // Runs on the connection's reader task: it only forwards.
      lsp::EventSink sink = [inbox, generation, id](lsp::ServerEvent event) {
        auto box = std::make_unique<LanguageEvent>();
        box->generation = generation;
        box->server = id;
        box->event = std::move(event);
        inbox.send(session::Message::seam(session::MessageKind::LanguageServerEvent, generation,
                                          std::move(box)));
      };
      core::Result<lsp::Client> client =
          lsp::Client::start(runtime->executor(), *server.launch, std::move(sink));
      if (client) {
        server.client.emplace(std::move(*client));
        server.state = server_state::Starting{};
      } else {
        server.state = server_state::Stopped{client.error().to_string()};
      }
    }
  }
  // 8.
  sync_documents(w);
  send_asks(w);
  // 9.
  pull_diagnostics(now, wakes);
  // 10. Semantic colours of languages whose highlighting was turned off go.
  for (documents::OpenDocument& document : w.documents.docs()) {
    if (!document.lang.tokens) continue;
    const std::optional<std::string_view> language = lsp::servers::language_id(document.path);
    if (w.settings.language_feature(language,
                                    core::config::LanguageFeature::SemanticHighlighting)) {
      continue;
    }
    document.lang.tokens.reset();
    document.lang.tokens_server.reset();
    ++document.generation;
  }
  // 11.
  request_semantic_tokens(w, now, wakes);
  if (wakes.empty()) return std::nullopt;
  return *std::min_element(wakes.begin(), wakes.end());
}

void LanguageSession::pull_diagnostics(Instant now, std::vector<Delay>& wakes) {
  for (Server& server : state_.servers) {
    if (!server.running() || !server.client) continue;
    for (auto& [document, doc] : server.docs) {
      const lsp::Capabilities& caps = server.caps_for(document);
      if (!caps.diagnostic) continue;
      const bool wanted = std::exchange(doc.diag_wanted, false);
      if (wanted) {
        doc.diag_due = now + kDiagnosticsDelay;
      } else if (!doc.diag_due) {
        continue;
      }
      if (*doc.diag_due > now) {
        wakes.push_back(until(*doc.diag_due, now));
        continue;
      }
      doc.diag_due.reset();
      if (doc.diag_request) {
        if (server.pending.erase(*doc.diag_request) > 0) server.client->cancel(*doc.diag_request);
        doc.diag_request.reset();
      }
      core::json::Object text_document;
      text_document.add("uri", core::json::Value(doc.uri));
      core::json::Object params;
      params.add("textDocument", core::json::Value(std::move(text_document)));
      if (caps.diagnostic_identifier) {
        params.add("identifier", core::json::Value(*caps.diagnostic_identifier));
      }
      if (doc.diag_result_id) {
        params.add("previousResultId", core::json::Value(*doc.diag_result_id));
      }
      doc.diag_request =
          server.request("textDocument/diagnostic", core::json::Value(std::move(params)),
                         pending::PulledDiagnostics{document, doc.version});
    }
  }
}

std::vector<lsp::Client> LanguageSession::stop(LanguageWindow& w) {
  std::vector<lsp::Client> clients;
  for (Server& server : state_.servers) {
    if (!server.client) continue;
    lsp::Client client = std::move(*server.client);
    server.client.reset();
    client.shutdown();
    clients.push_back(std::move(client));
  }
  const std::uint64_t next = state_.next_server_id;
  state_ = Languages{};
  state_.next_server_id = next;
  for (documents::OpenDocument& document : w.documents.docs()) {
    document.lang = documents::DocLang{};
    ++document.generation;
  }
  return clients;
}

void LanguageSession::restart(LanguageWindow& w, Instant now) {
  if (trust_ == LanguageTrust::Prompted || trust_ == LanguageTrust::Declined) {
    trust_ = LanguageTrust::Unknown;
  }
  stop(w);
  sync(w, now);
  std::vector<std::string> names;
  for (const Server& server : state_.servers) {
    if (server.not_started() && server.launch && !server.client) names.push_back(server.name);
  }
  if (!names.empty()) ask_trust(w, names);
}

void LanguageSession::refresh() {
  for (Server& server : state_.servers) {
    for (auto& [document, doc] : server.docs) {
      doc.diag_wanted = true;
      doc.tokens_wanted = true;
      doc.folding.wanted = true;
      doc.hints.wanted = true;
      doc.lenses.wanted = true;
      doc.diag_result_id.reset();
      doc.tokens_result_id.reset();
    }
  }
}

std::optional<std::uint64_t> LanguageSession::feature_request(LanguageWindow& w,
                                                              std::uint64_t server_id,
                                                              std::string method,
                                                              core::json::Value params,
                                                              std::uint64_t document) {
  if (w.root) sync_documents(w);
  Server* server = state_.server(server_id);
  if (server == nullptr || !server->running()) return std::nullopt;
  std::uint64_t revision = 0;
  for (const documents::OpenDocument& open : w.documents.docs()) {
    if (open.id == document) revision = open.doc.edit_count;
  }
  pending::Feature kind{method, document, revision};
  return server->request(method, std::move(params), std::move(kind));
}

std::vector<std::pair<std::uint64_t, const lsp::Capabilities*>> LanguageSession::capabilities_for(
    std::uint64_t document) const {
  std::vector<std::pair<std::uint64_t, const lsp::Capabilities*>> list;
  for (const Server& server : state_.servers) {
    if (!server.running() || !server.client || !server.docs.contains(document)) continue;
    list.emplace_back(server.id, &server.caps_for(document));
  }
  return list;
}

}  // namespace vem::workbench::language
