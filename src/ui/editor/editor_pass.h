#pragma once

// The inputs of one frame of the editor area, shared by its parts.

#include <utility>
#include <vector>

#include "ui/editor/editor_view.h"

namespace vem::ui::editor {

struct EditorView::Pass {
  const Workbench& workbench;
  const EditorFrame& frame;
  std::vector<workbench::shell::Action>& actions;
  std::uint64_t active_group = 0;

  ImU32 colour(std::size_t index) const { return frame.theme.colour(index); }
  void push(workbench::shell::EditorRequest request) {
    actions.push_back(workbench::shell::act::Editor{std::move(request)});
  }
};

// Theme colour numbers the editor views paint with.
namespace colour {
inline constexpr std::size_t kTabStrip = 14;
inline constexpr std::size_t kPanel = 15;
inline constexpr std::size_t kHover = 16;
inline constexpr std::size_t kActiveBg = 17;
inline constexpr std::size_t kSelectedBg = 18;
inline constexpr std::size_t kPopup = 21;
inline constexpr std::size_t kSeparator = 27;
inline constexpr std::size_t kBorder = 28;
inline constexpr std::size_t kText = 32;
inline constexpr std::size_t kStrongText = 33;
inline constexpr std::size_t kMutedText = 34;
inline constexpr std::size_t kAccent = 37;
inline constexpr std::size_t kAgent = 38;
inline constexpr std::size_t kError = 40;
inline constexpr std::size_t kEditorBg = 72;
inline constexpr std::size_t kEditorText = 73;
inline constexpr std::size_t kLineNumber = 74;
inline constexpr std::size_t kFindMatch = 82;
inline constexpr std::size_t kFindCurrent = 83;
inline constexpr std::size_t kWarningBg = 100;
inline constexpr std::size_t kWarningBorder = 101;
inline constexpr std::size_t kWarningText = 102;
}  // namespace colour

inline constexpr float kStripHeight = 31.0f;

// Draws text with its top-left corner at `pos`.
void editor_text(ImDrawList* draw, ImFont* font, float size, ImVec2 pos, ImU32 col,
                 std::string_view text);
// The text centred in the rectangle.
void editor_text_centred(ImDrawList* draw, float size, const ImRect& rect, ImU32 col,
                         std::string_view text);

}  // namespace vem::ui::editor
