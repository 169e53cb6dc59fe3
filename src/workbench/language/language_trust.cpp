#include <fmt/format.h>

#include "core/config/run_approvals.h"
#include "core/log/log.h"
#include "core/lsp/servers.h"
#include "core/workspace/canonical_path.h"
#include "workbench/language/language_log.h"
#include "workbench/language/language_session.h"

namespace vem::workbench::language {

namespace log = core::log;

namespace {

// The root as the stored list holds it: bytes that are not UTF-8 replaced.
std::string root_text(const std::filesystem::path& root) {
  return core::workspace::path_text(root);
}

bool stored(const core::config::TrustedProjects& trusted, const std::string& root) {
  return std::find(trusted.language_tools.begin(), trusted.language_tools.end(), root) !=
         trusted.language_tools.end();
}

}  // namespace

void LanguageSession::read_trust(LanguageWindow& w) {
  if (trust_ != LanguageTrust::NotRead) return;
  trust_ = LanguageTrust::Unknown;
  if (!w.root) return;
  if (stored(w.config.load_trusted_projects(), root_text(*w.root))) trust_ = LanguageTrust::Trusted;
}

void LanguageSession::trust_language_tools(LanguageWindow& w, bool allow) {
  if (!allow) {
    trust_ = LanguageTrust::Declined;
    return;
  }
  trust_ = LanguageTrust::Trusted;
  if (!w.root) return;
  core::config::TrustedProjects trusted = w.config.load_trusted_projects();
  const std::string root = root_text(*w.root);
  if (stored(trusted, root)) return;
  trusted.language_tools.push_back(root);
  if (core::Status saved = w.config.save_trusted_projects(trusted); !saved) {
    log::warn(kLanguageLog, "cannot remember that the project is trusted",
              {log::field("error", saved.error())});
  }
}

bool LanguageSession::ask_trust(LanguageWindow& w, const std::vector<std::string>& names) {
  read_trust(w);
  if (trust_ != LanguageTrust::Unknown || w.dialog_open()) return false;
  const std::string project = w.root ? w.project_name : std::string("this project");
  w.ask_trust(forms::Dialog::trust_language_tools(project, names));
  trust_ = LanguageTrust::Prompted;
  return true;
}

std::optional<std::vector<std::string>> LanguageSession::tools_offer(
    const LanguageWindow& w) const {
  if (trust_ != LanguageTrust::Unknown || !w.settings.language_tools || !w.tools) {
    return std::nullopt;
  }
  const documents::OpenDocument* active = w.documents.active_document();
  if (active == nullptr) return std::nullopt;
  const std::optional<std::string> language = syncable_language(w, *active);
  if (!language) return std::nullopt;
  std::vector<std::string> names;
  for (const Server& server : state_.servers) {
    if (server.not_started() && server.launch && server.serves(*language)) {
      names.push_back(server.name);
    }
  }
  if (names.empty()) return std::nullopt;
  return names;
}

std::string LanguageSession::why_no_server(const LanguageWindow& w, std::uint64_t document) const {
  const documents::OpenDocument* found = nullptr;
  for (const documents::OpenDocument& open : w.documents.docs()) {
    if (open.id == document) found = &open;
  }
  if (found == nullptr) return "no document";
  const std::optional<std::string_view> language = core::lsp::servers::language_id(found->path);
  if (!language) return fmt::format("no language server is known for {}", found->name);
  if (!w.settings.language_tools || !w.tools) {
    return "language tools are turned off in the settings";
  }
  const Server* server = nullptr;
  for (const Server& candidate : state_.servers) {
    if (candidate.serves(*language)) {
      server = &candidate;
      break;
    }
  }
  if (server == nullptr) return fmt::format("no language server is set up for {}", *language);
  struct Visitor {
    const Server& server;
    LanguageTrust trust;
    std::string operator()(const server_state::NotStarted&) const {
      if (trust == LanguageTrust::Trusted) return fmt::format("{} is being started", server.name);
      return fmt::format(
          "language tools have not been allowed for this project ({} would serve it; Restart "
          "Language Servers asks again)",
          server.name);
    }
    std::string operator()(const server_state::Starting&) const {
      return fmt::format("{} is still starting", server.name);
    }
    std::string operator()(const server_state::Running&) const {
      return fmt::format("{} does not offer it", server.name);
    }
    std::string operator()(const server_state::Missing& missing) const {
      return fmt::format("{} is not installed", missing.text);
    }
    std::string operator()(const server_state::Stopped& stopped) const {
      return fmt::format("{} stopped ({})", server.name, stopped.text);
    }
  };
  return std::visit(Visitor{*server, trust_}, server->state);
}

}  // namespace vem::workbench::language
