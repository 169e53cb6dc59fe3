// The Replace in Files preview: a modal dialog listing every planned change
// with check boxes, the state of the preview and its buttons.

#include <algorithm>

#include <fmt/format.h>

#include "ui/search/search_view.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/theme.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::search {
namespace {

namespace act = wsearch::search_act;
using widgets::colour;

constexpr std::size_t kShownEdits = 500;

bool preview_boundary(std::string_view text, std::size_t at) {
  return at == text.size() ||
         (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

std::string_view preview_plural(std::size_t count, std::string_view ending) {
  return count == 1 ? std::string_view() : ending;
}

void preview_label(std::string_view text, float size, ImU32 col, ImFont* font = nullptr) {
  ImGui::PushFont(font, size);
  ImGui::PushStyleColor(ImGuiCol_Text, col);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

// One text segment after the previous one on the same line.
void preview_segment(std::string_view text, ImU32 col, bool struck) {
  if (text.empty()) return;
  ImFont* mono = shell::family_font("monospace");
  ImGui::PushFont(mono, shell::kMonoTextSize);
  ImGui::PushStyleColor(ImGuiCol_Text, col);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
  ImGui::PopFont();
  if (struck) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float y = (min.y + max.y) / 2;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, y), ImVec2(max.x, y), col);
  }
  ImGui::SameLine(0, 0);
}

void preview_edit_change(const core::search::replace::Edit& edit, bool included) {
  const ImU32 context = colour(included ? slot::kText : slot::kFaint);
  const ImU32 removed = colour(slot::kError);
  const ImU32 added = colour(slot::kAdded);
  const std::string_view line = edit.line_text;
  const std::size_t lead = std::min(line.find_first_not_of(" \t"), line.size());
  const std::size_t start = edit.col_start;
  const std::size_t end = edit.col_end;
  if (lead <= start && start <= end && end <= line.size() && preview_boundary(line, start) &&
      preview_boundary(line, end)) {
    preview_segment(shorten_context(line.substr(lead, start - lead), true), context, false);
    preview_segment(edit.old_text, removed, true);
    preview_segment(edit.new_text, added, false);
    preview_segment(shorten_context(line.substr(end), false), context, false);
  } else {
    preview_segment(edit.old_text, removed, true);
    preview_segment(" → ", context, false);
    preview_segment(edit.new_text, added, false);
  }
  ImGui::NewLine();
}

}  // namespace

std::vector<wsearch::SearchAction> preview_ui(const ImRect& screen,
                                              const wsearch::WindowSearch& search) {
  std::vector<wsearch::SearchAction> actions;
  const auto& shown = search.preview();
  if (!shown) return actions;
  const wsearch::ReplacePreview& preview = *shown;

  std::size_t included_edits = 0;
  std::size_t included_files = 0;
  for (const wsearch::PreviewFile& file : preview.files) {
    const auto count = static_cast<std::size_t>(std::ranges::count(file.included, true));
    included_edits += count;
    if (count != 0) ++included_files;
  }

  ImGui::SetNextWindowPos(screen.Min);
  ImGui::SetNextWindowSize(screen.GetSize());
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##replace-preview", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground);
  ImGui::PopStyleVar();
  ImGui::SetWindowFocus();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(screen.Min, screen.Max, colour(slot::kBackdrop));
  ImGui::SetCursorScreenPos(screen.Min);
  // The cover keeps clicks from the window below; the preview's own buttons,
  // drawn over it, take theirs first.
  ImGui::SetNextItemAllowOverlap();
  ImGui::InvisibleButton("##replace-preview-backdrop", screen.GetSize());

  const float width = std::clamp(screen.GetWidth() - 80, 360.0f, 900.0f);
  const float height = std::clamp(screen.GetHeight() - 80, 240.0f, 700.0f);
  const ImVec2 min(screen.Min.x + (screen.GetWidth() - width) / 2,
                   screen.Min.y + (screen.GetHeight() - height) / 2);
  const ImRect box(min, ImVec2(min.x + width, min.y + height));
  draw->AddRectFilled(box.Min, box.Max, colour(slot::kDialogFill), 6.0f);
  draw->AddRect(box.Min, box.Max, colour(slot::kBorder), 6.0f);
  const ImRect content(box.Min.x + 14, box.Min.y + 14, box.Max.x - 14, box.Max.y - 14);
  ImGui::SetCursorScreenPos(content.Min);
  ImGui::BeginGroup();
  ImGui::PushItemWidth(content.GetWidth());
  preview_label(fmt::format("Replace “{}” with “{}”", widgets::elide_middle(preview.query, 40),
                            widgets::elide_middle(preview.replacement, 40)),
                14.5f, colour(slot::kBright), shell::family_font("ui-medium"));
  std::string state_line;
  bool refused_state = false;
  if (std::holds_alternative<wsearch::PreviewPlanning>(preview.state)) {
    state_line = "Reading the files…";
  } else if (std::holds_alternative<wsearch::PreviewReady>(preview.state)) {
    state_line = fmt::format(
        "{} occurrence{} in {} file{} will be replaced. Open files change in the editor and stay "
        "unsaved; the others are written now.",
        included_edits, preview_plural(included_edits, "s"), included_files,
        preview_plural(included_files, "s"));
  } else if (std::holds_alternative<wsearch::PreviewApplying>(preview.state)) {
    state_line = "Replacing…";
  } else {
    refused_state = true;
    state_line = "Files changed after this preview. Nothing was replaced; preview again.";
  }
  ImGui::PushTextWrapPos(content.Max.x);
  preview_label(state_line, shell::kSmallTextSize,
                colour(refused_state ? slot::kWarning : slot::kMuted));
  ImGui::PopTextWrapPos();
  ImGui::Dummy(ImVec2(0, 6));

  const float list_height = content.Max.y - ImGui::GetCursorScreenPos().y - 40;
  ImGui::BeginChild("replace-preview-list", ImVec2(content.GetWidth(), list_height));
  if (const auto* refused = std::get_if<wsearch::PreviewRefused>(&preview.state)) {
    for (const auto& [path, why] : refused->files) {
      preview_label(fmt::format("{} — {}", path, why), shell::kSmallTextSize,
                    colour(slot::kWarning));
    }
    ImGui::Dummy(ImVec2(0, 8));
  }
  for (std::size_t i = 0; i < preview.files.size(); ++i) {
    const wsearch::PreviewFile& file = preview.files[i];
    ImGui::PushID(static_cast<int>(i));
    const auto count = static_cast<std::size_t>(std::ranges::count(file.included, true));
    bool checked = count != 0;
    if (ImGui::Checkbox("##file", &checked)) {
      actions.emplace_back(act::IncludeEdits{i, std::nullopt, checked});
    }
    ImGui::SameLine();
    const std::string label =
        fmt::format("{} {}  ({}/{}){}", file.expanded ? "▾" : "▸", file.path, count,
                    file.edits.size(), file.document ? " · open in the editor" : "");
    ImGui::PushFont(nullptr, shell::kBodyTextSize);
    ImGui::PushStyleColor(ImGuiCol_Text,
                          colour(count == file.edits.size() ? slot::kText : slot::kMuted));
    if (ImGui::Selectable(label.c_str(), false)) actions.emplace_back(act::FlipPreviewFile{i});
    ImGui::PopStyleColor();
    ImGui::PopFont();
    if (file.expanded) {
      for (std::size_t j = 0; j < file.edits.size() && j < kShownEdits; ++j) {
        const auto& edit = file.edits[j];
        ImGui::Indent(22);
        bool included = file.included[j];
        ImGui::PushID(fmt::format("edit-{}-{}", i, j).c_str());
        if (ImGui::Checkbox("##edit", &included)) {
          actions.emplace_back(act::IncludeEdits{i, j, included});
        }
        ImGui::PopID();
        ImGui::SameLine();
        preview_segment(fmt::format("{:>5} ", edit.line), colour(slot::kFaint), false);
        preview_edit_change(edit, file.included[j]);
        ImGui::Unindent(22);
      }
      if (file.edits.size() > kShownEdits) {
        preview_label(
            fmt::format("      … and {} more in this file", file.edits.size() - kShownEdits),
            shell::kSmallTextSize, colour(slot::kText));
      }
    }
    ImGui::PopID();
  }
  if (!preview.refused.empty()) {
    ImGui::Dummy(ImVec2(0, 8));
    preview_label("Not changed:", shell::kSmallTextSize, colour(slot::kMuted));
    for (const auto& [path, why] : preview.refused) {
      preview_label(fmt::format("{} — {}", path, why), shell::kSmallTextSize, colour(slot::kFaint));
    }
  }
  if (!preview.excluded.empty()) {
    std::string joined;
    for (const std::string& path : preview.excluded) {
      if (!joined.empty()) joined += ", ";
      joined += path;
    }
    preview_label(fmt::format("Excluded: {}", joined), shell::kSmallTextSize, colour(slot::kFaint));
  }
  ImGui::EndChild();
  ImGui::Dummy(ImVec2(0, 6));

  const bool applying = std::holds_alternative<wsearch::PreviewApplying>(preview.state);
  if (refused_state) {
    if (widgets::button_enabled("Preview Again", widgets::Style::Primary, true).clicked) {
      actions.emplace_back(act::PreviewAgain{});
    }
  } else {
    const bool ready = std::holds_alternative<wsearch::PreviewReady>(preview.state);
    if (widgets::button_enabled(fmt::format("Replace {}", included_edits), widgets::Style::Primary,
                                ready && included_edits != 0)
            .clicked) {
      actions.emplace_back(act::Apply{});
    }
  }
  ImGui::SameLine();
  // While the replace is being written, closing would lose its report and
  // its undo record: Cancel waits for the answer.
  if (widgets::button_enabled("Cancel", widgets::Style::Neutral, !applying).clicked) {
    actions.emplace_back(act::ClosePreview{});
  }
  if (!applying && ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
    actions.emplace_back(act::ClosePreview{});
  }
  ImGui::PopItemWidth();
  ImGui::EndGroup();
  ImGui::End();
  return actions;
}

}  // namespace vem::ui::search
