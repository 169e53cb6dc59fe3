// The window's side of the language server client: the Workbench hands its
// parts to the language session, which does the work.

#include "workbench/format/format_answer.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

language::LanguageWindow Workbench::language_window() const {
  // The session reads and changes the window only through this record, and
  // the const readers below never change anything through it.
  auto& self = const_cast<Workbench&>(*this);
  std::optional<std::filesystem::path> root;
  if (project_ && workspace_) root = project_->root;
  return language::LanguageWindow{
      .documents = *self.parts_.documents,
      .settings = settings_,
      .root = std::move(root),
      .project_name = project_ ? project_->name : std::string(),
      .generation = epoch_,
      .tools = true,
      .inbox = inbox_,
      .io = self.io_,
      .notifications = self.notifications_,
      .config = config_,
      .runtime = [wb = &self] { return wb->runtime_handle(); },
      .dialog_open = [wb = &self] { return wb->question_.has_value(); },
      .ask_trust =
          [wb = &self](forms::Dialog dialog) {
            wb->ask(std::move(dialog), next::TrustLanguageTools{});
          },
      .lookup = core::lsp::servers::ServerLookup::system(),
      .listed_before = {},
  };
}

std::optional<Delay> Workbench::sync_languages(Instant now) {
  language::LanguageWindow window = language_window();
  return languages_.sync(window, now);
}

std::vector<core::lsp::Client> Workbench::stop_languages() {
  language::LanguageWindow window = language_window();
  return languages_.stop(window);
}

void Workbench::restart_language_servers(Instant now) {
  language::LanguageWindow window = language_window();
  languages_.restart(window, now);
}

void Workbench::refresh_language_services() {
  languages_.refresh();
}

void Workbench::sync_documents() {
  language::LanguageWindow window = language_window();
  languages_.sync_documents(window);
}

void Workbench::on_language_event(std::uint64_t server, core::lsp::ServerEvent event, Instant now) {
  language::LanguageWindow window = language_window();
  languages_.on_event(window, server, std::move(event), now);
  for (language::FormatAnswer& answer : languages_.take_format_answers()) {
    finish_format(answer.request.document, answer.request.version,
                  format::answer_result(answer.result, answer.encoding), now);
  }
  // A server's own edit request that passed the session's checks.
  for (language::EditRequest& request : languages_.take_edit_requests()) {
    begin_workspace_edit(std::move(request.edit), request.encoding,
                         lang_edit::EditPurpose{
                             lang_edit::purpose::ApplyEdit{std::move(request.id), request.server}},
                         now);
  }
  if (std::optional<std::vector<language::SymbolRow>> rows = languages_.take_symbol_rows()) {
    deliver_workspace_symbols(std::move(*rows), now);
  }
}

void Workbench::trust_language_tools(bool allow) {
  language::LanguageWindow window = language_window();
  languages_.trust_language_tools(window, allow);
}

bool Workbench::ask_trust(const std::vector<std::string>& names) {
  language::LanguageWindow window = language_window();
  return languages_.ask_trust(window, names);
}

std::optional<std::vector<std::string>> Workbench::tools_offer() const {
  return languages_.tools_offer(language_window());
}

std::string Workbench::why_no_server(std::uint64_t document) const {
  return languages_.why_no_server(language_window(), document);
}

std::vector<language::ServerStatus> Workbench::language_status() const {
  return languages_.status(language_window());
}

void Workbench::show_language_status() {
  std::vector<picker::PickItem> rows;
  for (language::StatusRow& row : languages_.status_rows(language_window())) {
    // Every row carries a hint, so choosing one only tells it: the list
    // informs and does nothing; the target is never reached.
    rows.push_back(picker::PickItem{std::move(row.label), std::move(row.detail),
                                    std::move(row.hint), CommandId::LanguageShowStatus});
  }
  install_picker(
      picker::Picker(picker::PickerKind::Locations, "Language Servers", std::move(rows)));
}

void Workbench::language_file_events(const std::vector<core::lsp::file_ops::FileEvent>& events) {
  if (events.empty()) return;
  languages_.file_events(language_window(), events);
}

void Workbench::language_watched_files(const std::vector<std::string>& paths) {
  language::LanguageWindow window = language_window();
  languages_.watched_files(window, paths);
}

void Workbench::semantic_tokens_ready(language::SemanticTokensDecoded decoded) {
  language::LanguageWindow window = language_window();
  languages_.semantic_tokens_ready(window, std::move(decoded));
}

void Workbench::language_file_saved(const std::string& path) {
  language::LanguageWindow window = language_window();
  languages_.file_saved(window, path);
}

std::optional<std::uint64_t> Workbench::language_request(std::uint64_t server, std::string method,
                                                         core::json::Value params,
                                                         std::uint64_t document) {
  language::LanguageWindow window = language_window();
  return languages_.feature_request(window, server, std::move(method), std::move(params), document);
}

bool Workbench::run_language_command(CommandId id, Instant now) {
  switch (id) {
    case CommandId::LanguageRestartServers:
      restart_language_servers(now);
      return true;
    case CommandId::LanguageRefresh:
      refresh_language_services();
      return true;
    case CommandId::LanguageShowStatus:
      show_language_status();
      return true;
    case CommandId::EditorReformat:
      reformat(now);
      return true;
    default:
      return false;
  }
}

}  // namespace vem::workbench::session
