// Above the window's frame: the toasts in the lower right corner, the pages
// that cover the window, and the dialog, with the open layer kept on top.

#include <algorithm>

#include "ui/fileops/collision_view.h"
#include "ui/shell/shell_colors.h"
#include "ui/shell/shell_widgets.h"
#include "ui/shell/theme.h"
#include "ui/shell/workbench_ui.h"
#include "workbench/app/commands/layout/regions.h"

namespace vem::ui::shell {
namespace {

constexpr float kToastWrap = 393;
constexpr ImGuiWindowFlags kLayerFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse;

ImVec2 wrapped_size(const std::string& text, float size, float wrap) {
  return ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, wrap, text.data(),
                                         text.data() + text.size());
}

void keep_on_top(const char* name) {
  if (ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) {
    return;
  }
  if (ImGuiWindow* window = ImGui::FindWindowByName(name)) ImGui::BringWindowToDisplayFront(window);
}

}  // namespace

void WorkbenchUi::toasts() {
  const std::vector<workbench::notify::Toast> shown = workbench_->notifications().toasts();
  if (shown.empty()) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const Roles c = roles();
  float anchor_x = viewport->Size.x - 12;
  float anchor_y = viewport->Size.y - workbench::kStatusBarHeight - 10;
  struct Placed {
    const workbench::notify::Toast* toast;
    ImRect rect;
  };
  std::vector<Placed> placed;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    const ImVec2 text = wrapped_size(it->message, kBodyText, kToastWrap);
    const ImVec2 size(text.x + 27, text.y + 16);
    placed.push_back({&*it, ImRect(anchor_x - size.x, anchor_y - size.y, anchor_x, anchor_y)});
    anchor_y -= size.y + 6;
  }
  ImRect all = placed.front().rect;
  for (const Placed& p : placed)
    all.Add(p.rect);
  ImGui::SetNextWindowPos(all.Min);
  ImGui::SetNextWindowSize(all.GetSize());
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##toasts", nullptr, kLayerFlags | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::PopStyleVar();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  for (const Placed& p : placed) {
    ImGui::PushID("toast");
    ImGui::PushID(static_cast<int>(p.toast->id));
    ImGui::SetCursorScreenPos(p.rect.Min);
    const bool clicked = ImGui::InvisibleButton("##toast", p.rect.GetSize());
    if (ImGui::IsItemHovered()) ImGui::SetItemTooltip("Click to dismiss");
    ImGui::PopID();
    ImGui::PopID();
    draw->AddRectFilled(p.rect.Min, p.rect.Max, c.toast_bg, 4.0f);
    draw->AddRect(p.rect.Min, p.rect.Max, c.border, 4.0f);
    const ImU32 stripe = p.toast->level == 2 ? c.error : p.toast->level == 1 ? c.warning : c.link;
    draw->AddRectFilled(p.rect.Min, ImVec2(p.rect.Min.x + 3, p.rect.Max.y), stripe, 4.0f,
                        ImDrawFlags_RoundCornersLeft);
    draw->AddText(ImGui::GetFont(), kBodyText, ImVec2(p.rect.Min.x + 15, p.rect.Min.y + 8), c.text,
                  p.toast->message.c_str(), nullptr, kToastWrap);
    if (clicked) push(ws::act::DismissToast{p.toast->id});
  }
  ImGui::End();
}

void WorkbenchUi::page_frame(const char* title, bool& close) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const Roles c = roles();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  const std::string name = std::string("##page-") + title;
  ImGui::Begin(name.c_str(), nullptr, kLayerFlags);
  ImGui::PopStyleVar();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(
      viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y),
      c.modal_bg);
  text_at(draw, 24, 30, 18.0f, c.text_strong, title);
  text_at(draw, 24, 62, kBodyText, c.text_weak, "This page is not available yet.");
  ImGui::SetCursorScreenPos(ImVec2(24, 84));
  if (button_enabled("Close", ButtonStyle::Plain, true)) close = true;
  ImGui::End();
  keep_on_top(name.c_str());
}

void WorkbenchUi::modal_layers() {
  const ws::OpenLayers layers = open_layers();
  bool close_pages = false;
  bool close_settings = false;
  if (layers.settings) page_frame("Settings", close_settings);
  if (layers.about && about_.ui(workbench_->shared().config().dir().string())) close_pages = true;
  if (layers.updates) page_frame("Updates", close_pages);
  if (close_pages || close_settings) pending_page_close_ = {close_pages, close_settings};
  open_form();
  open_picker();
  if (const auto& prompt = workbench_->file_ops().prompt) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const fileops::CollisionClicks clicks =
        fileops::collision_ui(viewport->Pos, viewport->Size, *prompt);
    if (clicks.check) push(ws::act::CollisionCheck{*clicks.check});
    if (clicks.answer) push(ws::act::Collision{clicks.to_others, *clicks.answer});
  }
  if (workbench_->search().preview()) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImRect screen(viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x,
                                              viewport->Pos.y + viewport->Size.y));
    for (workbench::search::SearchAction& action :
         search::preview_ui(screen, workbench_->search())) {
      push(ws::act::Search{std::move(action)});
    }
  }
  if (const auto& question = workbench_->question()) dialog(question->first);
}

// Also drawn with no picker open, so the focus goes back where it was.
void WorkbenchUi::open_picker() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ImRect area(viewport->Pos,
                    ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y));
  picker::PickerFrame frame = picker_view_.ui(area, command_search_id(), workbench_->picker());
  for (workbench::picker::PickerAction& action : frame.actions)
    push(ws::act::Picker{std::move(action)});
  if (frame.accepted) push(ws::act::PickerAccept{*frame.accepted});
}

// Also drawn with no form open, so the focus goes back where it was when the
// form closes. Escape never reaches the form: the key routing answers it.
void WorkbenchUi::open_form() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ImVec2 max(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y);
  const forms::Colours colours = [](int index) {
    return current().colours[static_cast<std::size_t>(index)].u32();
  };
  forms::ProfileChoices profiles;
  if (workbench_->form().kind() == workbench::forms::FormKind::NewTask) {
    profiles = targets_->task_profile_choices(*workbench_);
  }
  for (workbench::forms::FormAction& action :
       form_view_.ui(viewport->Pos, max, workbench_->form(), colours, profiles)) {
    push(ws::act::Form{std::move(action)});
  }
}

void WorkbenchUi::dialog(const workbench::forms::Dialog& shown) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const Roles c = roles();
  const float window_width = viewport->Size.x;
  const float window_height = viewport->Size.y;
  float width = shown.message.size() >= 601 ? 640.0f : 440.0f;
  width = std::max(std::min(width, window_width - 40), 200.0f);
  const float laid_out = wrapped_size(shown.message, kBodyText, width - 32).y;
  const float message_height = std::min(laid_out, std::max(window_height - 143, 60.0f));
  const float height = message_height + 103;
  const ImVec2 min(viewport->Pos.x + (window_width - width) / 2,
                   viewport->Pos.y + (window_height - height) / 2);
  const ImRect box(min, ImVec2(min.x + width, min.y + height));

  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##dialog", nullptr, kLayerFlags);
  ImGui::PopStyleVar();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The cover takes every click, so nothing behind the dialog can be clicked;
  // the buttons drawn over it take theirs first.
  ImGui::SetCursorScreenPos(viewport->Pos);
  ImGui::SetNextItemAllowOverlap();
  ImGui::InvisibleButton("##scrim", viewport->Size);
  draw->AddRectFilled(viewport->Pos,
                      ImVec2(viewport->Pos.x + window_width, viewport->Pos.y + window_height),
                      c.modal_scrim);
  draw->AddRectFilled(box.Min, box.Max, c.modal_bg, 6.0f);
  draw->AddRect(box.Min, box.Max, c.border, 6.0f);
  text_at(draw, box.Min.x + 16, box.Min.y + 16 + 9, kBodyText, c.text, shown.title);
  const ImVec2 message_pos(box.Min.x + 16, box.Min.y + 44);
  if (laid_out <= message_height) {
    draw->AddText(ImGui::GetFont(), kBodyText, message_pos, c.text, shown.message.c_str(), nullptr,
                  width - 32);
  } else {
    ImGui::SetCursorScreenPos(message_pos);
    ImGui::BeginChild("##dialog-message", ImVec2(width - 32, message_height));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(shown.message.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
  }
  // Right to left from the box's right edge, the first button leftmost.
  float right = box.Max.x - 16;
  const float row_top = box.Max.y - 16 - 27;
  for (auto it = shown.buttons.rbegin(); it != shown.buttons.rend(); ++it) {
    const float button_width = text_width(it->label, kBodyText) + 20;
    ImGui::SetCursorScreenPos(ImVec2(right - button_width, row_top));
    const auto answer = static_cast<std::uint8_t>(it->answer);
    ImGui::PushID(answer);
    const bool is_default =
        shown.enter_answer() == it->answer && it->style == workbench::forms::ButtonStyle::Primary;
    if (button_enabled(it->label.c_str(), is_default ? ButtonStyle::Primary : ButtonStyle::Plain,
                       true)) {
      push(ws::act::AnswerDialog{answer});
    }
    ImGui::PopID();
    right -= button_width + 8;
  }
  ImGui::End();
  keep_on_top("##dialog");
}

}  // namespace vem::ui::shell
