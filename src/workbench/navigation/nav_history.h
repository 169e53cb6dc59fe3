#pragma once

// The window's navigation history: where the cursor was before each jump,
// so that Back and Forward can return there, and the place of the last text
// change. It lives as long as the window and is not saved with the project.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vem::workbench::navigation {

// A remembered place in a document.
struct Location {
  std::string path;               // project-relative
  std::uint32_t line = 0;         // zero-based
  std::uint32_t column = 0;       // in characters
  std::uint64_t group = 0;        // the group the document was shown in
  std::uint32_t scroll_line = 0;  // first line in view then; carried along only

  friend bool operator==(const Location&, const Location&) = default;
};

class NavHistory {
 public:
  static constexpr std::size_t kMostBack = 100;

  // Remembers the place before a jump; forward is emptied. A newest entry of
  // the same path within one line of it gives way to it.
  void record(Location location);
  // Where Back goes, skipping newer entries within one line of `current`
  // (but never the last one); `current` then goes onto forward.
  std::optional<Location> back(const std::optional<Location>& current);
  // Where Forward goes; `current` then goes back onto back.
  std::optional<Location> forward(const std::optional<Location>& current);
  // Drops every entry of the path, and the last edit when it has the path.
  void forget(std::string_view path);
  // A renamed file or folder: entries below it follow.
  void rename(std::string_view old_path, std::string_view new_path);

  void set_last_edit(std::optional<Location> location) { last_edit_ = std::move(location); }
  const std::optional<Location>& last_edit() const { return last_edit_; }
  const std::deque<Location>& back_entries() const { return back_; }         // oldest first
  const std::vector<Location>& forward_entries() const { return forward_; }  // newest last

 private:
  std::deque<Location> back_;
  std::vector<Location> forward_;
  std::optional<Location> last_edit_;
};

}  // namespace vem::workbench::navigation
