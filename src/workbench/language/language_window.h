#pragma once

// What the language session uses of its window, handed to every operation
// by the Workbench so that the session holds no reference to it: the open
// documents, the settings, the open project, the workspace generation, the
// message channel, the asynchronous runtime, the "vem-io" worker, the
// toasts, the configuration store and the dialog slot.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/config/config_store.h"
#include "core/config/settings.h"
#include "core/lsp/servers.h"
#include "core/lsp/watched_files.h"
#include "workbench/app/notifications.h"
#include "workbench/documents/documents.h"
#include "workbench/forms/dialog.h"
#include "workbench/session/inbox.h"
#include "workbench/session/io_worker.h"

namespace vem::workbench::session {
class AsyncRuntime;
}  // namespace vem::workbench::session

namespace vem::workbench::language {

struct LanguageWindow {
  documents::Documents& documents;
  const core::config::Settings& settings;
  // The open project's root; none when no project is open.
  std::optional<std::filesystem::path> root;
  std::string project_name;  // the trust question names it
  std::uint64_t generation = 0;
  bool tools = true;  // the window's tools switch
  session::Inbox inbox;
  session::IoWorker& io;
  notify::Notifications& notifications;
  const core::config::ConfigStore& config;
  // The window's runtime, built on first use; none when it cannot be built.
  std::function<std::shared_ptr<session::AsyncRuntime>()> runtime;
  // Whether the window shows a dialog now.
  std::function<bool()> dialog_open;
  // Opens the trust question; accepting it runs the trust continuation.
  std::function<void(forms::Dialog)> ask_trust;
  // The program and data-folder lookups of the running system.
  core::lsp::servers::ServerLookup lookup;
  // The file catalogue's answer whether it listed a path before a batch.
  core::lsp::ListedBefore listed_before;
};

}  // namespace vem::workbench::language
