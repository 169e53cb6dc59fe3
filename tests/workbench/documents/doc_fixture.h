#pragma once

// Open documents made straight from text, as the opening flow makes them.

#include <string>
#include <string_view>

#include "workbench/documents/open_document.h"

namespace vem::workbench::documents::testing {

inline OpenDocument open_text(const std::string& path, std::string_view text) {
  return OpenDocument(path, Loaded::build(path, text, false, {}, 4, true));
}

// Replaces the chars [start, end) and lets the document follow.
inline void edit(OpenDocument& document, std::size_t start, std::size_t end, std::string text) {
  document.doc.replace_ranges({editor::document::Repl{std::move(text), start, end}});
  document.after_edit();
}

inline void put_cursor(OpenDocument& document, std::size_t pos) {
  document.doc.set_cursor(pos, false);
}

}  // namespace vem::workbench::documents::testing
