// The editor area: the welcome page without a project, the empty-project card
// while nothing is open in the project, else the editor groups with their
// tabs and views.

#include <algorithm>
#include <filesystem>

#include "ui/shell/current_theme_colours.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/shell_colors.h"
#include "ui/shell/shell_widgets.h"
#include "ui/shell/workbench_ui.h"
#include "workbench/shell/shell_texts.h"

namespace vem::ui::shell {
namespace {

bool is_dir(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::path(path), error);
}

struct CardCommand {
  CommandId command;
  const char* title;
};

constexpr CardCommand kCardCommands[] = {
    {CommandId::WorkbenchOpenProject, "Open\u2026"},
    {CommandId::WorkbenchToggleProject, "Project Tool Window"},
    {CommandId::WorkbenchToggleTerminal, "Terminal Tool Window"},
    {CommandId::TerminalNew, "New Terminal"},
    {CommandId::ClaudeNew, "New Claude Session"},
    {CommandId::WorkbenchToggleGit, "Git Tool Window"},
    {CommandId::WorkbenchSettings, "Settings"},
};

}  // namespace

void WorkbenchUi::editor_area(const ImRect& rect) {
  // Drawn into the window itself, clipped: a child window over the region
  // would take the pointer from the splitters along its edges.
  ImGui::PushClipRect(rect.Min, rect.Max, true);
  if (!workbench_->workspace()) {
    welcome_page(rect);
  } else if (workbench_->documents().groups().tabs().empty()) {
    project_card(rect);
  } else {
    static const CurrentThemeColours kTheme;
    const editor::EditorFrame frame{
        kTheme, open_layers().any(), family_font(kMonospace),
        [this](CommandId command) { return ws::chord_text(keymap(), command); }};
    editor_view_.set_body(code_editors_.body(*workbench_, kTheme));
    editor_view_.ui(rect, *workbench_, frame, actions_);
  }
  ImGui::PopClipRect();
}

void WorkbenchUi::welcome_page(const ImRect& rect) {
  const Roles c = roles();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float width = std::clamp(rect.GetWidth() - 32, 0.0f, 560.0f);
  const float x0 = (rect.Min.x + rect.Max.x) / 2 - width / 2;
  const float y0 = rect.Min.y + std::clamp(rect.GetHeight() * 0.12f, 16.0f, 96.0f);

  text_at(draw, x0, y0 + 14, 18.0f, c.text_strong, "Welcome to vemi");
  ImGui::SetCursorScreenPos(ImVec2(x0, y0 + 40));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 0));
  if (button_enabled("New Project\u2026", ButtonStyle::Primary, true)) {
    push(ws::act::Command{CommandId::WorkbenchNewProject});
  }
  ImGui::SameLine();
  if (button_enabled("Open\u2026", ButtonStyle::Plain, true)) {
    push(ws::act::Command{CommandId::WorkbenchOpenProject});
  }
  ImGui::SameLine();
  if (button_enabled("Clone\u2026", ButtonStyle::Plain, true)) {
    push(ws::act::Command{CommandId::WorkbenchCloneRepository});
  }
  ImGui::PopStyleVar();

  const std::vector<core::config::RecentProject> recent = workbench_->shared().recent_projects();
  if (recent.empty()) {
    text_at(draw, x0, y0 + 93, kBodyText, c.text_weak, "Projects you open appear here.");
    return;
  }
  ImGui::SetCursorScreenPos(ImVec2(x0, y0 + 80));
  text_field("##welcome-search", "Search projects", welcome_search_, width);

  const std::vector<ws::WelcomeRow> rows = ws::welcome_rows(recent, welcome_search_, is_dir);
  const float list_top = y0 + 118;
  const float list_bottom = std::max(rect.Max.y - 16, list_top);
  ImGui::SetCursorScreenPos(ImVec2(x0, list_top));
  ImGui::BeginChild("##welcome-list", ImVec2(width, list_bottom - list_top), ImGuiChildFlags_None,
                    ImGuiWindowFlags_NoBackground);
  ImDrawList* list = ImGui::GetWindowDrawList();
  int index = 0;
  for (const ws::WelcomeRow& row : rows) {
    ImGui::PushID(index++);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("row", ImVec2(std::max(width, 1.0f), 42));
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
      list->AddRectFilled(pos, ImVec2(pos.x + width, pos.y + 42), c.hover_bg, 4.0f);
      ImGui::SetItemTooltip("%s", row.path.c_str());
    }
    const ImU32 title_color = row.exists ? c.text_strong : c.text_faint;
    const ImU32 path_color = row.exists ? c.text_weak : c.text_faint;
    const std::string title = row.exists ? row.name : row.name + " (missing)";
    text_at(list, pos.x + 10, pos.y + 13, kBodyText, title_color,
            elide_end(title, kBodyText, std::max(0.0f, width - 20)));
    text_at(list, pos.x + 10, pos.y + 30, kSmallText, path_color,
            elide_end(row.path, kSmallText, std::max(0.0f, width - 20)));
    if (clicked && row.exists) push(ws::act::OpenProject{row.path});
    if (ImGui::BeginPopupContextItem("row-menu")) {
      if (menu_item("Open", {}, row.exists)) push(ws::act::OpenProject{row.path});
      if (menu_item("Open in New Window", {}, row.exists)) {
        push(ws::act::OpenInNewWindow{row.path});
      }
      separator_row();
      if (menu_item("Remove from List", {}, true)) push(ws::act::RemoveRecent{row.path});
      ImGui::EndPopup();
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
}

void WorkbenchUi::project_card(const ImRect& rect) {
  const Roles c = roles();
  const auto& record = workbench_->open_project_record();
  std::vector<core::config::RecentProject> recent;
  if (!record) recent = workbench_->shared().recent_projects();
  const std::size_t listed = std::min<std::size_t>(recent.size(), 7);
  const float card_width = std::clamp(rect.GetWidth() - 24, 0.0f, 360.0f);
  const float card_height = record ? 210.0f : listed > 0 ? 22.0f * listed + 264 : 228.0f;
  const float left = (rect.Min.x + rect.Max.x) / 2 - card_width / 2;
  const float top = std::max((rect.Min.y + rect.Max.y) / 2 - card_height / 2, rect.Min.y + 12);
  ImGui::SetCursorScreenPos(ImVec2(left, top));
  ImGui::BeginChild("##project-card", ImVec2(card_width, card_height), ImGuiChildFlags_None,
                    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 6));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const auto line = [&](float height) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(card_width, height));
    return pos;
  };

  const ImVec2 title_pos = line(20);
  text_at(draw, title_pos.x, title_pos.y + 10, 15.0f, c.text,
          record ? record->name : std::string("No project open"));
  ImGui::Dummy(ImVec2(0, 4));
  if (!record) {
    if (button_enabled("Open Folder\u2026", ButtonStyle::Primary, true)) {
      push(ws::act::Command{CommandId::WorkbenchOpenProject});
    }
    ImGui::Dummy(ImVec2(0, 6));
    if (listed > 0) {
      const ImVec2 label = line(16);
      text_at(draw, label.x, label.y + 8, kSmallText, c.text_faint, "Recent projects");
      for (std::size_t i = 0; i < listed; ++i) {
        const std::string name = recent[i].name.value_or(ws::folder_name(recent[i].path));
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::TextLink(elide_end(name, kBodyText, card_width).c_str())) {
          push(ws::act::OpenProject{recent[i].path});
        }
        ImGui::SetItemTooltip("%s", recent[i].path.c_str());
        ImGui::PopID();
      }
      ImGui::Dummy(ImVec2(0, 8));
    }
  }
  for (const CardCommand& row : kCardCommands) {
    const ImVec2 pos = line(16);
    text_at(draw, pos.x, pos.y + 8, kBodyText, c.text_weak, row.title);
    text_right(draw, pos.x + card_width, pos.y + 8, kSmallText, c.text_weak,
               ws::chord_text(keymap(), row.command));
  }
  if (record) {
    const ImVec2 pos = line(16);
    text_at(draw, pos.x, pos.y + 8, kBodyText, c.text_weak, "Open file");
    text_right(draw, pos.x + card_width, pos.y + 8, kSmallText, c.text_weak,
               "double-click in Project");
  }
  ImGui::PopStyleVar();
  ImGui::EndChild();
}

}  // namespace vem::ui::shell
