#pragma once

// Line marks: bookmarks and breakpoint lines. While a file is open its marks
// live in its document and follow the text; while it is closed they wait in
// the window's stored lists, so a mark is always in exactly one place.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "editor/history/change.h"

namespace vem::workbench::documents {

// A bookmark outside its document's own set.
struct Bookmark {
  std::string path;  // project-relative
  std::uint64_t line = 0;
  std::optional<std::string> label;

  friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

// A breakpoint line of a file that is not open.
struct StoredBreakpoint {
  std::string path;
  std::uint64_t line = 0;

  friend bool operator==(const StoredBreakpoint&, const StoredBreakpoint&) = default;
};

// The marks of one open document, sorted by line, each line at most once.
class DocBookmarks {
 public:
  struct Mark {
    std::uint64_t line = 0;
    std::optional<std::string> label;
    friend bool operator==(const Mark&, const Mark&) = default;
  };

  // Removes the mark on the line (false) or adds an unlabelled one (true).
  bool toggle(std::uint64_t line);
  // Puts a mark on the line; an existing mark there gets the label, and its
  // old label is given back.
  std::optional<std::string> insert(std::uint64_t line, std::optional<std::string> label);
  // Moves the marks with edits already applied to the text, one edit after
  // the other; marks that meet on one line keep the first one.
  void follow(std::span<const editor::history::TextEdit> edits);
  std::vector<Bookmark> to_list(const std::string& path) const;

  void clear() { marks_.clear(); }
  bool empty() const { return marks_.empty(); }
  std::size_t size() const { return marks_.size(); }
  bool has(std::uint64_t line) const;
  const std::vector<Mark>& marks() const { return marks_; }

 private:
  std::vector<Mark> marks_;
};

}  // namespace vem::workbench::documents
