#pragma once

// The project's bookmarks across open and closed files: listing them,
// toggling one at the cursor, stepping to the next or previous one, the list
// for the picker, removing them all, and restoring the saved ones. Marks of
// open files live in their documents, the others in the window's stored
// list; these functions take both and say what the window is to show.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/project/project_state.h"
#include "workbench/documents/documents.h"
#include "workbench/documents/line_marks.h"

namespace vem::workbench::documents {

inline constexpr std::size_t kMostBookmarks = 500;
inline constexpr std::size_t kMostLabelChars = 200;
inline constexpr std::size_t kMostDetailChars = 80;
inline constexpr std::uint64_t kBookmarkContextLines = 5;
inline constexpr std::string_view kBookmarksTitle = "Bookmarks";
inline constexpr std::string_view kNoBookmarks = "There are no bookmarks.";

// Every bookmark: the stored ones of files that are not open, then those of
// the open documents, sorted by path (bytes) and line, stably.
std::vector<Bookmark> all_bookmarks(const std::vector<Bookmark>& stored,
                                    const Documents& documents);
bool has_bookmarks(const std::vector<Bookmark>& stored, const Documents& documents);

// Toggles the bookmark on the active document's cursor line; the text of the
// notification to show (information level) when the limit refused it.
std::optional<std::string> toggle_bookmark(const std::vector<Bookmark>& stored,
                                           Documents& documents);

// Where Next (forward) or Previous Bookmark goes from the current place (the
// active location's path and line, none without one).
struct BookmarkJump {
  std::string path;
  std::uint64_t line = 0;
  std::uint64_t top_line = 0;  // the first line in view

  friend bool operator==(const BookmarkJump&, const BookmarkJump&) = default;
};
std::optional<BookmarkJump> next_bookmark(
    const std::vector<Bookmark>& all,
    const std::optional<std::pair<std::string, std::uint64_t>>& place, bool forward);

// One row of the bookmarks picker; accepting it goes to the line, column 0.
struct BookmarkRow {
  std::string label;
  std::string detail;
  std::string path;
  std::uint64_t line = 0;

  friend bool operator==(const BookmarkRow&, const BookmarkRow&) = default;
};
struct BookmarkList {
  std::vector<BookmarkRow> rows;      // the picker titled kBookmarksTitle
  std::optional<std::string> notice;  // shown instead when there are none
};
BookmarkList show_bookmarks(const std::vector<Bookmark>& stored, const Documents& documents);

// Removes every bookmark; the notification to show, when there were any.
std::optional<std::string> clear_bookmarks(std::vector<Bookmark>& stored, Documents& documents);

// The stored list from the saved ones: only those of existing files, at most
// kMostBookmarks, labels cut to kMostLabelChars and dropped when blank.
std::vector<Bookmark> restore_bookmarks(const std::vector<core::project::BookmarkState>& saved,
                                        const std::function<bool(const std::string&)>& file_exists);

// A file has opened: its stored bookmarks and breakpoint lines move into its
// document, a line past the end of a file that became shorter onto its last
// line.
void adopt_marks(OpenDocument& document, std::vector<Bookmark>& stored_bookmarks,
                 std::vector<StoredBreakpoint>& stored_breakpoints);
// A file's last tab has closed: the stored entries of its path become the
// document's marks.
void release_marks(const OpenDocument& document, std::vector<Bookmark>& stored_bookmarks,
                   std::vector<StoredBreakpoint>& stored_breakpoints);

// The saved form of a list from all_bookmarks.
std::vector<core::project::BookmarkState> saved_bookmarks(const std::vector<Bookmark>& all);

}  // namespace vem::workbench::documents
