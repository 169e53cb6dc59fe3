// The find and replace bar at the top of the active group's document.

#include <algorithm>

#include "ui/editor/bar_widgets.h"
#include "ui/editor/editor_field.h"
#include "ui/editor/editor_pass.h"
#include "ui/shell/icons.h"
#include "ui/shell/shell_widgets.h"

namespace vem::ui::editor {

namespace ws = workbench::shell;
using ws::edit::FindOption;
using ws::edit::FindStep;

namespace {

constexpr float kFindRow = 34.0f;
constexpr float kFindFieldHeight = 22.0f;

}  // namespace

float EditorView::find_bar(Pass& pass, const ImRect& rect) {
  const workbench::find::Find& find = pass.workbench.find();
  const float height = find.replace_open ? kFindRow * 2 : kFindRow;
  const ImRect bar(rect.Min, ImVec2(rect.Max.x, rect.Min.y + height));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(bar.Min, bar.Max, pass.colour(colour::kPanel));
  draw->AddLine(ImVec2(bar.Min.x, bar.Max.y - 0.5f), ImVec2(bar.Max.x, bar.Max.y - 0.5f),
                pass.colour(colour::kSeparator));
  const workbench::documents::OpenDocument* document = pass.workbench.documents().active_document();
  const float field_width = std::clamp(bar.GetWidth() * 0.4f, 160.0f, 360.0f);
  ImFont* mono = pass.frame.mono != nullptr ? pass.frame.mono : ImGui::GetFont();

  bool close = false;
  std::optional<bool> forward;
  bool replace_one = false;
  bool replace_all = false;
  bool texts_changed = false;
  const bool escape = ImGui::IsKeyPressed(ImGuiKey_Escape, false);
  const bool enter = ImGui::IsKeyPressed(ImGuiKey_Enter, false) ||
                     ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false);

  ImGui::PushID("editor-find-bar");
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, (kFindFieldHeight - 14) / 2));
  const float row_mid = bar.Min.y + 17;
  float x = bar.Min.x + 8;

  // The query field, focused (and selected, from the second opening on)
  // when the bar was just opened.
  if (find.focus_query) {
    select_query_ = query_seen_;
    pass.push(ws::edit::Find{FindStep::FocusTaken});
  }
  const ImGuiID query_id = editor_field_id("find-query");
  if (ImGui::GetActiveID() != query_id) query_ = find.query;
  if (find.focus_query || refocus_query_) {
    ImGui::ActivateItemByID(query_id);
    refocus_query_ = false;
  }
  ImGui::SetCursorScreenPos(ImVec2(x, row_mid - kFindFieldHeight / 2));
  const FieldResult query =
      editor_field("find-query", "Find", query_, field_width, mono, select_query_);
  query_seen_ = true;
  texts_changed = texts_changed || query.changed;
  if (query.active || query.deactivated) {
    if (enter) {
      forward = !ImGui::GetIO().KeyShift;
      refocus_query_ = true;
    }
    if (escape) close = true;
  }
  x += field_width + 4;

  const auto option = [&](bool value, const char* label, const char* tooltip, FindOption which) {
    ImGui::SetCursorScreenPos(ImVec2(x, row_mid - 11));
    bool shown = value;
    if (toggle(pass.frame.theme, mono, shown, label, tooltip)) {
      pass.push(ws::edit::FindSet{which, shown});
      refocus_query_ = true;
    }
    x = ImGui::GetItemRectMax().x + 4;
  };
  option(find.match_case, "Aa", "Match case", FindOption::MatchCase);
  option(find.whole_word, "W", "Words", FindOption::WholeWord);
  option(find.regex, ".*", "Regex", FindOption::Regex);
  if (document != nullptr) {
    ImGui::SetCursorScreenPos(ImVec2(x, row_mid - 11));
    bool in_selection = document->find_scope.has_value();
    if (toggle(pass.frame.theme, mono, in_selection, "Sel",
               "Find in Selection: select the text to search in first")) {
      pass.push(ws::edit::Find{FindStep::ToggleInSelection});
      refocus_query_ = true;
    }
    x = ImGui::GetItemRectMax().x + 4;
  }
  x += 6;

  const std::string status = document != nullptr ? find.status(*document) : std::string();
  const bool failed = find.error.has_value() || status == "No results";

  // The right-hand group, laid out from the right.
  float right = bar.Max.x - 8;
  right -= 22;
  {
    ImGui::SetCursorScreenPos(ImVec2(right, row_mid - 11));
    const bool clicked = ImGui::InvisibleButton("find-close", ImVec2(22, 22));
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
      draw->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                          pass.colour(colour::kHover), 3.0f);
      ImGui::SetTooltip("Close (Escape)");
    }
    shell::paint(draw, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), shell::Icon::Close,
                 pass.colour(hovered ? colour::kText : colour::kMutedText), 12);
    if (clicked) close = true;
  }
  const auto right_text_button = [&](const char* label, const std::string& tooltip) {
    const float width = std::max(shell::text_width(label, shell::kBodyText) + 12, 24.0f);
    right -= 2 + width;
    ImGui::SetCursorScreenPos(ImVec2(right, row_mid - 11));
    return text_button(pass.frame.theme, label, tooltip.c_str());
  };
  if (right_text_button(
          "\u2193",
          pass.frame.with_chord("Next Occurrence", workbench::CommandId::EditorFindNext).c_str()))
    forward = true;
  if (right_text_button(
          "\u2191",
          pass.frame.with_chord("Previous Occurrence", workbench::CommandId::EditorFindPrevious)
              .c_str()))
    forward = false;
  bool replace_row = find.replace_open;
  if (right_text_button(
          replace_row ? "Hide Replace" : "Replace\u2026",
          pass.frame.with_chord("Toggle replace", workbench::CommandId::EditorReplace).c_str())) {
    replace_row = !replace_row;
    pass.push(ws::edit::FindSet{FindOption::ReplaceRow, replace_row});
  }

  if (!status.empty() && right > x) {
    draw->PushClipRect(ImVec2(x, bar.Min.y), ImVec2(right - 4, bar.Max.y), true);
    shell::text_at(draw, x, row_mid, shell::kSmallText,
                   pass.colour(failed ? colour::kError : colour::kMutedText), status);
    draw->PopClipRect();
  }

  if (replace_row) {
    const float second_mid = bar.Min.y + 51;
    float rx = bar.Min.x + 8;
    const ImGuiID replacement_id = editor_field_id("find-replacement");
    if (ImGui::GetActiveID() != replacement_id) replacement_ = find.replacement;
    if (refocus_replacement_) {
      ImGui::ActivateItemByID(replacement_id);
      refocus_replacement_ = false;
    }
    ImGui::SetCursorScreenPos(ImVec2(rx, second_mid - kFindFieldHeight / 2));
    bool no_select = false;
    const FieldResult field =
        editor_field("find-replacement", "Replace", replacement_, field_width, mono, no_select);
    texts_changed = texts_changed || field.changed;
    if (field.active || field.deactivated) {
      if (enter) {
        replace_one = true;
        refocus_replacement_ = true;
      }
      if (escape) close = true;
    }
    rx += field_width + 6;
    ImGui::SetCursorScreenPos(ImVec2(rx, second_mid - 11));
    bool preserve = find.preserve_case;
    if (toggle(pass.frame.theme, mono, preserve, "AB", "Preserve Case")) {
      pass.push(ws::edit::FindSet{FindOption::PreserveCase, preserve});
      refocus_replacement_ = true;
    }
    rx = ImGui::GetItemRectMax().x + 6;
    ImGui::SetCursorScreenPos(ImVec2(rx, second_mid - 27.0f / 2));
    if (shell::button_enabled("Replace", shell::ButtonStyle::Plain, true)) replace_one = true;
    rx = ImGui::GetItemRectMax().x + 6;
    ImGui::SetCursorScreenPos(ImVec2(rx, second_mid - 27.0f / 2));
    if (shell::button_enabled("Replace All", shell::ButtonStyle::Plain, true)) replace_all = true;
  }
  ImGui::PopStyleVar();
  ImGui::PopID();

  // An Escape also makes the toolkit put back the text the field had when it
  // took the focus; the bar keeps what was typed.
  if (texts_changed && !escape) pass.push(ws::edit::FindTexts{query_, replacement_});
  if (document != nullptr) {
    if (replace_one) {
      pass.push(ws::edit::Find{FindStep::ReplaceOne});
    } else if (replace_all) {
      pass.push(ws::edit::Find{FindStep::ReplaceAll});
    }
    if (forward) pass.push(ws::edit::Find{*forward ? FindStep::Next : FindStep::Previous});
  }
  if (close) {
    pass.push(ws::edit::Find{FindStep::Close});
    refocus_query_ = false;
    refocus_replacement_ = false;
    ImGui::ClearActiveID();
    give_editor_focus(current_group_);
  }
  return height;
}

}  // namespace vem::ui::editor
