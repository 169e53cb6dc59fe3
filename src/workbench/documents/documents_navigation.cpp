#include "workbench/documents/documents_navigation.h"

namespace vem::workbench::documents {

navigation::CursorDocument* DocumentsNavigation::document(std::string_view path) {
  OpenDocument* open = documents_.get_mut(std::string(path));
  if (open == nullptr) return nullptr;
  cursor_.emplace(*open);
  return &*cursor_;
}

std::optional<std::string> DocumentsNavigation::active_path() const {
  const OpenDocument* active = documents_.active_document();
  if (active == nullptr) return std::nullopt;
  return active->path;
}

}  // namespace vem::workbench::documents
