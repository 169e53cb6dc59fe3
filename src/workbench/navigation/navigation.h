#pragma once

// Back, Forward, Last Edit Location and going to a remembered place, over
// the window's navigation history. Every jump of the cursor to another place
// records the place it leaves first (record with active_location), so that
// Back can return there.

#include <optional>
#include <string_view>

#include "workbench/navigation/nav_history.h"
#include "workbench/navigation/navigation_documents.h"

namespace vem::workbench::navigation {

class Navigation {
 public:
  NavHistory& history() { return history_; }
  const NavHistory& history() const { return history_; }
  // The place to go to once its file has loaded.
  const std::optional<Location>& pending() const { return pending_; }

  // The cursor's place: only when the active group's active tab is a
  // Document tab of an open document that is not read-only.
  static std::optional<Location> active_location(NavigationDocuments& documents);
  // Puts a single cursor on the place when the active document has its path,
  // expanding a collapsed fold that hides it, and brings it into view.
  static void place_cursor(NavigationDocuments& documents, const Location& location);
  // A file has loaded: when the pending place is in it, the document becomes
  // active and the cursor goes there.
  void place_pending(NavigationDocuments& documents, std::string_view path);

  // Shows the place: focuses a tab of its document (opening the file first
  // when it is not open) and places the cursor. A place whose file is gone is
  // forgotten by the history.
  void go_to_location(NavigationDocuments& documents, const Location& location);
  void navigate_back(NavigationDocuments& documents);
  void navigate_forward(NavigationDocuments& documents);
  void go_to_last_edit(NavigationDocuments& documents);

 private:
  NavHistory history_;
  std::optional<Location> pending_;
};

}  // namespace vem::workbench::navigation
