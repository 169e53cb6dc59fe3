#include "workbench/documents/doc_lang.h"

#include <algorithm>

namespace vem::workbench::documents {

void DocLang::set_diagnostics(std::uint64_t server, std::vector<Diag> list) {
  std::erase_if(diagnostics, [server](const Diag& diag) { return diag.server == server; });
  for (Diag& diag : list) {
    diag.server = server;
    diagnostics.push_back(std::move(diag));
  }
}

void DocLang::forget_server(std::uint64_t server) {
  set_diagnostics(server, {});
  if (tokens_server == server) {
    tokens.reset();
    tokens_server.reset();
  }
  if (hints_server == server) {
    hints.reset();
    hints_server.reset();
  }
  if (lenses_server == server) {
    lenses.reset();
    lenses_server.reset();
  }
  folds.reset();
}

}  // namespace vem::workbench::documents
