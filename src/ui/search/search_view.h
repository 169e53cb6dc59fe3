#pragma once

// The Find in Files panel of a window, drawn in the side panel while the
// search tool is shown: header buttons, the query with its history keys and
// toggles, the replacement row, scope and filter controls, the status line
// and the result list. It reads the window's search state and records what
// the user did as actions for after the pass; it never changes the state
// while drawing.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "workbench/search/search_action.h"
#include "workbench/search/window_search.h"

namespace vem::ui::search {

namespace wsearch = workbench::search;
using SearchInstant = std::chrono::steady_clock::time_point;

// Theme slots the panel and the preview draw with.
namespace slot {
inline constexpr int kDialogFill = 15;
inline constexpr int kHover = 16;
inline constexpr int kSelected = 17;
inline constexpr int kSelectedFocused = 18;
inline constexpr int kFieldFill = 20;
inline constexpr int kBackdrop = 23;
inline constexpr int kDivider = 27;
inline constexpr int kBorder = 28;
inline constexpr int kFocusedBorder = 31;
inline constexpr int kText = 32;
inline constexpr int kBright = 33;
inline constexpr int kMuted = 34;
inline constexpr int kFaint = 35;
inline constexpr int kAccent = 37;
inline constexpr int kWarning = 39;
inline constexpr int kError = 40;
inline constexpr int kAdded = 41;
inline constexpr int kMatchBackground = 44;
}  // namespace slot

inline constexpr float kResultRowHeight = 22.0f;

class SearchView {
 public:
  // Draws the panel into `rect` for one frame and returns what the user
  // asked for, in order.
  std::vector<wsearch::SearchAction> ui(const ImRect& rect, const wsearch::WindowSearch& search,
                                        bool project_open, SearchInstant now);

  std::optional<std::size_t> scroll_to;
  std::optional<wsearch::Row> menu_row;
  std::uint64_t focus_seen = 0;
  float list_height = 0;
  float list_offset = 0;

  // The fixed id of the query field and of the result list's focus.
  static ImGuiID query_field_id();
  static ImGuiID list_id();

 private:
  void header(const ImRect& rect, const wsearch::Panel& panel, bool project_open,
              std::vector<wsearch::SearchAction>& actions);
  void results(const ImRect& area, const wsearch::Panel& panel,
               std::vector<wsearch::SearchAction>& actions);

  // The fields' texts as the user edits them; the panel's value replaces a
  // field's text whenever that field is not being edited.
  std::string query_;
  std::string replacement_;
  std::string include_;
  std::string exclude_;
  bool focus_list_ = false;
};

// The scope drop-down's items; the chosen scope.
std::optional<wsearch::Scope> scope_menu(const wsearch::WindowSearch& search);

// The context around a previewed edit: at most 60 characters, "…" standing
// for the rest (in front with keep_end).
std::string shorten_context(std::string_view text, bool keep_end);

// A framed single-line text field in `rect`; true when the text changed.
bool framed_text_field(const ImRect& rect, const char* id, std::string& text, const char* hint);

// The replace preview as a modal dialog over `screen`; its actions (apply,
// close, preview again, check boxes).
std::vector<wsearch::SearchAction> preview_ui(const ImRect& screen,
                                              const wsearch::WindowSearch& search);

}  // namespace vem::ui::search
