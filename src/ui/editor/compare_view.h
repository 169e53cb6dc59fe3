#pragma once

// The compare view: an open document side by side with an older text of its
// file. The left side is the old text, read-only but selectable and
// copyable; the right side is the document in the ordinary code editor, so
// every edit works there and updates the comparison; between them a revert
// button per visible change block. Both sides scroll together through one
// offset in row space, mapped to each side's lines by the comparison's
// position tables.
//
// Like the code editor it never changes the document while drawing: closing,
// reverting a block and placing the caret at a change are recorded as
// CompareActions and carried out after the pass (apply_compare_actions).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"
#include "ui/editor/code_editor_view.h"
#include "ui/editor/theme_colours.h"
#include "workbench/compare/compare.h"
#include "workbench/documents/open_document.h"

namespace vem::ui::editor {

// What one view of a comparison keeps between frames.
struct DiffState {
  std::optional<std::size_t> current;  // the change block last jumped to
  // The left side's selection (anchor, head) in chars of the old text.
  std::optional<std::pair<std::size_t, std::size_t>> selection;
  double scroll = 0;                 // points, in row space
  std::uint64_t seen_refreshes = 0;  // the comparison's recomputations seen
};

namespace compare_act {
// Close the comparison: the document shows the plain editor again.
struct Close {
  friend bool operator==(const Close&, const Close&) = default;
};
// Put a block back to its old text, when the rows still belong to `version`.
struct Revert {
  workbench::compare::Block block;
  std::uint64_t version = 0;
  friend bool operator==(const Revert&, const Revert&) = default;
};
// One caret at the start of the document's line.
struct PlaceCaret {
  std::size_t line = 0;
  friend bool operator==(const PlaceCaret&, const PlaceCaret&) = default;
};
}  // namespace compare_act

using CompareAction =
    std::variant<compare_act::Close, compare_act::Revert, compare_act::PlaceCaret>;

struct CompareViewInput {
  std::uint64_t view = 0;
  std::uint64_t group = 0;
  float font_size = 14.0f;
  // The right side's editor input; the view sets its options.
  CodeEditorInput editor;
};

struct CompareViewOutput {
  std::vector<CompareAction> actions;
  CodeEditorOutput editor;  // the right side's
};

// Metrics and regions of one frame of the view.
struct CompareLayout {
  float char_width = 8;
  float row_height = 20;
  ImRect header;
  float content_top = 0;
  float mid = 0;
  float page = 0;  // the height the rows scroll in
  ImRect left;
  ImRect right;
};

CompareLayout compare_layout(const ImRect& rect, float font_size, float char_width);

// The highest scroll offset in row space: the last row can reach the top.
double compare_max_scroll(const workbench::compare::Compare& compare, std::size_t new_lines,
                          const CompareLayout& layout);

// Widget ids, made unique with the group, as the view names them.
ImGuiID compare_left_id(std::uint64_t group);
ImGuiID compare_revert_id(std::uint64_t group, std::size_t row);
// The code editor's id in the current window.
ImGuiID compare_editor_id(std::uint64_t group);

class CompareViews {
 public:
  // Draws the comparison of `document` in `rect` with `editor` as the right
  // side; "Loading…" while the document has none.
  void draw(const ImRect& rect, workbench::documents::OpenDocument& document,
            CodeEditorView& editor, const CompareViewInput& input, const ThemeColours& theme,
            CompareViewOutput& out);

  // Forgets the view's state: its next comparison starts afresh.
  void forget(std::uint64_t view) { states_.erase(view); }
  const DiffState* state(std::uint64_t view) const {
    auto it = states_.find(view);
    return it == states_.end() ? nullptr : &it->second;
  }
  DiffState* state(std::uint64_t view) {
    auto it = states_.find(view);
    return it == states_.end() ? nullptr : &it->second;
  }
  // Drops the states of views for which `keep` is false.
  template <typename Keep>
  void retain(Keep keep) {
    std::erase_if(states_, [&](const auto& entry) { return !keep(entry.first); });
  }

 private:
  std::map<std::uint64_t, DiffState> states_;
};

// After the pass: carries out the view's actions on the document (the
// comparison still present); true when the document changed.
bool apply_compare_actions(workbench::documents::OpenDocument& document,
                           const std::vector<CompareAction>& actions);

// The refresh rule of a comparison that follows its document: at once while
// the old text and the document together stay within 512 KiB, else 200 ms
// after the edits pause. Kept per document.
class CompareRefresh {
 public:
  using Instant = std::chrono::steady_clock::time_point;
  // Refreshes the document's comparison when due; the wait until it is, or
  // none.
  std::optional<std::chrono::steady_clock::duration> follow(
      workbench::documents::OpenDocument& document, Instant now);
  void forget(std::uint64_t document) { waits_.erase(document); }

 private:
  struct Wait {
    std::uint64_t seen_version = 0;
    std::optional<Instant> changed_at;
  };
  std::map<std::uint64_t, Wait> waits_;
};

}  // namespace vem::ui::editor
