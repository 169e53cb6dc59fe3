#include "core/lsp/document_sync.h"

#include <algorithm>

#include "core/config/settings.h"
#include "core/lsp/uri.h"
#include "workbench/language/language_session.h"

namespace vem::workbench::language {

namespace lsp = core::lsp;

namespace {

lsp::LoggedPoint logged_point(const editor::sync::SyncPoint& point) {
  return lsp::LoggedPoint{point.line,
                          lsp::Columns{point.byte_col, point.utf16_col, point.char_col}};
}

std::vector<lsp::LoggedEdit> logged_edits(const std::vector<editor::sync::SyncEdit>& edits) {
  std::vector<lsp::LoggedEdit> list;
  list.reserve(edits.size());
  for (const editor::sync::SyncEdit& edit : edits) {
    list.push_back(lsp::LoggedEdit{edit.text, logged_point(edit.start), logged_point(edit.end)});
  }
  return list;
}

// What the document's edit log holds since the last sync.
enum class Outcome : std::uint8_t { Nothing, Edits, Full };

bool wants_documents(const lsp::Capabilities& caps) {
  return caps.change != lsp::SyncKind::None || caps.open_close;
}

}  // namespace

void LanguageSession::sync_documents(LanguageWindow& w) {
  if (!w.root) return;
  const std::filesystem::path& root = *w.root;
  std::set<std::uint64_t> inter_file;
  std::set<std::uint64_t> open_ids;
  for (documents::OpenDocument& document : w.documents.docs()) {
    open_ids.insert(document.id);
    // 1.
    const std::optional<std::string> language = syncable_language(w, document);
    // 2. The log is taken whether or not a server receives it.
    Outcome outcome = Outcome::Nothing;
    std::vector<editor::sync::SyncEdit> edits;
    if (document.doc.sync) {
      editor::sync::SyncLog::Taken taken = document.doc.sync->take();
      if (taken.overflowed) {
        outcome = Outcome::Full;
      } else if (!taken.edits.empty()) {
        outcome = Outcome::Edits;
        edits = std::move(taken.edits);
      }
    }
    // 3.
    const bool on_type =
        language &&
        w.settings.language_feature(*language, core::config::LanguageFeature::OnTypeFormatting);
    // 4.
    documents::LangFeatures summary;
    std::optional<std::string> text;  // the whole text, made once when needed
    auto whole_text = [&]() -> const std::string& {
      if (!text) text = document.doc.text.to_string();
      return *text;
    };
    std::optional<std::vector<lsp::LoggedEdit>> logged;
    // 5.
    for (Server& server : state_.servers) {
      if (!language || !server.running() || !server.client || !server.serves(*language) ||
          !wants_documents(server.caps)) {
        continue;
      }
      auto found = server.docs.find(document.id);
      if (found == server.docs.end()) {
        const std::filesystem::path absolute = root / document.path;
        OpenDoc opened;
        opened.uri = lsp::uri::from_path(absolute);
        server.client->notify("textDocument/didOpen",
                              lsp::did_open_params(opened.uri, *language, whole_text()));
        server.docs.emplace(document.id, std::move(opened));
        if (!server.registrations.empty()) {
          server.recompute_caps_of(DocRef{document.id, *language, absolute});
        }
        if (!document.doc.sync) document.doc.track_sync(true);
      } else if (outcome != Outcome::Nothing) {
        OpenDoc& doc = found->second;
        ++doc.version;
        doc.want_everything();
        doc.diag_retries = 0;
        if (server.caps.inter_file_dependencies) inter_file.insert(server.id);
        const lsp::SyncKind kind = server.caps.change;
        if (kind == lsp::SyncKind::Full ||
            (kind == lsp::SyncKind::Incremental && outcome == Outcome::Full)) {
          server.client->notify("textDocument/didChange",
                                lsp::did_change_full_params(doc.uri, doc.version, whole_text()));
        } else if (kind == lsp::SyncKind::Incremental) {
          if (!logged) logged = logged_edits(edits);
          server.client->notify(
              "textDocument/didChange",
              lsp::did_change_params(doc.uri, doc.version, *logged, server.caps.encoding));
        }
      }
      const lsp::Capabilities& caps = server.caps_for(document.id);
      if (caps.completion) {
        summary.completion = true;
        summary.completion_triggers.insert(summary.completion_triggers.end(),
                                           caps.completion_triggers.begin(),
                                           caps.completion_triggers.end());
      }
      summary.hover = summary.hover || caps.hover;
      summary.definition = summary.definition || caps.definition;
      if (caps.signature_help && !summary.signature_help) {
        summary.signature_help = true;
        summary.signature_triggers = caps.signature_triggers;
      }
      if (on_type && summary.on_type_triggers.empty() && !caps.on_type_triggers.empty()) {
        summary.on_type_triggers = caps.on_type_triggers;
      }
    }
    // 6.
    documents::DocLang& lang = document.lang;
    if (!summary.signature_help) lang.signature.reset();
    if (summary.completion) {
      lang.completion_server = documents::CompletionServer{summary.completion_triggers};
    } else {
      lang.completion_server.reset();
    }
    lang.features = std::move(summary);
  }
  // 2. Diagnostics that depend on other files are asked again everywhere.
  for (Server& server : state_.servers) {
    if (!inter_file.contains(server.id)) continue;
    for (auto& [id, doc] : server.docs)
      doc.diag_wanted = true;
  }
  // 3. Documents that were closed.
  for (Server& server : state_.servers) {
    if (!server.client) continue;
    for (auto it = server.docs.begin(); it != server.docs.end();) {
      if (open_ids.contains(it->first)) {
        ++it;
        continue;
      }
      server.client->notify("textDocument/didClose", lsp::did_close_params(it->second.uri));
      server.doc_caps.erase(it->first);
      it = server.docs.erase(it);
    }
  }
}

void LanguageSession::file_saved(LanguageWindow& w, const std::string& path) {
  const documents::OpenDocument* document = nullptr;
  for (const documents::OpenDocument& open : w.documents.docs()) {
    if (open.path == path) {
      document = &open;
      break;
    }
  }
  if (document == nullptr) return;
  const std::uint64_t id = document->id;
  const std::string text = document->doc.text.to_string();
  if (w.root) sync_documents(w);
  for (Server& server : state_.servers) {
    if (!server.caps.save || !server.client) continue;
    const auto doc = server.docs.find(id);
    if (doc == server.docs.end()) continue;
    server.client->notify(
        "textDocument/didSave",
        lsp::did_save_params(doc->second.uri, *server.caps.save
                                                  ? std::optional<std::string_view>(text)
                                                  : std::nullopt));
  }
}

void LanguageSession::retarget(std::uint64_t document) {
  for (Server& server : state_.servers) {
    const auto doc = server.docs.find(document);
    if (doc == server.docs.end()) continue;
    if (server.client) {
      server.client->notify("textDocument/didClose", lsp::did_close_params(doc->second.uri));
    }
    server.doc_caps.erase(document);
    server.docs.erase(doc);
  }
}

}  // namespace vem::workbench::language
