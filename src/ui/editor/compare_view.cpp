#include "ui/editor/compare_view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "editor/display/columns.h"
#include "editor/syntax/rope_source.h"
#include "editor/text/words.h"
#include "ui/editor/bar_widgets.h"
#include "ui/editor/editor_pass.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/shell_widgets.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::editor {
namespace {

namespace cmp = workbench::compare;
using workbench::documents::OpenDocument;

constexpr float kCompareHeader = 34.0f;
constexpr float kCompareLabels = 22.0f;
constexpr float kCompareBar = 10.0f;  // the code editor's scroll-bar allowance
constexpr double kCompareWheelRows = 3.0;
constexpr auto kCompareBudget = std::chrono::milliseconds(60);
constexpr auto kCompareDebounce = std::chrono::milliseconds(200);
constexpr std::size_t kCompareBigText = 0x80000;
// Buttons worked with the pointer only: clicking them leaves the keyboard
// focus where it was.
constexpr ImGuiItemFlags kComparePointerOnly =
    static_cast<int>(ImGuiItemFlags_NoNav) | static_cast<int>(ImGuiItemFlags_NoFocus);

// Theme colours of the view.
constexpr std::size_t kCompareOldLine = 90;
constexpr std::size_t kCompareOldGap = 91;
constexpr std::size_t kCompareOldWord = 92;
constexpr std::size_t kCompareLineNumber = 74;
constexpr std::size_t kCompareSelection = 78;
constexpr std::size_t kCompareSelectionUnfocused = 79;
constexpr std::size_t kCompareText = 73;
constexpr std::size_t kCompareKindColour = 106;

std::string change_count_text(std::size_t count) {
  if (count == 0) return "No differences";
  if (count == 1) return "1 change";
  return fmt::format("{} changes", count);
}

std::string left_label(const cmp::Compare& compare) {
  if (compare.revision_label) {
    return compare.revision_label->first + "  " + compare.revision_label->second;
  }
  switch (compare.kind) {
    case cmp::CompareKind::Disk:
      return "Disk";
    case cmp::CompareKind::Head:
      return "HEAD";
    case cmp::CompareKind::Revision:
      return "Commit";
  }
  return {};
}

std::size_t decimal_digits(std::size_t n) {
  std::size_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

bool block_starts(const cmp::Compare& compare, std::size_t row) {
  return row < compare.rows.size() && compare.rows[row].kind != cmp::RowKind::Equal &&
         (row == 0 || compare.rows[row - 1].kind == cmp::RowKind::Equal);
}

// Takes this frame's presses of the key out of the events the code editor
// reads, so that they act here only.
void compare_take_key(ImGuiKey key) {
  ImVector<ImGuiInputEvent>& trail = GImGui->InputEventsTrail;
  for (int i = trail.Size - 1; i >= 0; --i) {
    if (trail[i].Type == ImGuiInputEventType_Key && trail[i].Key.Key == key)
      trail.erase(trail.Data + i);
  }
}

bool compare_key_pressed(ImGuiKey key) {
  return ImGui::IsKeyPressed(key, ImGuiInputFlags_None, ImGuiKeyOwner_Any);
}

// One old line in syntax colours, tabs drawn as spaces, from the column of
// each run.
void paint_old_line(ImDrawList* draw, ImFont* font, float size, float x, float y,
                    const std::string& line, std::size_t line_start,
                    const std::vector<vem::editor::syntax::Span>& spans, std::size_t first_span,
                    std::size_t tab, std::size_t end_col, float char_width,
                    const ThemeColours& theme) {
  std::size_t chars = 0;
  std::vector<std::size_t> offsets;  // byte offset of each char, and the end
  for (std::size_t b = 0; b < line.size(); ++b) {
    if ((static_cast<unsigned char>(line[b]) & 0xC0) != 0x80) offsets.push_back(b);
  }
  chars = offsets.size();
  offsets.push_back(line.size());
  std::size_t at = 0;
  std::size_t span = first_span;
  while (at < chars) {
    std::size_t run_end = chars;
    std::size_t kind = kCompareText;
    while (span < spans.size() && spans[span].end <= line_start + at)
      ++span;
    if (span < spans.size() && spans[span].start <= line_start + at) {
      run_end = std::min<std::size_t>(chars, spans[span].end - line_start);
      kind = kCompareKindColour + static_cast<std::size_t>(spans[span].kind);
    } else if (span < spans.size() && spans[span].start < line_start + chars) {
      run_end = spans[span].start - line_start;
    }
    const std::size_t column = vem::editor::display::col_of(line, at, tab);
    if (column > end_col) break;
    std::string shown;
    std::size_t col = column;
    for (std::size_t c = at; c < run_end; ++c) {
      const std::string_view piece(line.data() + offsets[c], offsets[c + 1] - offsets[c]);
      if (piece == "\t") {
        const std::size_t next = vem::editor::display::col_of(line, c + 1, tab);
        shown.append(next - col, ' ');
        col = next;
      } else {
        shown.append(piece);
        col = vem::editor::display::col_of(line, c + 1, tab);
      }
    }
    draw->AddText(font, size, ImVec2(x + static_cast<float>(column) * char_width, y),
                  theme.colour(kind), shown.c_str(), shown.c_str() + shown.size());
    at = run_end;
  }
}

}  // namespace

CompareLayout compare_layout(const ImRect& rect, float font_size, float char_width) {
  CompareLayout l;
  l.char_width = char_width;
  l.row_height = std::max(std::round(font_size * 1.4f), 1.0f);
  l.header = ImRect(rect.Min, ImVec2(rect.Max.x, rect.Min.y + kCompareHeader));
  l.content_top = l.header.Max.y + kCompareLabels;
  l.mid = rect.Min.x + std::floor(rect.GetWidth() / 2);
  const float h = rect.Max.y - l.content_top;
  l.page = std::max(h - kCompareBar, l.row_height);
  l.left = ImRect(ImVec2(rect.Min.x, l.content_top), ImVec2(l.mid, l.content_top + l.page));
  l.right = ImRect(ImVec2(l.mid + 1, l.content_top), rect.Max);
  return l;
}

double compare_max_scroll(const cmp::Compare& compare, std::size_t new_lines,
                          const CompareLayout& layout) {
  const double total = static_cast<double>(compare.total_rows(new_lines));
  const double rh = layout.row_height;
  const double content =
      std::max(total * rh + cmp::kRowTop, std::max(total - 1, 0.0) * rh + layout.page);
  return std::max(content - layout.page, 0.0);
}

ImGuiID compare_left_id(std::uint64_t group) {
  return ImGui::GetCurrentWindow()->GetID(fmt::format("diff-left-{}", group).c_str());
}

ImGuiID compare_revert_id(std::uint64_t group, std::size_t row) {
  return ImGui::GetCurrentWindow()->GetID(fmt::format("diff-revert-{}-{}", group, row).c_str());
}

ImGuiID compare_editor_id(std::uint64_t group) {
  return ImGui::GetCurrentWindow()->GetID(fmt::format("code-editor-{}", group).c_str());
}

void CompareViews::draw(const ImRect& rect, OpenDocument& document, CodeEditorView& editor,
                        const CompareViewInput& input, const ThemeColours& theme,
                        CompareViewOutput& out) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const cmp::Compare* compare = document.compare.get();
  if (compare == nullptr) {
    editor_text_centred(draw, shell::kBodyText, rect, theme.colour(kMutedText), "Loading\u2026");
    return;
  }
  ImGuiContext& g = *GImGui;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImGuiIO& io = ImGui::GetIO();
  ImFont* font = shell::family_font(shell::kEditorFamily);
  const float font_size = input.font_size;
  const float char_width =
      font->CalcTextSizeA(font_size, FLT_MAX, 0.0f, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM").x / 32.0f;
  const CompareLayout l = compare_layout(rect, font_size, char_width);
  const double rh = l.row_height;

  const auto [entry, first_frame] = states_.try_emplace(input.view);
  DiffState& st = entry->second;
  if (first_frame) st.seen_refreshes = compare->refreshes;
  const bool refreshed = st.seen_refreshes != compare->refreshes;
  if (refreshed) {
    st.seen_refreshes = compare->refreshes;
    st.current.reset();
  }
  const ImGuiID editor_id = compare_editor_id(input.group);
  const ImGuiID left_id = compare_left_id(input.group);
  bool close = false;

  // Header: title, count, and the buttons from the right.
  draw->AddRectFilled(l.header.Min, l.header.Max, theme.colour(kActiveButton));
  draw->AddLine(ImVec2(l.header.Min.x, l.header.Max.y - 0.5f),
                ImVec2(l.header.Max.x, l.header.Max.y - 0.5f), theme.colour(kToolbarLine));
  const float header_y = l.header.GetCenter().y;
  const std::string title = fmt::format("{} ({})", document.name, compare->title());
  ImFont* medium = shell::family_font(shell::kUiMedium);
  const float title_width = medium->CalcTextSizeA(shell::kBodyText, FLT_MAX, 0, title.c_str()).x;
  const float title_height = medium->CalcTextSizeA(shell::kBodyText, FLT_MAX, 0, "M").y;
  draw->AddText(medium, shell::kBodyText,
                ImVec2(l.header.Min.x + 10, std::round(header_y - title_height / 2)),
                theme.colour(kStrongText), title.c_str());
  shell::text_at(draw, l.header.Min.x + 10 + title_width + 8, header_y, shell::kSmallText,
                 theme.colour(kMutedText), change_count_text(compare->change_count));
  bool go_next = false;
  bool go_previous = false;
  {
    struct HeaderButton {
      const char* label;
      const char* tooltip;
      bool* pressed;
    };
    bool close_pressed = false;
    const HeaderButton buttons[] = {
        {"Close", "Back to the editor (Escape)", &close_pressed},
        {"\u2193", "Next change (F7)", &go_next},
        {"\u2191", "Previous change (Shift+F7)", &go_previous},
    };
    float right = l.header.Max.x - 10;
    ImGui::PushID("compare-header");
    ImGui::PushID(static_cast<int>(input.group));
    // Pointer buttons: the keyboard focus stays with the editor.
    ImGui::PushItemFlag(kComparePointerOnly, true);
    for (const HeaderButton& button : buttons) {
      const float width = std::max(shell::text_width(button.label, shell::kBodyText) + 12, 24.0f);
      right -= width;
      ImGui::SetCursorScreenPos(ImVec2(right, header_y - 11));
      if (text_button(theme, button.label, button.tooltip)) *button.pressed = true;
      right -= 2;
    }
    ImGui::PopItemFlag();
    ImGui::PopID();
    ImGui::PopID();
    close = close_pressed;
  }

  // Label bar and the lines around it.
  const float labels_y = l.header.Max.y + kCompareLabels / 2;
  shell::text_at(draw, rect.Min.x + 10, labels_y, shell::kSmallText, theme.colour(kMutedText),
                 shell::elide_end(left_label(*compare), shell::kSmallText,
                                  std::max(0.0f, std::floor(rect.GetWidth() / 2) - 20)));
  shell::text_at(
      draw, l.mid + 11, labels_y, shell::kSmallText, theme.colour(kMutedText),
      compare->kind == cmp::CompareKind::Disk ? "Your version (unsaved)" : "Working tree");
  draw->AddLine(ImVec2(rect.Min.x, l.content_top - 0.5f), ImVec2(rect.Max.x, l.content_top - 0.5f),
                theme.colour(kToolbarLine));
  draw->AddLine(ImVec2(l.mid + 0.5f, l.header.Max.y), ImVec2(l.mid + 0.5f, rect.Max.y),
                theme.colour(colour::kBorder));

  if (first_frame) editor.request_focus();

  // Keys of the view, before the editor reads its own.
  const bool keys_here = g.NavWindow == window && (g.NavId == editor_id || g.NavId == left_id);
  if (keys_here) {
    if (compare_key_pressed(ImGuiKey_Escape)) {
      close = true;
      compare_take_key(ImGuiKey_Escape);
    }
    if (compare_key_pressed(ImGuiKey_F7)) {
      (io.KeyShift ? go_previous : go_next) = true;
      compare_take_key(ImGuiKey_F7);
    }
  }

  const std::size_t new_lines = document.doc.len_lines();
  const double max_scroll = compare_max_scroll(*compare, new_lines, l);
  ViewState& right_state = editor.state();
  bool left_drives = false;

  if (first_frame && !compare->rows.empty() && compare->rows[0].kind == cmp::RowKind::Equal) {
    if (const std::optional<std::size_t> r = compare->next_change(0, true)) {
      st.current = *r;
      st.scroll = static_cast<double>(*r >= 3 ? *r - 3 : 0) * rh;
      right_state.reveal = false;
      left_drives = true;
    }
  }
  if (refreshed) {
    const double implied = compare->side_offset(cmp::Side::New, st.scroll, rh);
    if (std::abs(implied - right_state.scroll.y) > 0.5) {
      st.scroll = compare->row_space_of_new(right_state.scroll.y, rh);
    }
  }

  // The wheel over either side scrolls both, through this view only.
  const ImRect content(ImVec2(rect.Min.x, l.content_top), rect.Max);
  if (g.HoveredWindow == window && content.Contains(io.MousePos)) {
    const float wx = io.MouseWheelH;
    const float wy = io.MouseWheel;
    io.MouseWheel = 0;
    io.MouseWheelH = 0;
    if (wx != 0 || wy != 0) {
      double dx = wx * kCompareWheelRows * rh;
      double dy = wy * kCompareWheelRows * rh;
      if (wx == 0 && io.KeyShift) {
        dx = dy;
        dy = 0;
      }
      st.scroll -= dy;
      right_state.scroll.x = std::max(right_state.scroll.x - dx, 0.0);
      left_drives = true;
    }
  }

  // Change navigation.
  for (const bool forward : {true, false}) {
    if (!(forward ? go_next : go_previous)) continue;
    const auto top =
        static_cast<std::size_t>(std::max(std::floor((st.scroll - cmp::kRowTop) / rh), 0.0));
    const auto visible = static_cast<std::size_t>(std::floor(l.page / rh));
    const std::size_t from =
        st.current && *st.current >= top && *st.current <= top + visible ? *st.current : top;
    const std::optional<std::size_t> r = compare->next_change(from, forward);
    if (!r) continue;
    st.current = *r;
    st.scroll = static_cast<double>(*r >= 3 ? *r - 3 : 0) * rh;
    const std::size_t table_row = std::min(*r, compare->new_positions.size() - 1);
    const std::size_t line = std::min(compare->new_positions[table_row], new_lines - 1);
    out.actions.push_back(compare_act::PlaceCaret{line});
    st.scroll = std::clamp(st.scroll, 0.0, max_scroll);
    left_drives = true;
  }

  // The right side: the document in the code editor.
  st.scroll = std::clamp(st.scroll, 0.0, max_scroll);
  if (left_drives) right_state.scroll.y = compare->side_offset(cmp::Side::New, st.scroll, rh);
  const double given_y = right_state.scroll.y;
  {
    CodeEditorInput right_input = input.editor;
    right_input.view = input.view;
    right_input.group = input.group;
    right_input.options.compare_marks = &compare->new_marks;
    right_input.options.font_size = font_size;
    right_input.options.minimap = false;
    right_input.options.word_wrap = false;
    draw->PushClipRect(l.right.Min, l.right.Max, true);
    editor.draw(l.right, document, right_input, theme, out.editor);
    draw->PopClipRect();
  }
  const double expected = std::clamp(given_y, 0.0, std::max(right_state.max_scroll_y, 0.0));
  if (std::abs(right_state.scroll.y - expected) > 0.5) {
    st.scroll = std::clamp(compare->row_space_of_new(right_state.scroll.y, rh), 0.0, max_scroll);
  }

  // The left side's offset and columns.
  const double left_offset = compare->side_offset(cmp::Side::Old, st.scroll, rh);
  const double x_scroll = right_state.scroll.x;
  const vem::editor::text::Rope& old_text = compare->old_text;
  const std::size_t line_count = old_text.len_lines();
  const std::size_t tab = document.doc.tab_size;
  const float gutter_width =
      std::ceil(char_width *
                (static_cast<float>(std::max<std::size_t>(decimal_digits(line_count), 2)) + 4.8f));
  const float gutter_right = rect.Min.x + gutter_width;
  const double text_x = gutter_right - x_scroll;
  const auto char_at = [&](ImVec2 pos) {
    const double y = (pos.y - l.content_top - cmp::kRowTop + left_offset) / rh;
    const std::size_t line =
        std::min(static_cast<std::size_t>(std::max(std::floor(y), 0.0)), line_count - 1);
    const std::string text =
        old_text.substr(old_text.line_to_char(line), old_text.line_to_char(line + 1));
    const std::string_view shown = std::string_view(text).substr(
        0, !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size());
    const auto column =
        static_cast<std::size_t>(std::max(std::round((pos.x - text_x) / char_width), 0.0));
    return old_text.line_to_char(line) +
           vem::editor::display::char_at_col(shown, column, tab, false);
  };

  // The left side's widget: selection, focus and its keys. The revert
  // buttons drawn over it later take the pointer first.
  ImGui::SetNextItemAllowOverlap();
  if (ImGui::ItemAdd(l.left, left_id, nullptr, ImGuiItemFlags_NoNav)) {
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(l.left, left_id, &hovered, &held,
                                               static_cast<int>(ImGuiButtonFlags_PressedOnClick) |
                                                   static_cast<int>(ImGuiButtonFlags_AllowOverlap));
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
    if (hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
      const auto [start, end] = vem::editor::text::word_at(old_text, char_at(io.MousePos));
      st.selection = std::pair(start, end);
    } else if (pressed) {
      ImGui::SetFocusID(left_id, window);
      ImGui::FocusWindow(window);
      const std::size_t at = char_at(io.MousePos);
      if (io.KeyShift && st.selection) {
        st.selection->second = at;
      } else {
        st.selection = std::pair(at, at);
      }
    } else if (held && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && st.selection) {
      st.selection->second = char_at(io.MousePos);
    }
  }
  const bool left_focused = g.NavWindow == window && g.NavId == left_id;
  if (left_focused) {
    widgets::keep_keys(left_id, widgets::KeepKeys{false, false, false, true});
    if (io.KeyCtrl && compare_key_pressed(ImGuiKey_A)) {
      st.selection = std::pair(std::size_t{0}, old_text.len_chars());
    }
    if (io.KeyCtrl && compare_key_pressed(ImGuiKey_C) && st.selection &&
        st.selection->first != st.selection->second) {
      const auto [from, to] = std::minmax(st.selection->first, st.selection->second);
      ImGui::SetClipboardText(old_text.substr(from, to).c_str());
    }
  }

  // The left side's lines.
  {
    const auto first = std::min(
        line_count,
        static_cast<std::size_t>(std::max(std::floor((left_offset - cmp::kRowTop) / rh), 0.0)));
    const auto end =
        std::min(line_count, static_cast<std::size_t>(std::ceil((l.page + left_offset) / rh)) + 1);
    std::vector<vem::editor::syntax::Span> spans;
    if (compare->old_syntax) {
      spans = compare->old_syntax->highlights(vem::editor::syntax::RopeSource(old_text), first,
                                              std::max(end, first));
    }
    const auto end_col =
        static_cast<std::size_t>(std::ceil((l.mid - gutter_right + x_scroll) / char_width)) + 1;
    const float text_height = font->CalcTextSizeA(font_size, FLT_MAX, 0.0f, "M").y;
    const float number_size = font_size * 0.9f;
    const float number_height = font->CalcTextSizeA(number_size, FLT_MAX, 0.0f, "0").y;
    std::optional<std::pair<std::size_t, std::size_t>> selected;
    if (st.selection) selected = std::minmax(st.selection->first, st.selection->second);
    const auto row_y = [&](std::size_t line) {
      return static_cast<float>(
          std::round(static_cast<double>(line) * rh + l.content_top + cmp::kRowTop - left_offset));
    };
    draw->PushClipRect(l.left.Min, l.left.Max, true);
    for (std::size_t line = first; line < end; ++line) {
      const float y = row_y(line);
      if (compare->old_marks.is_changed(line)) {
        draw->AddRectFilled(ImVec2(rect.Min.x, y), ImVec2(l.mid, y + l.row_height),
                            theme.colour(kCompareOldLine));
      }
      if (compare->old_marks.is_gap(line)) {
        draw->AddLine(ImVec2(rect.Min.x, y + 0.5f), ImVec2(l.mid, y + 0.5f),
                      theme.colour(kCompareOldGap));
      }
      const std::string number = std::to_string(line + 1);
      const float number_width = font->CalcTextSizeA(number_size, FLT_MAX, 0, number.c_str()).x;
      draw->AddText(font, number_size,
                    ImVec2(gutter_right - 2 * char_width - number_width,
                           std::round(y + l.row_height / 2 - number_height / 2)),
                    theme.colour(kCompareLineNumber), number.c_str());

      const std::size_t line_start = old_text.line_to_char(line);
      std::string text = old_text.substr(line_start, old_text.line_to_char(line + 1));
      const bool had_break = !text.empty() && text.back() == '\n';
      if (had_break) text.pop_back();
      const auto x_of = [&](std::size_t chars) {
        return static_cast<float>(
            text_x +
            static_cast<double>(vem::editor::display::col_of(text, chars, tab)) * char_width);
      };
      draw->PushClipRect(ImVec2(gutter_right, l.left.Min.y), l.left.Max, true);
      for (const cmp::Range& word : compare->old_marks.words_of(line)) {
        draw->AddRectFilled(ImVec2(x_of(word.start), y), ImVec2(x_of(word.end), y + l.row_height),
                            theme.colour(kCompareOldWord));
      }
      if (selected && selected->first != selected->second) {
        const std::size_t line_chars = vem::editor::text::Rope(text).len_chars();
        const std::size_t line_end = line_start + line_chars;
        if (selected->first <= line_end && selected->second > line_start) {
          const std::size_t from = std::max(selected->first, line_start) - line_start;
          const std::size_t to = std::min(selected->second, line_end) - line_start;
          float right = x_of(to);
          if (selected->second > line_end) right += char_width;
          draw->AddRectFilled(
              ImVec2(x_of(from), y), ImVec2(right, y + l.row_height),
              theme.colour(left_focused ? kCompareSelection : kCompareSelectionUnfocused));
        }
      }
      const auto span = std::partition_point(
          spans.begin(), spans.end(),
          [&](const vem::editor::syntax::Span& s) { return s.end <= line_start; });
      paint_old_line(draw, font, font_size, static_cast<float>(text_x),
                     std::round(y + (l.row_height - text_height) / 2), text, line_start, spans,
                     static_cast<std::size_t>(span - spans.begin()), tab, end_col, char_width,
                     theme);
      draw->PopClipRect();
    }
    if (line_count > 0 && compare->old_marks.is_gap(line_count) && end == line_count) {
      const float y = row_y(line_count);
      draw->AddLine(ImVec2(rect.Min.x, y + 0.5f), ImVec2(l.mid, y + 0.5f),
                    theme.colour(kCompareOldGap));
    }
    draw->PopClipRect();
  }

  // Revert buttons, only while the rows belong to the document's text.
  if (compare->version == document.doc.edit_count) {
    const auto top =
        static_cast<std::size_t>(std::max(std::floor((st.scroll - cmp::kRowTop) / rh), 0.0));
    const std::size_t last =
        std::min(top + static_cast<std::size_t>(std::floor(l.page / rh)) + 2, compare->rows.size());
    std::optional<cmp::Block> clicked;
    for (std::size_t r = top; r < last; ++r) {
      if (!block_starts(*compare, r)) continue;
      const std::optional<cmp::Block> block = compare->block_at(r);
      if (!block) continue;
      double y = std::round(static_cast<double>(compare->old_positions[r]) * rh + l.content_top +
                            cmp::kRowTop - left_offset);
      if (compare->old_positions[r] >= compare->old_positions[block->end_row]) y -= rh / 2;
      const ImRect button(ImVec2(l.mid - 21, static_cast<float>(y) + 1),
                          ImVec2(l.mid - 3, static_cast<float>(y + rh) - 1));
      if (!l.left.Contains(button)) continue;
      const ImGuiID id = compare_revert_id(input.group, r);
      if (!ImGui::ItemAdd(button, id, nullptr, kComparePointerOnly)) continue;
      bool hovered = false;
      bool held = false;
      if (ImGui::ButtonBehavior(button, id, &hovered, &held)) clicked = block;
      if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("Revert this change");
      }
      draw->AddRectFilled(button.Min, button.Max, theme.colour(hovered ? kToolbar : kActiveButton),
                          3.0f);
      shell::text_at(draw, button.GetCenter().x - shell::text_width("\u2192", shell::kBodyText) / 2,
                     button.GetCenter().y, shell::kBodyText,
                     theme.colour(hovered ? kStrongText : kMutedText), "\u2192");
    }
    if (clicked) out.actions.push_back(compare_act::Revert{*clicked, compare->version});
  }

  if (close) {
    out.actions.push_back(compare_act::Close{});
    states_.erase(input.view);
    editor.request_focus();
  }
}

bool apply_compare_actions(OpenDocument& document, const std::vector<CompareAction>& actions) {
  bool changed = false;
  for (const CompareAction& action : actions) {
    if (std::holds_alternative<compare_act::Close>(action)) {
      document.compare.reset();
    } else if (const auto* caret = std::get_if<compare_act::PlaceCaret>(&action)) {
      const std::size_t pos = document.doc.pos_at(caret->line, 0);
      document.doc.set_selection(
          vem::editor::selection::Selection({vem::editor::selection::Range::cursor(pos)}, 0));
    } else if (const auto* revert = std::get_if<compare_act::Revert>(&action)) {
      // A block of older rows could put back the wrong lines.
      if (!document.compare || document.compare->version != revert->version ||
          document.doc.edit_count != revert->version) {
        continue;
      }
      cmp::BlockRevert edit = document.compare->revert(revert->block, document.doc.text);
      document.doc.replace_ranges(
          {vem::editor::document::Repl{std::move(edit.text), edit.start, edit.end}});
      document.after_edit();
      changed = true;
    }
  }
  return changed;
}

std::optional<std::chrono::steady_clock::duration> CompareRefresh::follow(OpenDocument& document,
                                                                          Instant now) {
  cmp::Compare* compare = document.compare.get();
  if (compare == nullptr) {
    waits_.erase(document.id);
    return std::nullopt;
  }
  const std::uint64_t version = document.doc.edit_count;
  if (version == compare->version) return std::nullopt;
  Wait& wait = waits_[document.id];
  if (version != wait.seen_version) {
    wait.seen_version = version;
    wait.changed_at = now;
  }
  const bool big = compare->old_text.len_bytes() + document.doc.text.len_bytes() > kCompareBigText;
  if (big && wait.changed_at && now - *wait.changed_at < kCompareDebounce) {
    return kCompareDebounce - (now - *wait.changed_at);
  }
  compare->refresh(document.doc.text, version, kCompareBudget);
  wait.changed_at.reset();
  return std::nullopt;
}

}  // namespace vem::ui::editor
