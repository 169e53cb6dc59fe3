#pragma once

// What the picker view asks of the open picker during a frame, carried out
// after the frame (Workbench::apply_picker): the view never changes the
// picker while it draws. Accepting a row is the shell's PickerAccept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace vem::workbench::picker {

namespace pick {
// The highlighted position within the visible rows, and whether none is.
struct Highlight {
  std::size_t selected = 0;
  bool unselected = false;
  friend bool operator==(const Highlight&, const Highlight&) = default;
};
// Search Everywhere's chosen list; its rows are gathered again.
struct Tab {
  std::uint8_t tab = 0;
  friend bool operator==(const Tab&, const Tab&) = default;
};
// Shift+Delete on a row that can be forgotten (a recent file).
struct Forget {
  std::size_t position = 0;
  friend bool operator==(const Forget&, const Forget&) = default;
};
struct Query {
  std::string text;
  friend bool operator==(const Query&, const Query&) = default;
};
// Escape, or a click outside the popup.
struct Close {
  friend bool operator==(const Close&, const Close&) = default;
};
}  // namespace pick

using PickerAction =
    std::variant<pick::Highlight, pick::Tab, pick::Forget, pick::Query, pick::Close>;

}  // namespace vem::workbench::picker
