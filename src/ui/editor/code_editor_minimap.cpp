#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "ui/editor/code_editor_frame.h"

namespace vem::ui::editor {
namespace {

constexpr int kPictureWidth = 120;
constexpr float kPictureLeft = 6.0f;

ImU32 minimap_dimmed(ImU32 colour) {
  const auto channel = [&](int shift) {
    const auto value = static_cast<float>((colour >> shift) & 0xff);
    return static_cast<ImU32>(std::min(std::lround(value * 0.75f), 255L)) << shift;
  };
  return channel(IM_COL32_R_SHIFT) | channel(IM_COL32_G_SHIFT) | channel(IM_COL32_B_SHIFT) |
         channel(IM_COL32_A_SHIFT);
}

// A key for the theme: the colours the picture is drawn with.
std::uint64_t minimap_theme_key(const CodeFrame& f) {
  std::uint64_t key = 1469598103934665603ull;
  for (std::size_t i = 73; i < 131; ++i)
    key = (key ^ f.colour(i)) * 1099511628211ull;
  return key;
}

void draw_picture(CodeFrame& f, std::size_t first, std::size_t count, std::uint64_t theme) {
  auto& picture = f.minimap();
  const std::size_t lines = f.doc.len_lines();
  const std::size_t end = std::min(first + count, lines);
  const int height = static_cast<int>(std::max<std::size_t>(count, 1) * 2);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPictureWidth) * height * 4, 0);
  const std::vector<vem::editor::syntax::Span>& spans =
      cached_highlights(f.minimap_highlights(), f.open, first, end);
  const std::size_t tab = f.source.cache.tab_width();
  auto span = spans.begin();
  for (std::size_t line = first; line < end; ++line) {
    const std::size_t start = f.doc.text.line_to_char(line);
    const std::string text = f.doc.text.substr(
        start, std::min(start + kPictureWidth * 4, start + f.source.cache.line(f.doc, line).chars));
    std::size_t column = 0;
    std::size_t pos = start;
    const std::size_t row = (line - first) * 2;
    for (std::size_t i = 0; i < text.size() && column < kPictureWidth;) {
      const core::unicode::DecodedScalar decoded = core::unicode::decode_utf8(text, i);
      const char32_t c = decoded.scalar;
      i += std::max<std::size_t>(decoded.length, 1);
      if (c == '\t') {
        column = (column / tab + 1) * tab;
      } else if (c == ' ' || c == 11 || c == 12 || c == 13 || core::unicode::is_white_space(c)) {
        ++column;
      } else {
        while (span != spans.end() && span->end <= pos)
          ++span;
        const bool covered = span != spans.end() && span->start <= pos;
        const ImU32 colour =
            minimap_dimmed(f.colour(covered ? 106 + static_cast<std::size_t>(span->kind) : 73));
        std::uint8_t* px = &rgba[(row * kPictureWidth + column) * 4];
        px[0] = static_cast<std::uint8_t>(colour >> IM_COL32_R_SHIFT);
        px[1] = static_cast<std::uint8_t>(colour >> IM_COL32_G_SHIFT);
        px[2] = static_cast<std::uint8_t>(colour >> IM_COL32_B_SHIFT);
        px[3] = static_cast<std::uint8_t>(colour >> IM_COL32_A_SHIFT);
        ++column;
      }
      ++pos;
    }
  }
  if (!picture.store) picture.store = std::make_unique<UserTextures>();
  if (picture.texture) picture.store->release(picture.texture);
  picture.store->collect();
  picture.texture = picture.store->create(kPictureWidth, static_cast<std::uint32_t>(height), rgba);
  picture.height = height;
  picture.path = f.open.path;
  picture.generation = f.open.generation;
  picture.first = first;
  picture.count = count;
  picture.theme = theme;
  picture.filled = true;
}

}  // namespace

void code_minimap(CodeFrame& f) {
  if (f.g.minimap_width <= 0) return;
  const CodeGeometry& g = f.g;
  ViewState& state = f.state();
  const ImRect m(g.right + kBarSize, g.top, g.rect_right, g.rect_bottom);
  const std::size_t n =
      static_cast<std::size_t>(std::max(std::floor((m.Max.y - g.top) * 0.5f), 1.0f));
  const std::size_t lines = f.doc.len_lines();
  std::size_t first = 0;
  if (lines > n) {
    const double ratio = state.max_scroll_y > 0 ? state.scroll.y / state.max_scroll_y : 0.0;
    first = static_cast<std::size_t>(std::llround(ratio * static_cast<double>(lines - n)));
  }
  const std::uint64_t theme = minimap_theme_key(f);
  auto& picture = f.minimap();
  if (!picture.filled || picture.path != f.open.path || picture.generation != f.open.generation ||
      picture.first != first || picture.count != n || picture.theme != theme) {
    draw_picture(f, first, n, theme);
  }

  const ImGuiID id =
      ImGui::GetCurrentWindow()->GetID(fmt::format("minimap-{}", f.in.group).c_str());
  ImGui::ItemAdd(m, id, nullptr, ImGuiItemFlags_NoNav);
  const bool hovered = ImGui::ItemHoverable(m, id, ImGuiItemFlags_None);
  if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) f.drag() = DragMinimap{};
  const bool dragging = std::holds_alternative<DragMinimap>(f.drag());
  if (dragging) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
      f.drag() = std::monostate{};
    } else if (ImGui::IsMousePosValid(&mouse)) {
      const std::size_t line =
          static_cast<std::size_t>(std::max((mouse.y - g.top) * 0.5f, 0.0f)) + first;
      const auto r = static_cast<float>(f.source.folds.row_of(std::min(line, lines - 1)));
      state.scroll.y =
          std::clamp(static_cast<double>(r * g.row_height + kTopPad - g.view_height * 0.5f), 0.0,
                     state.max_scroll_y);
      f.out.repaint = true;
    }
  }

  f.draw->PushClipRect(m.Min, m.Max, true);
  if (picture.texture) {
    const ImVec2 at(m.Min.x + kPictureLeft, g.top);
    f.draw->AddImage(picture.texture->GetTexRef(), at,
                     ImVec2(at.x + kPictureWidth, at.y + static_cast<float>(picture.height)));
  }
  const auto v = static_cast<float>(std::max(state.scroll.y - kTopPad, 0.0) / g.row_height);
  const std::size_t top_line = line_of_row(f.source.folds, static_cast<std::size_t>(v));
  const float y0 =
      g.top +
      (static_cast<float>(top_line) + (v - std::floor(v)) - static_cast<float>(first)) * 2.0f;
  const float height = std::max(g.view_height / g.row_height * 2.0f, 4.0f);
  f.draw->AddRectFilled(ImVec2(m.Min.x, y0), ImVec2(m.Max.x, y0 + height),
                        f.colour(hovered || dragging ? 99 : 98));
  f.draw->AddLine(ImVec2(m.Min.x + 0.5f, g.top), ImVec2(m.Min.x + 0.5f, m.Max.y), f.colour(27),
                  1.0f);
  f.draw->PopClipRect();
}

}  // namespace vem::ui::editor
