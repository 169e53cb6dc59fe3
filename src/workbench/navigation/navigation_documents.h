#pragma once

// What the navigation needs of a window's open documents and of opening
// files. The documents collection (which owns the window's EditorGroups and
// its open documents) and the opening of files implement these; navigation
// itself keeps only the history and the pending cursor placement.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document/document.h"
#include "editor/folding/folds.h"
#include "workbench/groups/editor_groups.h"

namespace vem::workbench::navigation {

// One open document as the cursor placement sees it: its text and the folds
// of the view that shows it.
class CursorDocument {
 public:
  virtual ~CursorDocument() = default;
  virtual editor::document::Document& text() = 0;
  virtual editor::folding::Folds& folds() = 0;
  virtual bool read_only() const = 0;
  // The first line in view.
  virtual std::uint32_t scroll_line() const = 0;
  // Asks the view to bring the cursor into view (the reveal flag).
  virtual void reveal_cursor() = 0;
  // Increases the document's change counter so that the views redraw.
  virtual void note_changed() = 0;
};

class NavigationDocuments {
 public:
  virtual ~NavigationDocuments() = default;
  virtual groups::EditorGroups& groups() = 0;
  // The open document of the path, or null while it is not open.
  virtual CursorDocument* document(std::string_view path) = 0;
  // The path of the window's active document, if any.
  virtual std::optional<std::string> active_path() const = 0;
  // The active document follows the active tab (after a tab was focused).
  virtual void sync() = 0;
  // Shows the open document in the active group (making a tab when it has
  // none there) and makes it the active document.
  virtual void activate(const std::string& path) = 0;
  // Whether a project is open and the project-relative path resolves inside
  // it to an existing regular file; a path that does not resolve is false.
  virtual bool is_project_file(const std::string& path) const = 0;
  // Opens the file in the group; its load finishes later and then calls
  // Navigation::place_pending with the path.
  virtual void open_file_in(const std::string& path, std::uint64_t group) = 0;
};

}  // namespace vem::workbench::navigation
