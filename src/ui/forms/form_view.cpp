#include "ui/forms/form_view.h"

#include <algorithm>
#include <cmath>

#include "imgui_internal.h"
#include "ui/forms/clone_body.h"
#include "ui/forms/commit_body.h"
#include "ui/forms/new_task_body.h"
#include "ui/forms/plain_bodies.h"
#include "ui/shell/family_fonts.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::forms {
namespace {

namespace wf = workbench::forms;

constexpr ImGuiWindowFlags kLayerFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse;

ImVec2 wanted_size(const wf::Form& form) {
  switch (form.kind()) {
    case wf::FormKind::NewProject:
    case wf::FormKind::NewWorktree:
      return {600, 273};
    case wf::FormKind::Clone:
      return {600, form.get<wf::CloneForm>()->github ? 637.0f : 307.0f};
    case wf::FormKind::NewBranch:
      return {600, 239};
    case wf::FormKind::Commit:
      return {680, 513};
    case wf::FormKind::AndroidConnect:
      return {600, 245};
    case wf::FormKind::AndroidPair:
      return {600, 339};
    case wf::FormKind::NewTask:
      return {680, 461};
    default:
      return {600, 205};
  }
}

bool cancel_enabled(const wf::Form& form, bool busy) {
  switch (form.kind()) {
    case wf::FormKind::Clone:
      return !form.get<wf::CloneForm>()->cancel_requested;
    case wf::FormKind::AndroidConnect:
    case wf::FormKind::AndroidPair:
      return true;
    default:
      return !busy;
  }
}

// A button of the bottom row, placed with its right edge at `right`; the
// new right edge for the next button is returned.
float button_at(float right, float y, const char* label, bool enabled, widgets::Style style,
                bool& clicked) {
  const float width = widgets::text_width(label, {nullptr, widgets::kLabelSize}) + 20.0f;
  ImGui::SetCursorScreenPos(ImVec2(right - width, y));
  clicked = widgets::button_enabled(label, style, enabled).clicked;
  return right - width - 8.0f;
}

}  // namespace

FormGeometry form_geometry(const wf::Form& form, ImVec2 area_min, ImVec2 area_max) {
  const ImVec2 wanted = wanted_size(form);
  const float aw = area_max.x - area_min.x;
  const float ah = area_max.y - area_min.y;
  const float w = std::max(std::min(wanted.x, aw - 40.0f), 240.0f);
  const float h = std::min(wanted.y, ah - 20.0f);
  const float x = std::round((area_min.x + area_max.x) / 2.0f - w / 2.0f);
  const float y = std::round((area_min.y + area_max.y) / 2.0f - h / 2.0f);
  return FormGeometry{ImVec2(x, y), ImVec2(w, h)};
}

std::string submit_label(const wf::Form& form) {
  switch (form.kind()) {
    case wf::FormKind::RenameProject:
      return "OK";
    case wf::FormKind::Clone:
      return "Clone";
    case wf::FormKind::RenameBranch:
    case wf::FormKind::RenameEntry:
      return "Rename";
    case wf::FormKind::CheckoutRevision:
      return "Checkout";
    case wf::FormKind::Commit:
      return "Commit";
    case wf::FormKind::ResumeClaude:
      return "Start";
    case wf::FormKind::AndroidConnect:
      return "Connect";
    case wf::FormKind::AndroidPair:
      return "Pair";
    case wf::FormKind::Move:
      return "Move";
    case wf::FormKind::NewTask:
      return form.get<wf::NewTask>()->start ? "Create and Start" : "Create";
    default:
      return "Create";
  }
}

std::vector<FormAction> FormView::ui(ImVec2 area_min, ImVec2 area_max, wf::FormSlot& slot,
                                     const Colours& colours, const ProfileChoices& profiles) {
  std::vector<FormAction> actions;
  ImGuiContext& g = *ImGui::GetCurrentContext();
  wf::Form* form = slot.form();
  if (form == nullptr) {
    shown_.reset();
    if (std::exchange(was_open_, false)) {
      const std::optional<ImGuiID> focus = std::exchange(saved_focus_, std::nullopt);
      ImGuiWindow* window = ImGui::FindWindowByID(saved_window_);
      if (focus && window != nullptr) {
        ImGui::FocusWindow(window);
        ImGui::SetFocusID(*focus, window);
      }
    }
    return actions;
  }
  if (!was_open_) {
    was_open_ = true;
    const ImGuiID focused = g.ActiveId != 0 ? g.ActiveId : g.NavId;
    saved_focus_ = focused != 0 ? std::optional<ImGuiID>(focused) : std::nullopt;
    saved_window_ = g.NavWindow != nullptr ? g.NavWindow->ID : 0;
    focus_frames_ = 2;
    select_frames_ = 2;
  }
  // A field being edited keeps its own copy of the text; when the form was
  // replaced, that copy must not be written into the new form's field of
  // the same id.
  const std::optional<wf::FormTicket> ticket = slot.ticket();
  if (ticket != shown_ && ImGui::GetInputTextState(g.ActiveId) != nullptr) {
    const ImGuiID editing = g.ActiveId;
    ImGui::ClearActiveID();
    // ImGui would otherwise hand the edited text to the next field of that
    // id; the field takes the keyboard again with the new form's text.
    g.InputTextDeactivatedState.ID = 0;
    if (!form->busy()) ImGui::ActivateItemByID(editing);
  }
  shown_ = ticket;
  const bool busy = form->busy();

  // The backdrop senses the pointer over the whole window, so nothing below
  // the form reacts to it.
  ImGui::SetNextWindowPos(area_min);
  ImGui::SetNextWindowSize(ImVec2(area_max.x - area_min.x, area_max.y - area_min.y));
  ImGui::Begin("##vem-form-backdrop", nullptr,
               kLayerFlags | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
  ImGui::GetWindowDrawList()->AddRectFilled(area_min, area_max, colours(23));
  ImGui::SetCursorScreenPos(area_min);
  ImGui::InvisibleButton("##vem-form-block",
                         ImVec2(area_max.x - area_min.x, area_max.y - area_min.y));
  // A list the form opened (an account or owner box) stays in front of it.
  const bool list_open =
      ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
  if (!list_open) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  ImGui::End();

  const FormGeometry geometry = form_geometry(*form, area_min, area_max);
  const ImVec2 min = geometry.min;
  const ImVec2 max(min.x + geometry.size.x, min.y + geometry.size.y);
  ImGui::SetNextWindowPos(min);
  ImGui::SetNextWindowSize(geometry.size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##vem-form", nullptr, kLayerFlags);
  ImGui::PopStyleVar();
  if (!list_open) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(min, max, colours(21), 6.0f);
  draw->AddRect(min, max, colours(28), 6.0f);
  const std::string title = form->title();
  draw->AddText(shell::family_font(shell::kUiMedium), kLabelSize,
                ImVec2(min.x + 16.0f, min.y + 16.0f), colours(33), title.c_str());

  ImGui::SetCursorScreenPos(ImVec2(min.x + 16.0f, min.y + 48.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 10.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::BeginChild("##form-content",
                    ImVec2(geometry.size.x - 32.0f, std::max(geometry.size.y - 103.0f, 1.0f)),
                    ImGuiChildFlags_None, ImGuiWindowFlags_NoBackground);
  ImGui::PushFont(nullptr, kLabelSize);
  const wf::Error error = form->error();
  if (focus_frames_ > 0) {
    --focus_frames_;
    // The commit form has no such field: the request then finds nothing.
    // A running form's fields are disabled and take no keyboard.
    if (!busy) ImGui::ActivateItemByID(first_input());
    widgets::request_repaint(0.0f);
  }
  BodyState state{select_frames_};
  if (auto* commit = form->get<wf::CommitForm>()) {
    commit_body(*commit, colours, actions);
  } else if (auto* clone = form->get<wf::CloneForm>()) {
    clone_body(*clone, colours, actions);
  } else if (auto* task = form->get<wf::NewTask>()) {
    new_task_body(*task, profiles, colours, actions);
  } else {
    plain_body(*form, busy, colours, state, actions);
  }
  if (form->kind() != wf::FormKind::AndroidConnect && form->kind() != wf::FormKind::AndroidPair) {
    note_row_at(error.value_or(std::string()), colours(40),
                form->kind() == wf::FormKind::Commit ? 0.0f : kLabelWidth);
  }
  ImGui::PopFont();
  ImGui::EndChild();
  ImGui::PopStyleVar(2);

  draw->AddLine(ImVec2(min.x + 1.0f, max.y - 55.0f), ImVec2(max.x - 1.0f, max.y - 55.0f),
                colours(27));
  ImGui::PushFont(nullptr, kLabelSize);
  const float row_y = max.y - 43.0f;
  float right = max.x - 16.0f;
  bool clicked = false;
  right = button_at(right, row_y, "Cancel", cancel_enabled(*form, busy), widgets::Style::Neutral,
                    clicked);
  if (clicked) actions.emplace_back(action::Cancel{});
  const std::string submit = submit_label(*form);
  right = button_at(right, row_y, submit.c_str(), !busy, widgets::Style::Primary, clicked);
  if (clicked) actions.emplace_back(action::Submit{});
  if (form->kind() == wf::FormKind::Commit) {
    button_at(right, row_y, "Commit and Push…", !busy, widgets::Style::Neutral, clicked);
    if (clicked) actions.emplace_back(action::CommitAndPush{});
  }
  ImGui::PopFont();
  ImGui::End();
  return actions;
}

}  // namespace vem::ui::forms
