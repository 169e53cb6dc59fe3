// The tree of the explorer panel: focus and keyboard, the scroll area with
// its rows, clicks, the context menu and drag and drop. Everything the user
// asks of the model is recorded and applied after the pass.

#include <algorithm>
#include <cmath>

#include "ui/explorer/explorer_rows.h"
#include "ui/explorer/explorer_view.h"
#include "ui/shell/shell_widgets.h"
#include "ui/widgets/widgets.h"
#include "workbench/explorer/pointer.h"
#include "workbench/explorer/tree_path.h"

namespace vem::ui::explorer {
namespace {

namespace wx = workbench::explorer;
using widgets::colour;
using wx::kRowHeight;

struct NavPair {
  ImGuiKey key;
  NavKey nav;
  bool extends;  // Shift+key extends the selection
};

constexpr NavPair kNavKeys[] = {
    {ImGuiKey_UpArrow, NavKey::Up, true},      {ImGuiKey_DownArrow, NavKey::Down, true},
    {ImGuiKey_LeftArrow, NavKey::Left, false}, {ImGuiKey_RightArrow, NavKey::Right, false},
    {ImGuiKey_Home, NavKey::Home, true},       {ImGuiKey_End, NavKey::End, true},
    {ImGuiKey_PageUp, NavKey::PageUp, true},   {ImGuiKey_PageDown, NavKey::PageDown, true},
    {ImGuiKey_Enter, NavKey::Enter, false},
};

std::string_view trim_end(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' ||
                           text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool typed_character(ImWchar c) {
  return c >= 0x20 && !(c >= 0x7f && c <= 0x9f);
}

void take_tree_focus(ImGuiWindow* tree_window) {
  ImGui::FocusWindow(tree_window);
  ImGui::SetFocusID(tree_focus_id(), tree_window);
}

}  // namespace

ImGuiID tree_focus_id() {
  return ImHashStr("vem-explorer-tree");
}

void ExplorerView::tree_keys(const Workbench& workbench, Instant now) {
  const ImGuiIO& io = ImGui::GetIO();
  const std::size_t page = wx::page_size(viewport_height);
  // Escape stays with the tree always: the toolkit's navigation would
  // otherwise take it to drop the focus before a cut could be cleared.
  widgets::keep_keys(tree_focus_id(), {false, true, true, true});
  for (const NavPair& pair : kNavKeys) {
    if (!ImGui::IsKeyPressed(pair.key)) continue;
    const bool paged = pair.nav == NavKey::PageUp || pair.nav == NavKey::PageDown;
    if (pair.extends && io.KeyShift && !io.KeyCtrl) {
      requests.push_back(request::Key{pair.nav, paged ? page : 1, true});
    } else if (!io.KeyCtrl) {
      requests.push_back(request::Key{pair.nav, paged ? page : 1, false});
    }
  }

  const bool ctrl = io.KeyCtrl;
  std::u32string typed;
  if (!ctrl && !io.KeyAlt) {
    for (ImWchar c : io.InputQueueCharacters) {
      if (typed_character(c)) typed.push_back(static_cast<char32_t>(c));
    }
  }
  // No other widget sees the text typed into the tree.
  ImGui::GetIO().InputQueueCharacters.resize(0);

  if (ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
    if (drag) {
      drag.reset();
    } else if (workbench.file_clipboard() && workbench.file_clipboard()->cut) {
      requests.push_back(request::ClearCut{});
    }
  }
  if (ImGui::IsKeyPressed(ImGuiKey_Delete, false)) commands.push_back(CommandId::ExplorerDelete);
  if (ctrl && ImGui::IsKeyPressed(ImGuiKey_X, false)) commands.push_back(CommandId::ExplorerCut);
  if (ctrl && !io.KeyShift && ImGui::IsKeyPressed(ImGuiKey_C, false)) {
    commands.push_back(CommandId::ExplorerCopy);
  }
  if (ctrl && ImGui::IsKeyPressed(ImGuiKey_V, false)) {
    // Only the text the file clipboard put there pastes entries.
    const char* pasted = ImGui::GetClipboardText();
    const auto& clipboard = workbench.file_clipboard();
    if (pasted != nullptr && clipboard && trim_end(pasted) == trim_end(clipboard->text)) {
      commands.push_back(CommandId::ExplorerPaste);
    }
  }
  if (ctrl && ImGui::IsKeyPressed(ImGuiKey_A, false)) {
    commands.push_back(CommandId::ExplorerSelectAll);
  }
  if (ctrl && !io.KeyShift && ImGui::IsKeyPressed(ImGuiKey_Z, false)) {
    commands.push_back(CommandId::ExplorerUndo);
  }
  if (!typed.empty()) requests.push_back(request::TypeAhead{std::move(typed), now});
}

void ExplorerView::tree(const ImRect& rect, const Workbench& workbench,
                        const workbench::Keymap& keymap, Instant now) {
  tree_rect = rect;
  ImGuiContext& g = *GImGui;
  const bool focused = g.NavId == tree_focus_id();
  if (focused) tree_keys(workbench, now);

  const wx::Explorer* model = workbench.explorer();
  if (model == nullptr) return;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (!model->listings.contains("")) {
    shell::text_at(draw, rect.Min.x + 12, rect.Min.y + 16, shell::kBodyText, colour(34),
                   "Loading\u2026");
    return;
  }
  const std::vector<wx::Row>& rows = model->rows;
  if (model->filter) {
    const char* notice = nullptr;
    if (model->filter->matches.empty()) {
      notice = "No file matches the filter.";
    } else if (model->filter->truncated) {
      notice = "More files match; type more to narrow the filter.";
    }
    if (notice != nullptr) {
      shell::text_at(draw, rect.Min.x + 12, rect.Max.y - 12, shell::kSmallText, colour(35), notice);
    }
  }

  float scroll_step = 0;
  if (drag) drag_frame(workbench, now, scroll_step);

  std::optional<float> offset;
  if (const std::optional<std::size_t> row = std::exchange(scroll_to, std::nullopt)) {
    const float y = static_cast<float>(*row) * kRowHeight;
    const float h = std::max(kRowHeight, viewport_height);
    if (scroll_offset > y) {
      offset = y;
    } else if (y + kRowHeight > scroll_offset + h) {
      offset = y + kRowHeight - h;
    }
  } else if (scroll_step != 0) {
    offset = std::max(0.0f, scroll_offset + scroll_step);
  }

  TreeFrame frame;
  frame.row_count = rows.size();
  if (const auto& clipboard = workbench.file_clipboard(); clipboard && clipboard->cut) {
    frame.cut_paths = clipboard->paths;
  }
  frame.focused = focused;
  frame.dragging = drag.has_value();
  frame.file_icons = workbench.settings().explorer_file_icons;
  if (const workbench::git::GitState* git = workbench.git_state()) frame.git = &git->decorated;
  if (drag && drag->target &&
      !wx::drop_allowed(drag->paths, *drag->target, drag->copy).has_value()) {
    frame.drop_target = drag->target;
  }

  ImGui::SetCursorScreenPos(rect.Min);
  if (offset) ImGui::SetNextWindowScroll(ImVec2(0, *offset));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  bool background_click = false;
  if (ImGui::BeginChild("##explorer-tree-scroll", rect.GetSize(), ImGuiChildFlags_None,
                        ImGuiWindowFlags_None)) {
    // The focus widget lives in the scroll area's window, which a click on
    // the rows or the empty area focuses anyway.
    ImGuiWindow* tree_window = ImGui::GetCurrentWindow();
    ImGui::ItemAdd(tree_window->InnerRect, tree_focus_id(), nullptr, ImGuiItemFlags_NoNav);
    if (std::exchange(take_focus_, false)) take_tree_focus(tree_window);
    paint_rows(frame, *model);
    const bool any_button = ImGui::IsMouseClicked(ImGuiMouseButton_Left) ||
                            ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    if (any_button && ImGui::IsWindowHovered() && !frame.clicked_in_tree) {
      background_click = true;
      if (ImGui::IsMouseClicked(ImGuiMouseButton_Right)) frame.menu_request = {{"", true}};
    }
    if (background_click || frame.clicked_in_tree) take_tree_focus(tree_window);
    viewport_height = ImGui::GetWindowHeight();
    scroll_offset = std::clamp(ImGui::GetScrollY(), 0.0f, ImGui::GetScrollMaxY());
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  content_origin = frame.content_origin;

  if (frame.drop_target && frame.drop_target->empty()) {
    draw->AddRect(ImVec2(rect.Min.x + 1, rect.Min.y + 1), ImVec2(rect.Max.x - 1, rect.Max.y - 1),
                  colour(37), 2.0f);
  }
  if (frame.drag_started && !drag) requests.push_back(request::StartDrag{*frame.drag_started});
  if (frame.menu_request) {
    requests.push_back(request::MenuOpened{frame.menu_request->first, frame.menu_request->second});
    menu_open_at_ = ImGui::GetIO().MousePos;
    menu_request_pending_ = true;
  }

  // The context menu opens in the frame after its request, once the
  // selection it shows is the model's.
  ImGui::PushID("explorer-tree-menu-owner");
  if (menu_target && menu_open_at_ && !menu_request_pending_) {
    ImGui::OpenPopup("explorer-tree-menu");
    ImGui::SetNextWindowPos(*menu_open_at_);
    menu_open_at_.reset();
  }
  ImGui::SetNextWindowSize(ImVec2(300, 0));
  if (ImGui::BeginPopup("explorer-tree-menu")) {
    const MenuChoice choice =
        context_menu_content(workbench, keymap, menu_target->empty(), menu_files, menu_folders);
    if (choice.kind != MenuChoice::Kind::Nothing) ImGui::CloseCurrentPopup();
    if (choice.kind == MenuChoice::Kind::Command) {
      commands.push_back(choice.command);
    } else if (choice.kind == MenuChoice::Kind::Action) {
      const std::string folder = menu_target_folder ? *menu_target : wx::parent_dir(*menu_target);
      if (choice.action == MenuAction::OpenInFileManager) {
        reveals.push_back(*menu_target);
      } else {
        requests.push_back(request::RunMenu{choice.action, *menu_target, folder});
      }
      widgets::request_repaint(0.0f);
    }
    ImGui::EndPopup();
  } else if (menu_target && !menu_open_at_ && !menu_request_pending_) {
    menu_target.reset();
    if (g.NavId == 0) take_focus_ = true;
  }
  ImGui::PopID();

  if (frame.clicked) {
    const ImGuiIO& io = ImGui::GetIO();
    requests.push_back(
        request::Click{frame.clicked->first, frame.clicked->second, io.KeyCtrl, io.KeyShift});
  }
  if (frame.double_clicked) requests.push_back(request::DoubleClick{*frame.double_clicked});
  if (drag) drag_label(workbench);
}

void ExplorerView::drag_frame(const Workbench& workbench, Instant now, float& scroll_step) {
  const ImGuiIO& io = ImGui::GetIO();
  if (ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
    drag.reset();
    return;
  }
  const wx::Explorer* model = workbench.explorer();
  const ImVec2 pointer = io.MousePos;
  const bool has_pointer = ImGui::IsMousePosValid(&pointer);
  std::optional<std::string> target;
  if (has_pointer && tree_rect && pointer.x >= tree_rect->Min.x && pointer.x <= tree_rect->Max.x &&
      pointer.y >= tree_rect->Min.y && pointer.y <= tree_rect->Max.y) {
    target = std::string();
    if (content_origin && model != nullptr) {
      const float index = std::floor((pointer.y - content_origin->y) / kRowHeight);
      if (index >= 0 && index < static_cast<float>(model->rows.size())) {
        const wx::Row& row = model->rows[static_cast<std::size_t>(index)];
        target = row.kind == wx::EntryKind::Directory ? row.path : wx::parent_dir(row.path);
      }
    }
  }
  drag->copy = io.KeyCtrl;
  drag->target = target;
  if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) || !ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
    Drag done = std::move(*drag);
    drag.reset();
    if (done.target) {
      if (auto transfer = wx::drop_request(done.paths, *done.target, done.copy)) {
        requests.push_back(request::Drop{std::move(*transfer)});
      }
    }
    return;
  }
  // Resting on a collapsed folder opens it after the delay.
  if (target && !target->empty() && model != nullptr && !model->is_expanded(*target)) {
    if (drag->hover.folder == target) {
      if (now - drag->hover.since >= wx::kAutoExpandDelay) {
        drag->hover.folder.reset();
        requests.push_back(request::Expand{*target});
      }
    } else {
      drag->hover.folder = target;
      drag->hover.since = now;
    }
  } else {
    drag->hover.folder.reset();
  }
  widgets::request_repaint(0.0f);
  if (has_pointer && tree_rect) {
    scroll_step = wx::auto_scroll_step(pointer.x, pointer.y, tree_rect->Min.x, tree_rect->Min.y,
                                       tree_rect->Max.y);
  }
}

void ExplorerView::drag_label(const Workbench& workbench) {
  (void)workbench;
  const ImVec2 pointer = ImGui::GetIO().MousePos;
  if (!ImGui::IsMousePosValid(&pointer)) return;
  std::optional<std::string> refusal;
  if (drag->target) refusal = wx::drop_allowed(drag->paths, *drag->target, drag->copy);
  const std::string text = wx::drag_label(drag->paths, drag->target, drag->copy, refusal);
  const ImU32 ink = !drag->target ? colour(34) : refusal ? colour(40) : colour(32);
  ImDrawList* layer = ImGui::GetForegroundDrawList();
  const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(shell::kSmallText, FLT_MAX, 0.0f, text.data(),
                                                      text.data() + text.size());
  const ImVec2 corner(pointer.x + 14, pointer.y + 10);
  const ImVec2 far(corner.x + size.x + 12, corner.y + size.y + 8);
  layer->AddRectFilled(corner, far, colour(22), 4.0f);
  layer->AddRect(corner, far, colour(28), 4.0f);
  layer->AddText(ImGui::GetFont(), shell::kSmallText, ImVec2(corner.x + 6, corner.y + 4), ink,
                 text.data(), text.data() + text.size());
}

}  // namespace vem::ui::explorer
