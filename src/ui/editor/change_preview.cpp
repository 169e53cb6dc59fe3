#include "ui/editor/change_preview.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include <fmt/format.h>

#include "ui/editor/code_editor_types.h"
#include "ui/shell/family_fonts.h"

namespace vem::ui::editor {
namespace {

using vem::editor::changes::ChangeKind;

constexpr std::size_t kPreviewLines = 12;
constexpr float kPreviewMonoSize = 14.0f;
constexpr std::size_t kPreviewDeleted = kSecondList + 10;
constexpr std::size_t kPreviewAdded = kSecondList + 9;

std::vector<std::string_view> preview_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // As lines are counted: the end of the text after a last line break
  // starts no line.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Draws the text's lines in the monospace font, struck through when asked.
void preview_text(const std::string& text, ImU32 colour, bool struck) {
  ImFont* mono = shell::family_font(shell::kMonospace);
  ImGui::PushFont(mono, kPreviewMonoSize);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  const ImVec2 top = ImGui::GetCursorScreenPos();
  ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
  if (struck) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float line_height = ImGui::GetTextLineHeight();
    float y = top.y + line_height / 2;
    for (std::string_view line : preview_lines(text)) {
      const float width = ImGui::CalcTextSize(line.data(), line.data() + line.size()).x;
      if (width > 0) draw->AddLine(ImVec2(top.x, y), ImVec2(top.x + width, y), colour);
      y += line_height;
    }
  }
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

}  // namespace

std::string shorten_change_text(std::string_view text) {
  std::vector<std::string_view> lines = preview_lines(text);
  std::string out;
  for (std::size_t i = 0; i < std::min(lines.size(), kPreviewLines); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  if (lines.size() > kPreviewLines) {
    const std::size_t more = lines.size() - kPreviewLines;
    out += fmt::format("\n\u2026 {} more line{}", more, more == 1 ? "" : "s");
  }
  return out;
}

std::string change_preview_header(ChangeKind kind, std::size_t index, std::size_t count) {
  const char* name = kind == ChangeKind::Added      ? "Added"
                     : kind == ChangeKind::Modified ? "Modified"
                                                    : "Deleted";
  return fmt::format("{} \u2014 change {} of {}", name, index + 1, count);
}

ImVec2 change_preview_position(ImVec2 anchor, const ImRect& rect) {
  return ImVec2(std::max(anchor.x, rect.Min.x), std::min(anchor.y, rect.Max.y - 60));
}

void ChangePreview::open(const ChangePopupRequest& request) {
  popup_ = ChangePopup{request.view, request.line, ImVec2(request.x, request.y)};
  opened_ = true;
}

void ChangePreview::draw(const workbench::session::Workbench& workbench,
                         const workbench::documents::OpenDocument& document, std::uint64_t view,
                         const ImRect& rect, const ThemeColours& theme) {
  if (!popup_ || popup_->view != view) return;
  const std::optional<std::size_t> index =
      vem::editor::changes::change_at(document.git_marks.changes, popup_->line);
  if (!index) {
    popup_.reset();
    return;
  }
  const std::optional<workbench::session::ChangeTexts> texts =
      workbench.change_texts(document.path, *index);
  if (!texts) {
    popup_.reset();
    return;
  }
  const vem::editor::changes::LineChange& change = document.git_marks.changes[*index];

  const ImGuiStyle& style = ImGui::GetStyle();
  ImGui::SetNextWindowPos(change_preview_position(popup_->anchor, rect));
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0),
                                      ImVec2(std::max(0.7f * rect.GetWidth(), 240.0f), FLT_MAX));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, style.Colors[ImGuiCol_PopupBg]);
  ImGui::PushStyleColor(ImGuiCol_Border, style.Colors[ImGuiCol_Border]);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.PopupRounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, style.PopupBorderSize);
  constexpr ImGuiWindowFlags kFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
      ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
  std::optional<PreviewStep> step;
  ImRect area;
  if (ImGui::Begin(fmt::format("##change-preview-{}", view).c_str(), nullptr, kFlags)) {
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::PushStyleColor(ImGuiCol_Text, theme.colour(kMutedText));
    ImGui::TextUnformatted(
        change_preview_header(change.kind, *index, document.git_marks.changes.size()).c_str());
    ImGui::PopStyleColor();
    if (!texts->committed.empty()) {
      preview_text(shorten_change_text(texts->committed), theme.colour(kPreviewDeleted), true);
    }
    if (!texts->current.empty()) {
      preview_text(shorten_change_text(texts->current), theme.colour(kPreviewAdded), false);
    }
    if (ImGui::Button("Previous")) step = PreviewStep::Previous;
    ImGui::SameLine();
    if (ImGui::Button("Next")) step = PreviewStep::Next;
    ImGui::SameLine();
    if (ImGui::Button("Revert")) step = PreviewStep::Revert;
    ImGui::SameLine();
    if (ImGui::Button("Open Full Diff")) step = PreviewStep::FullDiff;
  }
  area = ImGui::GetCurrentWindow()->Rect();
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(2);

  if (step) {
    action_ = ChangePreviewAction{*step, view, document.path, *index, texts->current};
  }
  bool close = ImGui::IsKeyPressed(ImGuiKey_Escape, ImGuiInputFlags_None, ImGuiKeyOwner_Any);
  if (!step && !opened_) {
    const ImGuiIO& io = ImGui::GetIO();
    bool pressed = false;
    for (int button = 0; button < ImGuiMouseButton_COUNT; ++button)
      pressed = pressed || ImGui::IsMouseClicked(button);
    const ImVec2 at = ImGui::IsMousePosValid(&io.MousePos) ? io.MousePos : ImVec2(0, 0);
    const bool inside =
        at.x >= area.Min.x && at.x <= area.Max.x && at.y >= area.Min.y && at.y <= area.Max.y;
    close = close || (pressed && !inside);
  }
  opened_ = false;
  if (close) popup_.reset();
}

bool ChangePreview::apply(workbench::session::Workbench& workbench) {
  if (!action_) return false;
  const ChangePreviewAction action = *std::exchange(action_, std::nullopt);
  switch (action.step) {
    case PreviewStep::Revert:
      (void)workbench.documents().activate_view(action.view);
      (void)workbench.revert_change(action.path, action.index, action.current);
      popup_.reset();
      return true;
    case PreviewStep::Previous:
    case PreviewStep::Next: {
      (void)workbench.documents().activate_view(action.view);
      workbench.go_to_change(action.step == PreviewStep::Next);
      const std::optional<workbench::navigation::Location> here = workbench.active_location();
      // Escape or a press outside in the same frame closed it already.
      if (popup_ && popup_->view == action.view && here) popup_->line = here->line;
      return true;
    }
    case PreviewStep::FullDiff:
      workbench.compare_with_revision(action.path, std::chrono::steady_clock::now());
      popup_.reset();
      return true;
  }
  return false;
}

}  // namespace vem::ui::editor
