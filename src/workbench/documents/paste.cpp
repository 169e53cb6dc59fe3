#include "workbench/documents/documents.h"

namespace vem::workbench::documents {

void Documents::paste_text(const session::PasteTarget& target,
                           const std::optional<std::string>& text) {
  if (target.terminal || !text || text->empty()) return;
  OpenDocument* document = active_mut();
  if (document == nullptr || document->read_only) return;
  if (target.document && document->id != *target.document) return;
  document->doc.history.sealed = true;
  document->doc.paste(*text);
  document->doc.history.sealed = true;
  document->after_edit();
  document->reveal = true;
}

}  // namespace vem::workbench::documents
