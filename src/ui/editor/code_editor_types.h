#pragma once

// The records of the code editor widget: the options of a call, the geometry
// of one frame, the visible rows, the state each editor view keeps between
// frames, the pointer drag, and the per-frame inputs that the document view
// hands in (gutter marks, find matches, input-method events).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "editor/changes/changes.h"
#include "editor/diff/diff.h"
#include "editor/syntax/highlight.h"
#include "imgui.h"
#include "workbench/compare/compare.h"

namespace vem::ui::editor {

// The theme's second colour list, read through ThemeColours after the main
// table: second list colour n is index kSecondList + n.
inline constexpr std::size_t kSecondList = 131;
// The padding above the first row.
inline constexpr float kTopPad = 4.0f;
// The width of each scroll bar and of the minimap.
inline constexpr float kBarSize = 10.0f;
inline constexpr float kMinimapWidth = 90.0f;

struct CodeOptions {
  // The document side's marks of a comparison, set only by the compare view:
  // changed lines, the gaps where the other side has lines, changed words.
  const workbench::compare::SideMarks* compare_marks = nullptr;
  float font_size = 14.0f;  // points
  bool minimap = false;
  bool word_wrap = false;
};

struct CodeGeometry {
  float left = 0;  // the rectangle's left edge, where the gutter starts
  float text_left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float rect_right = 0;  // the given rectangle's right and bottom edges
  float rect_bottom = 0;
  std::size_t line_count = 1;
  std::size_t row_total = 1;
  float gutter_width = 0;
  float char_width = 8;
  float row_height = 20;
  float view_height = 0;
  float view_width = 0;
  double content_height = 0;
  double content_width = 0;  // a very long line is wider than a float counts exactly
  float minimap_width = 0;
  std::size_t page_rows = 1;
  std::optional<std::size_t> wrap_columns;  // none without soft wrap
};

// One visible row: a whole line, or one wrap segment of it.
struct VRow {
  std::size_t line = 0;
  std::size_t start_col = 0;
  std::optional<std::size_t> next_col;
  std::size_t start_char = 0;  // char offset in the line where the segment starts
  double x = 0;                // screen x of display column 0
  float y = 0;
  bool first = true;
  bool last = true;
};

struct Preedit {
  std::string text;
  std::size_t pos = 0;  // chars
};

// The pointer drag in progress.
struct DragSelect {};
struct DragMove {
  std::size_t press = 0;     // where the press landed, chars
  std::size_t position = 0;  // the drop position, chars
  bool started = false;
  ImVec2 origin;
};
struct DragColumn {
  std::size_t line = 0;
  std::size_t column = 0;
};
struct DragVScroll {
  double scroll = 0;
  float press = 0;
};
struct DragHScroll {
  double scroll = 0;
  float press = 0;
};
struct DragMinimap {};
using Drag = std::variant<std::monostate, DragSelect, DragMove, DragColumn, DragVScroll,
                          DragHScroll, DragMinimap>;

// A released drag of the selection, applied at the start of the next frame.
struct Drop {
  std::uint64_t view = 0;
  std::uint64_t version = 0;  // the document's edit count then
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t position = 0;
  bool copy = false;
};

// The selection last published as the primary selection.
struct SelectionSnapshot {
  std::uint64_t document = 0;
  std::uint64_t version = 0;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // (anchor, head)
  std::size_t primary = 0;
  friend bool operator==(const SelectionSnapshot&, const SelectionSnapshot&) = default;
};

// A scroll offset in points; double, so that columns far into a very long
// line keep their exact place.
struct ScrollOffset {
  double x = 0;
  double y = 0;
};

// A code lens drawn in the last frame: where a click runs it.
struct LensTarget {
  ImVec2 min;
  ImVec2 max;
  std::uint64_t stamp = 0;  // the lens list it was drawn from
  std::size_t lens = 0;
};

// What the widget keeps for one editor view between frames.
struct ViewState {
  std::optional<std::size_t> goal_column;
  std::optional<Preedit> preedit;
  ScrollOffset scroll;
  std::size_t widest = 0;
  std::size_t top_line = 0;
  std::size_t top_row = 0;
  float top_offset = 0;
  double applied_scroll_y = 0;
  double max_scroll_y = 0;
  bool reveal = true;
  // Events acted on in this frame change the document only after the pass,
  // so the caret is revealed once more in the next frame.
  bool reveal_next = false;
  // The first completion item shown; moves only to keep the selection in view.
  std::size_t completion_top = 0;
  std::vector<LensTarget> lens_rects;
  // The hover: wanted at hover_pos (chars) while pending; pointer_pos is
  // where input last reset it, so none opens again until the pointer moves.
  bool hover_pending = false;
  std::size_t hover_pos = 0;
  bool pointer_seen = false;
  ImVec2 pointer_pos;
  // Where the pointer was last frame and when it last moved (ImGui time).
  std::optional<ImVec2> pointer_last;
  double pointer_moved_at = 0;
};

// The spans of the visible lines, reused while the key is unchanged.
struct HlCache {
  std::string path;
  std::uint64_t generation = 0;
  std::size_t first_line = 0;
  std::size_t end_line = 0;
  bool filled = false;
  std::vector<vem::editor::syntax::Span> spans;  // chars, sorted by start
};

// The gutter's inputs, filled by the document view every frame.
struct GutterMarks {
  std::optional<std::size_t> execution_line;
  std::vector<std::size_t> bookmarks;                     // sorted
  std::vector<std::size_t> breakpoints;                   // sorted
  std::vector<vem::editor::changes::LineChange> changes;  // sorted by line

  // The change that covers the line: a deletion only at its own line.
  static const vem::editor::changes::LineChange* change(
      const std::vector<vem::editor::changes::LineChange>& changes, std::size_t line);
};

// The find bar's matches in the drawn document.
struct FindMarks {
  std::vector<vem::editor::diff::Range> matches;  // chars, sorted
  std::optional<std::size_t> current;             // index into matches
  std::optional<vem::editor::diff::Range> scope;  // find-in-selection, chars
};

// One input-method event of the frame, from the platform's text-editing
// events: a composition update (empty text ends it) or a commit.
struct ImeEvent {
  enum class Kind : std::uint8_t { Preedit, Commit };
  Kind kind = Kind::Preedit;
  std::string text;

  friend bool operator==(const ImeEvent&, const ImeEvent&) = default;
};

// The track marks of find matches, reused while the key is unchanged.
struct TrackMarks {
  std::uint64_t document = 0;
  std::uint64_t generation = 0;
  std::size_t first = 0;
  std::size_t count = 0;
  std::size_t rows = 0;
  bool filled = false;
  std::vector<float> fractions;
};

}  // namespace vem::ui::editor
