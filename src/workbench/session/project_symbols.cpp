// The project symbol query of the window: Search Everywhere sends what was
// typed to a language server, and the answer's symbols come back as rows
// that go to the place the server named.

#include "workbench/session/workbench.h"

namespace vem::workbench::session {

void Workbench::ask_workspace_symbols(const std::string& query) {
  language::LanguageWindow window = language_window();
  languages_.ask_workspace_symbols(window, query);
}

void Workbench::deliver_workspace_symbols(std::vector<language::SymbolRow> rows, Instant now) {
  if (!picker_ || picker_->kind != picker::PickerKind::Everywhere) return;
  everywhere_symbols_.clear();
  everywhere_symbols_.reserve(rows.size());
  for (language::SymbolRow& row : rows) {
    picker::PickItem item;
    item.label = std::move(row.label);
    item.detail = std::move(row.detail);
    item.target = picker::Place{std::move(row.path), row.line, row.column, row.encoding};
    everywhere_symbols_.push_back(std::move(item));
  }
  refresh_everywhere(false, now);
}

}  // namespace vem::workbench::session
