#include "ui/tab_scroll/tab_strip.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/shell/icons.h"
#include "ui/widgets/widgets.h"

namespace vem::ui::tab_scroll {
namespace {

ImGuiID strip_key(ImGuiID id, const char* part) {
  return ImHashStr(part, 0, id);
}

float strip_clamp_offset(float offset, float total, float view_width) {
  return std::clamp(offset, 0.0f, std::max(total - view_width, 0.0f));
}

// The offset that shows the tab at `index` whole.
float strip_reveal_offset(const TabStrip& strip, std::size_t index, float offset) {
  const float start = strip.starts[index];
  const float end = start + strip.widths[index];
  const float view = strip.area.GetWidth();
  if (start < offset) return start;
  if (end > offset + view) return std::min(end - view, start);
  return offset;
}

// One of the three 20 × 22 controls; true when clicked.
bool strip_control(ImGuiID id, int salt, const ImRect& rect, shell::Icon icon, bool enabled,
                   const char* tooltip) {
  ImGui::SetCursorScreenPos(rect.Min);
  ImGui::PushID(static_cast<int>(id));
  ImGui::PushID("scroll");
  ImGui::PushID(salt);
  ImGui::BeginDisabled(!enabled);
  const bool clicked = ImGui::InvisibleButton("##control", rect.GetSize()) && enabled;
  ImGui::EndDisabled();
  const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
  ImGui::PopID();
  ImGui::PopID();
  ImGui::PopID();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImU32 colour = widgets::colour(enabled ? 34 : 35);
  if (hovered) {
    draw->AddRectFilled(rect.Min, rect.Max, widgets::colour(16), 3.0f);
    if (enabled) colour = widgets::colour(32);
    ImGui::SetTooltip("%s", tooltip);
  }
  shell::paint(draw, rect.Min, rect.Max, icon, colour, 12.0f);
  return clicked;
}

}  // namespace

State load_state(ImGuiID id) {
  ImGuiStorage* storage = ImGui::GetStateStorage();
  State state;
  state.tracked = storage->GetBool(strip_key(id, "tracked"), false);
  const auto high = static_cast<std::uint32_t>(storage->GetInt(strip_key(id, "active-high"), 0));
  const auto low = static_cast<std::uint32_t>(storage->GetInt(strip_key(id, "active-low"), 0));
  state.active = (static_cast<std::uint64_t>(high) << 32) | low;
  state.offset = storage->GetFloat(strip_key(id, "offset"), 0.0f);
  state.width = storage->GetFloat(strip_key(id, "width"), 0.0f);
  return state;
}

void store_state(ImGuiID id, const State& state) {
  ImGuiStorage* storage = ImGui::GetStateStorage();
  storage->SetBool(strip_key(id, "tracked"), state.tracked);
  storage->SetInt(strip_key(id, "active-high"), static_cast<int>(state.active >> 32));
  storage->SetInt(strip_key(id, "active-low"), static_cast<int>(state.active & 0xFFFFFFFFu));
  storage->SetFloat(strip_key(id, "offset"), state.offset);
  storage->SetFloat(strip_key(id, "width"), state.width);
}

std::vector<float> fit(const std::vector<float>& desired, const std::vector<float>& minimum,
                       float available) {
  const std::size_t n = std::min(desired.size(), minimum.size());
  std::vector<float> floors(n);
  float desired_sum = 0.0f;
  float floor_sum = 0.0f;
  float widest = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    floors[i] = std::min(minimum[i], desired[i]);
    desired_sum += desired[i];
    floor_sum += floors[i];
    widest = std::max(widest, desired[i]);
  }
  if (available >= desired_sum) return std::vector<float>(desired.begin(), desired.begin() + n);
  if (available <= floor_sum) return floors;
  const auto capped = [&](float cap) {
    std::vector<float> widths(n);
    for (std::size_t i = 0; i < n; ++i)
      widths[i] = std::max(std::min(desired[i], cap), floors[i]);
    return widths;
  };
  float lo = 0.0f;
  float hi = widest;
  for (int step = 0; step < 40; ++step) {
    const float mid = (lo + hi) / 2.0f;
    const std::vector<float> widths = capped(mid);
    if (std::accumulate(widths.begin(), widths.end(), 0.0f) <= available) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return capped(lo);
}

float step_left(const std::vector<float>& widths, float offset, float view_width) {
  const float total = std::accumulate(widths.begin(), widths.end(), 0.0f);
  std::vector<float> starts(widths.size());
  float x = 0.0f;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    starts[i] = x;
    x += widths[i];
  }
  for (std::size_t i = widths.size(); i-- > 0;) {
    if (starts[i] < offset - 0.5f) return strip_clamp_offset(starts[i], total, view_width);
  }
  return 0.0f;
}

float step_right(const std::vector<float>& widths, float offset, float view_width) {
  const float total = std::accumulate(widths.begin(), widths.end(), 0.0f);
  float start = 0.0f;
  for (float width : widths) {
    const float end = start + width;
    if (end > offset + view_width + 0.5f)
      return strip_clamp_offset(end - view_width, total, view_width);
    start = end;
  }
  return strip_clamp_offset(offset, total, view_width);
}

bool list_row(const std::string& text, bool active) {
  const float width = std::max(ImGui::GetContentRegionAvail().x, 220.0f);
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  ImGui::PushID(text.c_str());
  const bool clicked = ImGui::InvisibleButton("##tab-row", ImVec2(width, 27.0f));
  const bool hovered = ImGui::IsItemHovered();
  ImGui::PopID();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 max(pos.x + width, pos.y + 27.0f);
  if (hovered) draw->AddRectFilled(pos, max, widgets::colour(18));
  if (active) draw->AddRectFilled(pos, ImVec2(pos.x + 2.0f, max.y), widgets::colour(37));
  const widgets::FontSpec font{nullptr, widgets::kLabelSize};
  const std::string shown = widgets::elide_middle_w(text, font, width - 24.0f);
  draw->AddText(ImGui::GetFont(), font.size,
                ImVec2(pos.x + 12.0f, pos.y + 13.5f - font.size / 2.0f),
                widgets::colour(active ? 33 : 32), shown.c_str());
  if (hovered) ImGui::SetTooltip("%s", text.c_str());
  return clicked;
}

TabStrip TabStrip::make(ImGuiID id, const ImRect& rect, const std::vector<float>& desired,
                        const std::vector<float>& minimum, const std::vector<std::uint64_t>& ids,
                        bool reveal, std::size_t active) {
  TabStrip strip;
  strip.id = id;
  strip.rect = rect;
  strip.area = rect;
  strip.widths = fit(desired, minimum, rect.GetWidth());
  float sum = std::accumulate(strip.widths.begin(), strip.widths.end(), 0.0f);
  if (sum > rect.GetWidth() + 0.5f) {
    strip.overflow = true;
    strip.area.Max.x = std::max(rect.Max.x - kControlsWidth, rect.Min.x);
    strip.widths = fit(desired, minimum, strip.area.GetWidth());
    sum = std::accumulate(strip.widths.begin(), strip.widths.end(), 0.0f);
  }
  strip.total = sum;
  strip.starts.resize(strip.widths.size());
  float x = 0.0f;
  for (std::size_t i = 0; i < strip.widths.size(); ++i) {
    strip.starts[i] = x;
    x += strip.widths[i];
  }
  const State stored = load_state(id);
  const bool valid_active = reveal && active < strip.widths.size() && active < ids.size();
  if (strip.overflow) {
    float offset = stored.offset;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImRect sensed = strip.area;
    sensed.ClipWith(window->ClipRect);
    ImGuiIO& io = ImGui::GetIO();
    if (sensed.Contains(io.MousePos) && (io.MouseWheel != 0.0f || io.MouseWheelH != 0.0f)) {
      // The wheel's steps in points, both directions scrolling the strip.
      constexpr float kWheelStep = 50.0f;
      offset -= (io.MouseWheelH + io.MouseWheel) * kWheelStep;
      io.MouseWheel = 0.0f;
      io.MouseWheelH = 0.0f;
    }
    if (valid_active && (!stored.tracked || std::abs(stored.width - strip.area.GetWidth()) > 0.5f ||
                         stored.active != ids[active])) {
      offset = strip_reveal_offset(strip, active, offset);
    }
    strip.offset = strip_clamp_offset(offset, strip.total, strip.area.GetWidth());
  }
  store_state(
      id, State{valid_active, valid_active ? ids[active] : 0, strip.offset, strip.area.GetWidth()});
  return strip;
}

ImRect TabStrip::tab_rect(std::size_t index) const {
  const float left = rect.Min.x + starts[index] - offset;
  return ImRect(ImVec2(left, rect.Min.y), ImVec2(left + widths[index], rect.Max.y));
}

void TabStrip::push_clip() const {
  ImGui::PushClipRect(area.Min, area.Max, true);
}

void TabStrip::pop_clip() {
  ImGui::PopClipRect();
}

std::optional<std::size_t> TabStrip::controls(const std::vector<std::string>& labels,
                                              std::optional<std::size_t> active) {
  if (!overflow) return std::nullopt;
  const float r = area.Max.x;
  const float cy = (rect.Min.y + rect.Max.y) / 2.0f;
  const float view = area.GetWidth();
  const auto control_rect = [&](float left) {
    return ImRect(ImVec2(left, cy - 11.0f), ImVec2(left + 20.0f, cy + 11.0f));
  };
  float next = offset;
  if (strip_control(id, 0, control_rect(r + 3.0f), shell::Icon::ChevronLeft, offset > 0.5f,
                    "Scroll the tabs left")) {
    next = step_left(widths, offset, view);
  }
  if (strip_control(id, 1, control_rect(r + 25.0f), shell::Icon::ChevronRight,
                    total - 0.5f > offset + view, "Scroll the tabs right")) {
    next = step_right(widths, offset, view);
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (offset > 0.5f) {
    draw->AddLine(ImVec2(rect.Min.x + 0.5f, rect.Min.y + 7.0f),
                  ImVec2(rect.Min.x + 0.5f, rect.Max.y - 7.0f), widgets::colour(28));
  }
  if (total - 0.5f > offset + view) {
    draw->AddLine(ImVec2(r - 0.5f, rect.Min.y + 7.0f), ImVec2(r - 0.5f, rect.Max.y - 7.0f),
                  widgets::colour(28));
  }
  const ImRect all = control_rect(r + 47.0f);
  std::optional<std::size_t> chosen;
  const bool open_list = strip_control(id, 2, all, shell::Icon::ChevronDown, true, "All tabs");
  ImGui::PushID(static_cast<int>(id));
  if (open_list) ImGui::OpenPopup("##all-tabs");
  // Placed every frame: the list's width settles over its first frames, and
  // its right edge stays under the button meanwhile.
  ImGui::SetNextWindowPos(ImVec2(all.Max.x, all.Max.y), ImGuiCond_Always, ImVec2(1.0f, 0.0f));
  if (ImGui::BeginPopup("##all-tabs")) {
    ImGui::BeginChild("##all-tabs-list",
                      ImVec2(0.0f, std::min(420.0f, 27.0f * static_cast<float>(labels.size()))),
                      ImGuiChildFlags_AutoResizeX);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (list_row(labels[i], active == i)) {
        chosen = i;
        ImGui::CloseCurrentPopup();
      }
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
    ImGui::EndPopup();
  }
  ImGui::PopID();
  if (chosen && *chosen < widths.size()) next = strip_reveal_offset(*this, *chosen, next);
  if (next != offset) {
    offset = strip_clamp_offset(next, total, view);
    State state = load_state(id);
    state.offset = offset;
    store_state(id, state);
    widgets::request_repaint(0.0f);
  }
  return chosen;
}

}  // namespace vem::ui::tab_scroll
