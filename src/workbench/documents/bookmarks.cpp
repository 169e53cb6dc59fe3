#include "workbench/documents/bookmarks.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::workbench::documents {

namespace {

std::string first_chars(std::string_view text, std::size_t count) {
  return std::string(text.substr(0, core::unicode::byte_offset_of_scalar(text, count)));
}

bool before(const Bookmark& a, const std::string& path, std::uint64_t line) {
  return a.path < path || (a.path == path && a.line < line);
}

bool after(const Bookmark& a, const std::string& path, std::uint64_t line) {
  return a.path > path || (a.path == path && a.line > line);
}

}  // namespace

std::vector<Bookmark> all_bookmarks(const std::vector<Bookmark>& stored,
                                    const Documents& documents) {
  std::vector<Bookmark> all;
  for (const Bookmark& bookmark : stored) {
    if (!documents.get(bookmark.path)) all.push_back(bookmark);
  }
  for (const OpenDocument& document : documents.docs()) {
    std::vector<Bookmark> own = document.bookmarks.to_list(document.path);
    all.insert(all.end(), own.begin(), own.end());
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Bookmark& a, const Bookmark& b) { return before(a, b.path, b.line); });
  return all;
}

bool has_bookmarks(const std::vector<Bookmark>& stored, const Documents& documents) {
  if (!stored.empty()) return true;
  return std::any_of(documents.docs().begin(), documents.docs().end(),
                     [](const OpenDocument& document) { return !document.bookmarks.empty(); });
}

std::optional<std::string> toggle_bookmark(const std::vector<Bookmark>& stored,
                                           Documents& documents) {
  const std::size_t count = all_bookmarks(stored, documents).size();
  OpenDocument* document = documents.active_mut();
  if (!document || document->read_only) return std::nullopt;
  const std::uint64_t line =
      document->doc.text.char_to_line(document->doc.selection.primary().head);
  if (count >= kMostBookmarks && !document->bookmarks.has(line)) {
    return fmt::format("A project keeps at most {} bookmarks.", kMostBookmarks);
  }
  document->bookmarks.toggle(line);
  ++document->generation;
  return std::nullopt;
}

std::optional<BookmarkJump> next_bookmark(
    const std::vector<Bookmark>& all,
    const std::optional<std::pair<std::string, std::uint64_t>>& place, bool forward) {
  if (all.empty()) return std::nullopt;
  const std::string path = place ? place->first : std::string();
  const std::uint64_t line = place ? place->second : 0;
  const Bookmark* target = nullptr;
  if (forward) {
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const Bookmark& b) { return after(b, path, line); });
    target = it == all.end() ? &all.front() : &*it;
  } else {
    const auto it = std::find_if(all.rbegin(), all.rend(),
                                 [&](const Bookmark& b) { return before(b, path, line); });
    target = it == all.rend() ? &all.back() : &*it;
  }
  const std::uint64_t top =
      target->line > kBookmarkContextLines ? target->line - kBookmarkContextLines : 0;
  return BookmarkJump{target->path, target->line, top};
}

BookmarkList show_bookmarks(const std::vector<Bookmark>& stored, const Documents& documents) {
  const std::vector<Bookmark> all = all_bookmarks(stored, documents);
  if (all.empty()) return {{}, "No bookmarks. Toggle Bookmark marks the cursor's line."};
  BookmarkList list;
  for (const Bookmark& bookmark : all) {
    BookmarkRow row{.label = {}, .detail = {}, .path = bookmark.path, .line = bookmark.line};
    const std::string place = fmt::format("{}:{}", bookmark.path, bookmark.line + 1);
    row.label = bookmark.label ? fmt::format("{} \u2014 {}", *bookmark.label, place) : place;
    if (const OpenDocument* document = documents.get(bookmark.path)) {
      const std::string text = document->doc.line_text(bookmark.line);
      row.detail = first_chars(core::unicode::trim_white_space(text), kMostDetailChars);
    }
    list.rows.push_back(std::move(row));
  }
  return list;
}

std::optional<std::string> clear_bookmarks(std::vector<Bookmark>& stored, Documents& documents) {
  const std::size_t count = all_bookmarks(stored, documents).size();
  stored.clear();
  for (OpenDocument& document : documents.docs()) {
    if (document.bookmarks.empty()) continue;
    document.bookmarks.clear();
    ++document.generation;
  }
  if (count == 0) return std::nullopt;
  return fmt::format("Removed {} bookmark{}.", count, count == 1 ? "" : "s");
}

std::vector<Bookmark> restore_bookmarks(
    const std::vector<core::project::BookmarkState>& saved,
    const std::function<bool(const std::string&)>& file_exists) {
  std::vector<Bookmark> stored;
  for (const core::project::BookmarkState& entry : saved) {
    if (stored.size() == kMostBookmarks) break;
    if (!file_exists(entry.path)) continue;
    std::optional<std::string> label;
    if (entry.label) {
      label = first_chars(*entry.label, kMostLabelChars);
      if (core::unicode::trim_white_space(*label).empty()) label.reset();
    }
    stored.push_back(Bookmark{entry.path, entry.line, std::move(label)});
  }
  return stored;
}

void adopt_marks(OpenDocument& document, std::vector<Bookmark>& stored_bookmarks,
                 std::vector<StoredBreakpoint>& stored_breakpoints) {
  const std::uint64_t last = document.doc.len_lines() - 1;
  std::erase_if(stored_bookmarks, [&](Bookmark& bookmark) {
    if (bookmark.path != document.path) return false;
    document.bookmarks.insert(std::min(bookmark.line, last), std::move(bookmark.label));
    return true;
  });
  std::erase_if(stored_breakpoints, [&](const StoredBreakpoint& breakpoint) {
    if (breakpoint.path != document.path) return false;
    document.breakpoints.insert(std::min(breakpoint.line, last), std::nullopt);
    return true;
  });
}

void release_marks(const OpenDocument& document, std::vector<Bookmark>& stored_bookmarks,
                   std::vector<StoredBreakpoint>& stored_breakpoints) {
  std::erase_if(stored_bookmarks,
                [&](const Bookmark& bookmark) { return bookmark.path == document.path; });
  std::vector<Bookmark> own = document.bookmarks.to_list(document.path);
  stored_bookmarks.insert(stored_bookmarks.end(), own.begin(), own.end());
  std::erase_if(stored_breakpoints, [&](const StoredBreakpoint& breakpoint) {
    return breakpoint.path == document.path;
  });
  for (const DocBookmarks::Mark& mark : document.breakpoints.marks()) {
    stored_breakpoints.push_back(StoredBreakpoint{document.path, mark.line});
  }
}

std::vector<core::project::BookmarkState> saved_bookmarks(const std::vector<Bookmark>& all) {
  std::vector<core::project::BookmarkState> saved;
  saved.reserve(all.size());
  for (const Bookmark& bookmark : all) {
    saved.push_back(core::project::BookmarkState{
        bookmark.path, static_cast<std::uint32_t>(bookmark.line), bookmark.label});
  }
  return saved;
}

}  // namespace vem::workbench::documents
