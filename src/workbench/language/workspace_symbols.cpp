#include "workbench/language/workspace_symbols.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/lsp/servers.h"
#include "core/lsp/types/symbols.h"
#include "workbench/language/language_session.h"

namespace vem::workbench::language {

namespace lsp = core::lsp;

namespace {

constexpr std::string_view kWorkspaceSymbolMethod = "workspace/symbol";

core::json::Value workspace_symbol_params(const std::string& query) {
  core::json::Object params;
  params.add("query", core::json::Value(query));
  return core::json::Value(std::move(params));
}

}  // namespace

bool offers_workspace_symbols(const Server& server) {
  if (!server.running() || !server.client) return false;
  if (server.caps.workspace_symbol) return true;
  return std::any_of(server.registrations.begin(), server.registrations.end(),
                     [](const auto& known) { return known.method == kWorkspaceSymbolMethod; });
}

std::vector<SymbolRow> workspace_symbol_rows(
    const std::variant<core::json::Value, std::string>& answer, const std::filesystem::path& root,
    lsp::PositionEncoding encoding) {
  std::vector<SymbolRow> rows;
  const auto* value = std::get_if<core::json::Value>(&answer);
  if (value == nullptr) return rows;
  // Each element names its own file: no document URI is handed down.
  for (lsp::types::Symbol& symbol : lsp::types::symbols(*value, "")) {
    if (rows.size() == kMaxProjectSymbols) break;
    std::optional<std::string> path = rel_of(root, symbol.uri);
    if (!path) continue;
    SymbolRow row;
    row.label = std::move(symbol.name);
    // Servers write an empty container for a symbol at the top of a file.
    const bool contained = symbol.container && !symbol.container->empty();
    row.detail = contained ? fmt::format("{}  {}", *symbol.container, *path) : *path;
    row.path = std::move(*path);
    row.line = symbol.range.start.line;
    row.column = symbol.range.start.character;
    row.encoding = encoding;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool LanguageSession::workspace_symbols_offered() const {
  return std::any_of(state_.servers.begin(), state_.servers.end(),
                     [](const Server& server) { return offers_workspace_symbols(server); });
}

void LanguageSession::ask_workspace_symbols(LanguageWindow& w, const std::string& query) {
  const std::uint64_t generation = ++symbol_query_;
  std::optional<std::string_view> language;
  if (const documents::OpenDocument* active = w.documents.active_document()) {
    language = lsp::servers::language_id(active->path);
  }
  Server* chosen = nullptr;
  for (Server& server : state_.servers) {
    if (!offers_workspace_symbols(server)) continue;
    if (chosen == nullptr) chosen = &server;
    if (!language) break;
    if (server.serves(*language)) {
      chosen = &server;
      break;
    }
  }
  if (chosen == nullptr) return;
  chosen->request(kWorkspaceSymbolMethod, workspace_symbol_params(query),
                  pending::WorkspaceSymbols{generation});
}

void LanguageSession::workspace_symbols_answer(
    const LanguageWindow& w, const Server& server, const pending::WorkspaceSymbols& asked,
    const std::variant<core::json::Value, std::string>& result) {
  // A newer query was sent meanwhile: only its answer counts.
  if (asked.generation != symbol_query_ || !w.root) return;
  symbol_rows_ = workspace_symbol_rows(result, *w.root, server.caps.encoding);
}

}  // namespace vem::workbench::language
