// The project symbol query of the window: Search Everywhere and the
// "Symbols in Project" picker send what was typed to a language server, and
// the answer's symbols come back as rows that go to the place the server
// named.

#include <fmt/format.h>

#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

constexpr std::string_view kProjectSymbolsTitle = "Symbols in Project";
constexpr std::string_view kNoServerRunning = "no language server is running";

std::vector<picker::PickItem> symbol_items(std::vector<language::SymbolRow> rows) {
  std::vector<picker::PickItem> items;
  items.reserve(rows.size());
  for (language::SymbolRow& row : rows) {
    picker::PickItem item;
    item.label = std::move(row.label);
    item.detail = std::move(row.detail);
    item.target = picker::Place{std::move(row.path), row.line, row.column, row.encoding};
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

void Workbench::workspace_symbols(Instant now) {
  if (languages_.workspace_symbols_offered()) {
    picker::Picker symbols(picker::PickerKind::ProjectSymbols, std::string(kProjectSymbolsTitle),
                           {});
    // Waiting until the first answer, which the empty text asks for.
    symbols.busy = true;
    install_picker(std::move(symbols));
    ask_workspace_symbols("");
    return;
  }
  const documents::OpenDocument* active = documents().active_document();
  const std::string reason =
      active != nullptr ? why_no_server(active->id) : std::string(kNoServerRunning);
  notify(notify::kInfo, fmt::format("{} is not available: {}", kProjectSymbolsTitle, reason), now);
}

void Workbench::ask_workspace_symbols(const std::string& query) {
  language::LanguageWindow window = language_window();
  languages_.ask_workspace_symbols(window, query);
}

void Workbench::deliver_workspace_symbols(std::vector<language::SymbolRow> rows, Instant now) {
  if (!picker_) return;
  if (picker_->kind == picker::PickerKind::Everywhere) {
    everywhere_symbols_ = symbol_items(std::move(rows));
    refresh_everywhere(false, now);
  } else if (picker_->kind == picker::PickerKind::ProjectSymbols) {
    picker_->items = symbol_items(std::move(rows));
    picker_->marks.clear();
    picker_->busy = false;
    picker_->selected = 0;
  }
}

}  // namespace vem::workbench::session
