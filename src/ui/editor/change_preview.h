#pragma once

// The change preview: a small floating panel over a document view that shows
// one git change of the document (the committed lines struck through, the
// lines the document has now) with buttons to step to the previous or next
// change, revert the change, or open the full comparison. A click on a change
// mark in the code editor's gutter opens it; the preview is drawn after the
// editor of its view, every frame while it is open, and carries out its
// buttons after the pass.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/changes/changes.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "ui/editor/code_editor_view.h"
#include "ui/editor/theme_colours.h"
#include "workbench/session/workbench.h"

namespace vem::ui::editor {

// The open preview: the view whose gutter was clicked, the line whose change
// is shown, and where its top-left corner wants to be.
struct ChangePopup {
  std::uint64_t view = 0;
  std::size_t line = 0;
  ImVec2 anchor;
};

enum class PreviewStep : std::uint8_t { Previous, Next, Revert, FullDiff };

// A button of the preview, carried out after the pass.
struct ChangePreviewAction {
  PreviewStep step = PreviewStep::Next;
  std::uint64_t view = 0;
  std::string path;
  std::size_t index = 0;
  std::string current;  // the change's current lines as shown
  friend bool operator==(const ChangePreviewAction&, const ChangePreviewAction&) = default;
};

// The first 12 lines of a change's text ("\r" before "\n" dropped), then
// "… {} more line{}" for the lines left out.
std::string shorten_change_text(std::string_view text);
// "{} — change {} of {}" with the kind's name.
std::string change_preview_header(vem::editor::changes::ChangeKind kind, std::size_t index,
                                  std::size_t count);
// The anchor kept inside the document rectangle: not left of it, and at
// least 60 points above its bottom.
ImVec2 change_preview_position(ImVec2 anchor, const ImRect& rect);

class ChangePreview {
 public:
  // The code editor's gutter click: shows the change at the line.
  void open(const ChangePopupRequest& request);
  void close() { popup_.reset(); }
  const std::optional<ChangePopup>& popup() const { return popup_; }
  const std::optional<ChangePreviewAction>& action() const { return action_; }

  // Draws the preview when `view` is the open one; `rect` is the document
  // rectangle below the bars. Closes it when the change is gone, on Escape,
  // or on a press outside it.
  void draw(const workbench::session::Workbench& workbench,
            const workbench::documents::OpenDocument& document, std::uint64_t view,
            const ImRect& rect, const ThemeColours& theme);
  // After the pass: carries out the button pressed, if any; true when the
  // window is to be drawn again at once.
  bool apply(workbench::session::Workbench& workbench);

 private:
  std::optional<ChangePopup> popup_;
  bool opened_ = false;  // the press that opened it closes nothing
  std::optional<ChangePreviewAction> action_;
};

}  // namespace vem::ui::editor
