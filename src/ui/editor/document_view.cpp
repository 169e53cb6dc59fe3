// The document view: the banners and the find bar stacked at the top of a
// document tab, its body (the code editor) below them, and the prompts over
// the body in the active group.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ui/editor/editor_ids.h"
#include "ui/editor/editor_pass.h"
#include "ui/shell/shell_widgets.h"

namespace vem::ui::editor {

namespace ws = workbench::shell;
using workbench::documents::DiskState;
using workbench::documents::OpenDocument;

namespace {

constexpr float kBannerHeight = 37.0f;

void paint_document_bar(ImDrawList* draw, const ImRect& bar, ImU32 fill, ImU32 line) {
  draw->AddRectFilled(bar.Min, bar.Max, fill);
  draw->AddLine(ImVec2(bar.Min.x, bar.Max.y - 0.5f), ImVec2(bar.Max.x, bar.Max.y - 0.5f), line);
}

// The width of a button_enabled with this label.
float banner_button_width(const char* label) {
  return shell::text_width(label, shell::kBodyText) + 20;
}

}  // namespace

void EditorView::before_pass(Workbench& workbench) {
  OpenDocument* document = workbench.documents().active_mut();
  if (document == nullptr) return;
  if (workbench.find().open) {
    workbench.find().refresh(*document);
  } else {
    // Closing the find bar ends a search restricted to the selection.
    document->find_scope.reset();
  }
}

namespace {

// A button of a document bar.
struct BarButton {
  const char* label;
  const char* hover = nullptr;  // null: no hover text
};

// Paints a document bar at the top of `rect`: the buttons laid out from the
// right, the message at the left shortened to the room they leave. The index
// of the button clicked in this frame, if any.
std::optional<std::size_t> document_bar(const ImRect& rect, const char* id, ImU32 fill, ImU32 line,
                                        const std::vector<BarButton>& buttons,
                                        std::string_view message, ImU32 text) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImRect bar(rect.Min, ImVec2(rect.Max.x, rect.Min.y + kBannerHeight));
  paint_document_bar(draw, bar, fill, line);
  const ImRect inner(ImVec2(bar.Min.x + 10, bar.Min.y + 5), ImVec2(bar.Max.x - 10, bar.Max.y - 5));
  std::optional<std::size_t> clicked;
  float right = inner.Max.x;
  const float button_height = 27.0f;
  ImGui::PushID(id);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const BarButton& button = buttons[i];
    right -= banner_button_width(button.label);
    ImGui::SetCursorScreenPos(ImVec2(right, bar.GetCenter().y - button_height / 2));
    if (shell::button_enabled(button.label, shell::ButtonStyle::Plain, true)) clicked = i;
    if (button.hover != nullptr && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", button.hover);
    right -= 8;
  }
  ImGui::PopID();
  const float room = std::max(0.0f, right - inner.Min.x);
  shell::text_at(draw, inner.Min.x, bar.GetCenter().y, shell::kBodyText, text,
                 shell::elide_end(message, shell::kBodyText, room));
  return clicked;
}

}  // namespace

float EditorView::disk_banner(Pass& pass, const ImRect& rect, const OpenDocument& document) {
  using ws::edit::DiskChoice;
  std::vector<BarButton> buttons;  // right to left, with their choices
  std::vector<DiskChoice> choices;
  const char* message = nullptr;
  if (document.disk_state == DiskState::Changed) {
    buttons = {{"Overwrite Disk with Mine"}, {"Load Disk Version (undoable)"}};
    choices = {DiskChoice::OverwriteDisk, DiskChoice::LoadDiskVersion};
    // While the comparison is shown there is nothing more to compare.
    if (!document.compare) {
      buttons.push_back({"Compare"});
      choices.push_back(DiskChoice::Compare);
    }
    message =
        "This file changed on disk while you have unsaved changes. Nothing has been overwritten.";
  } else {
    buttons = {{"Save to Recreate"}};
    choices = {DiskChoice::SaveToRecreate};
    message =
        "This file was deleted on disk. The editor still holds its content; saving will recreate "
        "it.";
  }
  if (const auto clicked = document_bar(rect, "disk-banner", pass.colour(colour::kWarningBg),
                                        pass.colour(colour::kWarningBorder), buttons, message,
                                        pass.colour(colour::kWarningText))) {
    pass.push(ws::edit::Disk{document.path, choices[*clicked]});
  }
  return kBannerHeight;
}

float EditorView::tools_offer_bar(Pass& pass, const ImRect& rect,
                                  const std::vector<std::string>& names) {
  // Right to left: "Not Now" declines, "Allow" trusts.
  const std::vector<BarButton> buttons = {{"Not Now", "Restart Language Servers asks again"},
                                          {"Allow", "Remembered for this project"}};
  const std::string message = fmt::format(
      "Run {} for this project? Language tools run code the project controls: allow them only "
      "for a project you trust.",
      fmt::join(names, ", "));
  if (const auto clicked = document_bar(rect, "tools-offer", pass.colour(colour::kPanel),
                                        pass.colour(colour::kSeparator), buttons, message,
                                        pass.colour(colour::kText))) {
    pass.push(ws::edit::TrustTools{*clicked == 1});
  }
  return kBannerHeight;
}

void EditorView::document_ui(Pass& pass, ImRect rect, std::uint64_t view, const std::string& path,
                             bool active) {
  const Workbench& workbench = pass.workbench;
  const OpenDocument* document = workbench.documents().get(path);
  if (document == nullptr) return;

  if (active) {
    if (focused_view_ != view) {
      focused_view_ = view;
      focus_pending_ = true;
    }
    if (focus_pending_) {
      bool busy = false;
      for (int button = 0; button < ImGuiMouseButton_COUNT; ++button) {
        busy = busy || ImGui::IsMouseDown(button) || ImGui::IsMouseClicked(button) ||
               ImGui::IsMouseReleased(button);
      }
      if (!busy && !workbench.find().focus_query && !workbench.goto_line() && !workbench.rename()) {
        focus_pending_ = false;
        give_editor_focus(current_group_);
      }
    }
  }

  if (document->disk_state != DiskState::InSync) rect.Min.y += disk_banner(pass, rect, *document);
  if (active) {
    if (const auto names = workbench.tools_offer())
      rect.Min.y += tools_offer_bar(pass, rect, *names);
  }
  if (active && workbench.find().open) rect.Min.y += find_bar(pass, rect);

  FindHighlights highlights;
  if (active && workbench.find().open) {
    const workbench::find::Find& find = workbench.find();
    highlights.matches = find.matches();
    highlights.current = find.current(*document);
    if (document->find_scope) {
      const std::size_t bytes = document->doc.text.len_bytes();
      highlights.in_selection = std::pair<std::size_t, std::size_t>(
          document->doc.text.byte_to_char(
              std::min<std::size_t>(document->find_scope->start, bytes)),
          document->doc.text.byte_to_char(std::min<std::size_t>(document->find_scope->end, bytes)));
    }
  }
  const DocumentBodyContext context{view,           current_group_, active,
                                    *document,      highlights,     code_editor_id(current_group_),
                                    pass.frame.mono};
  if (rect.GetHeight() > 0) {
    if (body_) {
      body_(rect, context);
    } else {
      plain_body(rect, context, pass.frame.theme);
    }
  }
  if (focus_request_ && *focus_request_ == context.editor_id) {
    ImGui::SetFocusID(context.editor_id, ImGui::GetCurrentWindow());
    focus_request_.reset();
  }
  if (active) prompts(pass, rect);
}

void EditorView::plain_body(const ImRect& rect, const DocumentBodyContext& context,
                            const ThemeColours& theme) {
  const std::string child = "##plain-document-" + std::to_string(context.view);
  ImGui::SetCursorScreenPos(rect.Min);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  const bool shown =
      ImGui::BeginChild(child.c_str(), rect.GetSize(), ImGuiChildFlags_None,
                        ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoBackground);
  if (shown) {
    ImFont* font = context.mono != nullptr ? context.mono : ImGui::GetFont();
    const float size = 14.0f;
    const float row = std::round(size * 1.45f);
    const vem::editor::document::Document& doc = context.document.doc;
    const std::size_t lines = doc.len_lines();
    const std::string last_number = std::to_string(lines);
    const float gutter = font->CalcTextSizeA(size, FLT_MAX, 0, last_number.c_str()).x + 24;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    list->AddRectFilled(ImGui::GetWindowPos(),
                        ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowSize().x,
                               ImGui::GetWindowPos().y + ImGui::GetWindowSize().y),
                        theme.colour(colour::kEditorBg));
    float widest = 0;
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(std::min<std::size_t>(lines, INT32_MAX)), row);
    while (clipper.Step()) {
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
        const ImVec2 at(origin.x, origin.y + row * static_cast<float>(i));
        const std::string number = std::to_string(i + 1);
        const float number_width = font->CalcTextSizeA(size, FLT_MAX, 0, number.c_str()).x;
        list->AddText(font, size, ImVec2(at.x + gutter - 16 - number_width, at.y + 2),
                      theme.colour(colour::kLineNumber), number.c_str());
        const std::string text = doc.line_text(static_cast<std::size_t>(i));
        // Tabs as spaces, to a width of four; `starts[c]` is where the line's
        // char c begins in the shown text, and the last entry its end.
        std::string shown_text;
        std::vector<std::size_t> starts;
        for (char c : text) {
          if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) starts.push_back(shown_text.size());
          if (c == '\t') {
            shown_text.append(4 - shown_text.size() % 4, ' ');
          } else {
            shown_text.push_back(c);
          }
        }
        starts.push_back(shown_text.size());
        const auto x_at = [&](std::size_t column) {
          const std::size_t bytes = starts[std::min(column, starts.size() - 1)];
          return at.x + gutter +
                 font->CalcTextSizeA(size, FLT_MAX, 0, shown_text.c_str(),
                                     shown_text.c_str() + bytes)
                     .x;
        };
        // The find bar's matches on this line, the selected one stronger.
        const std::size_t line_start = doc.text.line_to_char(static_cast<std::size_t>(i));
        const std::size_t line_end = line_start + (starts.size() - 1);
        const auto& matches = context.find.matches;
        auto match = std::lower_bound(
            matches.begin(), matches.end(), line_start,
            [](const vem::editor::search::Match& m, std::size_t pos) { return m.end <= pos; });
        for (; match != matches.end() && match->start <= line_end; ++match) {
          const std::size_t from = std::max(match->start, line_start) - line_start;
          const std::size_t to = std::min(match->end, line_end) - line_start;
          const bool current = context.find.current && &matches[*context.find.current] == &*match;
          list->AddRectFilled(ImVec2(x_at(from), at.y),
                              ImVec2(x_at(to) + (to == from ? 4 : 0), at.y + row),
                              theme.colour(current ? colour::kFindCurrent : colour::kFindMatch));
        }
        list->AddText(font, size, ImVec2(at.x + gutter, at.y + 2),
                      theme.colour(colour::kEditorText), shown_text.c_str(),
                      shown_text.c_str() + shown_text.size());
        widest = std::max(widest, font->CalcTextSizeA(size, FLT_MAX, 0, shown_text.c_str(),
                                                      shown_text.c_str() + shown_text.size())
                                      .x);
        ImGui::Dummy(ImVec2(gutter + widest + 16, row));
      }
    }
    clipper.End();
    // The focus target of the group's editor until the code editor joins.
    ImGui::SetCursorScreenPos(ImGui::GetWindowPos());
    ImGui::ItemSize(ImVec2(0, 0));
    ImGui::ItemAdd(ImRect(ImGui::GetWindowPos(), ImGui::GetWindowPos()), context.editor_id, nullptr,
                   ImGuiItemFlags_NoNav);
  }
  ImGui::EndChild();
  ImGui::PopStyleVar(2);
}

}  // namespace vem::ui::editor
