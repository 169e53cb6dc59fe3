#include <algorithm>

#include <fmt/format.h>

#include "core/lsp/position_encoding.h"
#include "core/lsp/servers.h"
#include "core/workspace/canonical_path.h"
#include "workbench/language/language_session.h"

namespace vem::workbench::language {

namespace lsp = core::lsp;

namespace {

constexpr std::string_view kStatusHint = "status only";

// The language id of the document in the active tab, if it shows one.
std::optional<std::string> active_language(const LanguageWindow& w) {
  const documents::OpenDocument* active = w.documents.active_document();
  if (active == nullptr) return std::nullopt;
  std::optional<std::string_view> id = lsp::servers::language_id(active->path);
  if (!id) return std::nullopt;
  return std::string(*id);
}

std::vector<std::string> offered_features(const lsp::Capabilities& caps) {
  const std::pair<bool, std::string_view> features[] = {
      {caps.completion, "completion"},
      {caps.hover, "hover"},
      {caps.signature_help, "signatures"},
      {caps.definition, "definition"},
      {caps.references, "references"},
      {caps.rename, "rename"},
      {caps.code_action, "fixes"},
      {caps.formatting, "formatting"},
      {caps.semantic_tokens.has_value(), "semantic tokens"},
      {caps.inlay_hint, "inlay hints"},
      {caps.code_lens, "code lens"},
      {caps.folding_range, "folding"},
      {caps.call_hierarchy, "call hierarchy"},
      {caps.diagnostic, "pulled diagnostics"},
      {!caps.on_type_triggers.empty(), "on-type formatting"},
  };
  std::vector<std::string> names;
  for (const auto& [offered, name] : features) {
    if (offered) names.emplace_back(name);
  }
  return names;
}

}  // namespace

std::string state_text(const ServerState& state) {
  struct Visitor {
    std::string operator()(const server_state::NotStarted&) const { return "not started"; }
    std::string operator()(const server_state::Starting&) const { return "starting"; }
    std::string operator()(const server_state::Running&) const { return "running"; }
    std::string operator()(const server_state::Missing& missing) const {
      return fmt::format("not installed ({})", missing.text);
    }
    std::string operator()(const server_state::Stopped& stopped) const {
      return fmt::format("stopped: {}", stopped.text);
    }
  };
  return std::visit(Visitor{}, state);
}

std::vector<ServerStatus> LanguageSession::status(const LanguageWindow& w) const {
  const std::optional<std::string> language = active_language(w);
  std::vector<ServerStatus> rows;
  for (const Server& server : state_.servers) {
    ServerStatus row;
    row.state = server.state;
    row.name = server.name;
    // The map is ordered by token: its first entry has the smallest.
    if (!server.progress.empty()) row.progress = server.progress.begin()->second;
    row.serves_active = language && server.serves(*language);
    rows.push_back(std::move(row));
  }
  std::stable_partition(rows.begin(), rows.end(),
                        [](const ServerStatus& row) { return row.serves_active; });
  return rows;
}

std::vector<StatusRow> LanguageSession::status_rows(const LanguageWindow& w) const {
  const std::string trust = trust_ == LanguageTrust::Trusted    ? "allowed for this project"
                            : trust_ == LanguageTrust::Declined ? "not allowed for this project"
                                                                : "not asked yet for this project";
  const documents::OpenDocument* active = w.documents.active_document();
  std::vector<StatusRow> rows;
  for (const Server& server : state_.servers) {
    const std::string program =
        server.launch ? core::workspace::path_text(server.launch->program) : std::string();
    std::string version;
    if (const core::json::Object* result = server.caps.raw.if_object()) {
      if (const core::json::Value* info = result->find("serverInfo")) {
        if (const core::json::Object* object = info->if_object()) {
          if (const core::json::Value* text = object->find("version")) {
            if (const std::string* string = text->if_string()) version = " " + *string;
          }
        }
      }
    }
    rows.push_back(
        StatusRow{fmt::format("{}{} — {}", server.name, version, state_text(server.state)),
                  fmt::format("{}  ({})", fmt::join(server.languages, ", "), trust),
                  std::string(kStatusHint)});
    if (!program.empty()) {
      rows.push_back(
          StatusRow{fmt::format("    program: {}", program), "", std::string(kStatusHint)});
    }
    if (server.running() && server.client) {
      const lsp::Capabilities& caps = active != nullptr ? server.caps_for(active->id) : server.caps;
      rows.push_back(StatusRow{fmt::format("    {}, {} registered", lsp::debug_name(caps.encoding),
                                           server.registrations.size()),
                               fmt::format("{}", fmt::join(offered_features(caps), ", ")),
                               std::string(kStatusHint)});
    }
  }
  if (rows.empty()) {
    rows.push_back(StatusRow{"No language server is set up for the open files.", "",
                             std::string(kStatusHint)});
  }
  return rows;
}

}  // namespace vem::workbench::language
