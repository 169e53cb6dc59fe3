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

bool SignatureTip::step(std::int64_t by) {
  if (signatures.size() < 2) return false;
  const auto count = static_cast<std::int64_t>(signatures.size());
  std::int64_t next = (static_cast<std::int64_t>(active) + by) % count;
  if (next < 0) next += count;
  active = static_cast<std::size_t>(next);
  const SignatureEntry& shown = signatures[active];
  label = shown.label;
  parameter_range = shown.parameter_range;
  documentation = shown.documentation;
  parameter_docs = shown.parameter_docs;
  return true;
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
