#pragma once

// The window's open picker drawn as a modal popup near the top of the
// window: a header with the query field and the title, a band with the
// palette's description, Search Everywhere's lists or a progress line, and
// at most 14 rows. It reads its own keys, keeps the highlighted row in view
// and records what the user asked for; nothing changes until the shell
// applies the recorded actions after the frame.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "workbench/picker/picker.h"
#include "workbench/picker/picker_action.h"

namespace vem::ui::picker {

namespace wp = workbench::picker;

inline constexpr float kPickerRowHeight = 24;
inline constexpr std::size_t kPickerRowsShown = 14;
inline constexpr std::size_t kPickerPageStep = 13;

// What one frame of the view asked for: the picker actions in order, then
// the accepted position (within the visible rows), when there is one.
struct PickerFrame {
  std::vector<wp::PickerAction> actions;
  std::optional<std::size_t> accepted;
};

class PickerView {
 public:
  // Draws the open picker (none: forgets the view's state and gives the
  // focus back) inside `area`; `fallback_focus` is the widget to give the
  // focus back to when none had it.
  PickerFrame ui(const ImRect& area, ImGuiID fallback_focus, const std::optional<wp::Picker>& open);

  std::size_t first() const { return first_; }
  const std::string& text() const { return text_; }
  // The popup's rectangle in the last frame that drew one.
  const ImRect& popup() const { return popup_; }

 private:
  void closed();

  std::string text_;
  std::optional<ImGuiID> return_focus_;
  // The window that held the focus when the picker opened.
  ImGuiWindow* return_window_ = nullptr;
  std::size_t first_ = 0;
  std::optional<ImGuiID> refocus_;
  // The query field's id, as last drawn.
  ImGuiID query_id_ = 0;
  bool open_ = false;
  // Which picker the field belongs to: another one opened in its place
  // starts from its own query.
  wp::PickerKind kind_{};
  std::string title_;
  bool focus_query_ = false;
  ImRect popup_;
};

}  // namespace vem::ui::picker
