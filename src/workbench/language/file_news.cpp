#include "core/log/log.h"
#include "workbench/language/language_log.h"
#include "workbench/language/language_session.h"

namespace vem::workbench::language {

namespace log = core::log;
namespace lsp = core::lsp;

void LanguageSession::file_events(const LanguageWindow& w,
                                  const std::vector<lsp::file_ops::FileEvent>& events) {
  (void)w;
  if (events.empty()) return;
  for (Server& server : state_.servers) {
    if (!server.running() || !server.client) continue;
    const lsp::file_ops::FileOperations& operations = server.caps.file_operations;
    if (operations.did_create.empty() && operations.did_rename.empty() &&
        operations.did_delete.empty()) {
      continue;
    }
    for (lsp::file_ops::Notification& notification :
         lsp::file_ops::notifications(operations, events)) {
      log::debug(kLanguageLog, "file operation told to a language server",
                 {log::field("server", server.name), log::field("method", notification.method)});
      server.client->notify(notification.method, std::move(notification.params));
    }
  }
}

void LanguageSession::watched_files(LanguageWindow& w, const std::vector<std::string>& paths) {
  // 1-3.
  if (paths.empty()) return;
  std::vector<lsp::WatchingServer> watching;
  for (const Server& server : state_.servers) {
    if (!server.running() || !server.client || server.watchers.empty()) continue;
    watching.push_back(lsp::WatchingServer{server.id, server.watchers});
  }
  if (watching.empty() || !w.root) return;
  // 4.
  std::vector<std::string> kept = lsp::kept_paths(paths);
  if (kept.empty()) return;
  // 5. The file system is looked at on the worker, never here.
  w.io.run([watching = std::move(watching), kept = std::move(kept), root = *w.root,
            listed = w.listed_before, inbox = w.inbox, generation = w.generation] {
    std::vector<lsp::WatchedChanges> changes =
        lsp::match_watched_files(watching, kept, root, listed);
    if (changes.empty()) return;
    auto box = std::make_unique<WatchedFilesMatched>();
    box->generation = generation;
    box->changes = std::move(changes);
    inbox.send(session::Message::seam(session::MessageKind::WatchedFilesMatched, generation,
                                      std::move(box)));
  });
}

void LanguageSession::send_watched_files(const std::vector<lsp::WatchedChanges>& changes) {
  for (const lsp::WatchedChanges& entry : changes) {
    Server* server = state_.server(entry.server);
    if (server == nullptr || !server->running() || !server->client) continue;
    for (core::json::Value& params : lsp::watched_files_params(entry.changes)) {
      server->client->notify("workspace/didChangeWatchedFiles", std::move(params));
    }
  }
}

}  // namespace vem::workbench::language
