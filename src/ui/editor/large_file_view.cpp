#include "ui/editor/large_file_view.h"

#include <algorithm>
#include <cfloat>
#include <climits>

#include <fmt/format.h>

#include "core/unicode/utf8.h"

namespace vem::ui::editor {
namespace {

constexpr float kHeaderLabelSize = 13.5f;
constexpr float kLineSize = 14.0f;
constexpr float kExtraWidth = 20.0f;

std::string shown_text(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\t') {
      out += "    ";
    } else {
      out += c;
    }
  }
  return out;
}

std::size_t digits(std::uint64_t value) {
  std::size_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

}  // namespace

std::string large_header(const workbench::large::LargeInfo& info) {
  const double megabytes = static_cast<double>(info.bytes) / 1'048'576.0;
  if (info.error) return fmt::format("Cannot read this file: {}", *info.error);
  if (info.indexed) {
    return fmt::format(
        "{:.1f} MB, {} lines: too large to edit, shown read-only (invalid UTF-8 shown as \ufffd).",
        megabytes, info.lines);
  }
  return fmt::format("{:.1f} MB: too large to edit. Counting lines\u2026", megabytes);
}

void large_file_ui(const workbench::session::Workbench& workbench, const LargeTab& tab,
                   const ThemeColours& theme, std::vector<LargeLinesWanted>& wanted) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImFont* ui_font = ImGui::GetFont();
  const std::optional<workbench::large::LargeInfo> info = workbench.large_info(tab.path);
  if (!info) {
    const char* text = "Loading\u2026";
    const ImVec2 size = ui_font->CalcTextSizeA(kHeaderLabelSize, FLT_MAX, 0.0f, text);
    draw->AddText(
        ui_font, kHeaderLabelSize,
        ImVec2((tab.min.x + tab.max.x - size.x) / 2, (tab.min.y + tab.max.y - size.y) / 2),
        theme.colour(kMutedText), text);
    return;
  }
  const ImVec2 header_max(tab.max.x, tab.min.y + kLargeHeaderHeight);
  draw->AddRectFilled(tab.min, header_max, theme.colour(kToolbar));
  const std::string header = large_header(*info);
  const float header_height =
      ui_font->CalcTextSizeA(kHeaderLabelSize, FLT_MAX, 0.0f, header.c_str()).y;
  draw->PushClipRect(tab.min, header_max, true);
  draw->AddText(ui_font, kHeaderLabelSize,
                ImVec2(tab.min.x + 10.0f, tab.min.y + (kLargeHeaderHeight - header_height) / 2),
                theme.colour(kMutedText), header.c_str());
  draw->PopClipRect();
  if (!info->indexed) return;

  ImFont* mono = tab.mono != nullptr ? tab.mono : ui_font;
  const float char_width = std::max(mono->CalcTextSizeA(kLineSize, FLT_MAX, 0.0f, "0").x, 4.0f);
  const float gutter =
      char_width * static_cast<float>(std::max<std::size_t>(digits(info->lines), 2) + 2);
  const float line_height = mono->CalcTextSizeA(kLineSize, FLT_MAX, 0.0f, "0").y;

  ImGui::SetCursorScreenPos(ImVec2(tab.min.x, header_max.y));
  const ImVec2 child_size(tab.max.x - tab.min.x, std::max(tab.max.y - header_max.y, 1.0f));
  const std::string id = fmt::format("large-file-{}", tab.view);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  if (ImGui::BeginChild(id.c_str(), child_size, ImGuiChildFlags_None,
                        ImGuiWindowFlags_HorizontalScrollbar)) {
    ImDrawList* rows = ImGui::GetWindowDrawList();
    // The toolkit counts rows in an int: a file of more lines shows the first.
    const int row_count = static_cast<int>(std::min<std::uint64_t>(info->lines, INT_MAX));
    ImGuiListClipper clipper;
    clipper.Begin(row_count, kLargeRowHeight);
    while (clipper.Step()) {
      const auto first = static_cast<std::uint64_t>(clipper.DisplayStart);
      const auto count = static_cast<std::uint64_t>(clipper.DisplayEnd - clipper.DisplayStart);
      if (count == 0) continue;
      wanted.push_back(LargeLinesWanted{tab.path, first, count});
      const workbench::large::CachedLines cached = workbench.large_lines(tab.path, first, count);
      std::size_t widest = 0;
      for (const std::string& line : cached.lines) {
        widest = std::max(widest, core::unicode::scalar_count(line));
      }
      const ImVec2 top_left = ImGui::GetCursorScreenPos();
      const float width = std::max(static_cast<float>(widest) * char_width + gutter + kExtraWidth,
                                   ImGui::GetContentRegionAvail().x);
      ImGui::Dummy(ImVec2(width, static_cast<float>(count) * kLargeRowHeight));
      for (std::size_t i = 0; i < cached.lines.size(); ++i) {
        const std::uint64_t line = cached.first + i;
        const float y = top_left.y + kLargeRowHeight * static_cast<float>(line - first) +
                        (kLargeRowHeight - line_height) / 2;
        const std::string number = std::to_string(line + 1);
        const float number_width = mono->CalcTextSizeA(kLineSize, FLT_MAX, 0.0f, number.c_str()).x;
        rows->AddText(mono, kLineSize, ImVec2(top_left.x + gutter - char_width - number_width, y),
                      theme.colour(kMutedText), number.c_str());
        const std::string text = shown_text(cached.lines[i]);
        rows->AddText(mono, kLineSize, ImVec2(top_left.x + gutter, y), theme.colour(kLineText),
                      text.c_str());
      }
    }
  }
  ImGui::EndChild();
  ImGui::PopStyleVar();
}

bool load_wanted_lines(workbench::session::Workbench& workbench,
                       const std::vector<LargeLinesWanted>& wanted) {
  bool changed = false;
  for (const LargeLinesWanted& range : wanted) {
    changed = workbench.load_large_lines(range.path, range.first, range.count) || changed;
  }
  return changed;
}

}  // namespace vem::ui::editor
