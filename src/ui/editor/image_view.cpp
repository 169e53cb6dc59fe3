#include "ui/editor/image_view.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/unicode/utf8.h"
#include "imgui_internal.h"
#include "ui/editor/image_frames.h"

namespace vem::ui::editor {
namespace {

using core::image::DecodedImage;

constexpr float kLabelSize = 13.5f;
constexpr float kToolbarHeight = 28.0f;
// The wheel's steps as the view uses them: points of panning, and the zoom
// factor of one step with Ctrl held.
constexpr float kWheelPoints = 40.0f;
constexpr float kWheelZoom = 1.1f;
constexpr float kTile = 256.0f;         // points of one checker texture tile
constexpr std::uint32_t kChecker = 32;  // texels a side of the checker texture

enum class ZoomAction { In, Out, Actual, Fit };

ImVec2 text_size(const char* text) {
  return ImGui::GetFont()->CalcTextSizeA(kLabelSize, FLT_MAX, 0.0f, text);
}

// The text cut at its end, counting characters, with "…" so that it fits.
std::string elide_end(const std::string& text, float width) {
  if (text_size(text.c_str()).x <= width) return text;
  std::size_t end = text.size();
  while (end > 0) {
    end = core::unicode::scalar_start(text, end - 1);
    std::string cut = text.substr(0, end) + "\u2026";
    if (text_size(cut.c_str()).x <= width) return cut;
  }
  return std::string();
}

std::string file_size(std::uint64_t bytes) {
  if (bytes < 1024) return fmt::format("{} B", bytes);
  if (bytes < 1'048'576) return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024.0);
  return fmt::format("{:.1f} MB", static_cast<double>(bytes) / 1'048'576.0);
}

void draw_centred(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::string& text, ImU32 colour) {
  const ImVec2 size = text_size(text.c_str());
  const ImVec2 at((min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2);
  draw->AddText(ImGui::GetFont(), kLabelSize, at, colour, text.c_str());
}

// The renderer's nearest-texel or linear sampling for what follows, where
// the renderer offers the choice.
void set_sampling(ImDrawList* draw, bool nearest) {
  const ImGuiPlatformIO& platform = ImGui::GetPlatformIO();
  const ImDrawCallback callback =
      nearest ? platform.DrawCallback_SetSamplerNearest : platform.DrawCallback_SetSamplerLinear;
  if (callback != nullptr) draw->AddCallback(callback, nullptr);
}

std::uint32_t largest_texture_side() {
  const ImGuiPlatformIO& platform = ImGui::GetPlatformIO();
  const int side = std::min(platform.Renderer_TextureMaxWidth, platform.Renderer_TextureMaxHeight);
  return side > 0 ? static_cast<std::uint32_t>(side) : std::numeric_limits<std::uint32_t>::max();
}

void ensure_checker(ImageViews& views, const ThemeColours& theme) {
  const std::array<ImU32, 2> colours = {theme.colour(kCheckerA), theme.colour(kCheckerB)};
  if (views.checker != nullptr && colours == views.checker_colors) return;
  if (views.checker != nullptr) views.textures.release(views.checker);
  std::vector<std::uint8_t> rgba(std::size_t{kChecker} * kChecker * 4);
  for (std::uint32_t y = 0; y < kChecker; ++y) {
    for (std::uint32_t x = 0; x < kChecker; ++x) {
      const ImU32 c = colours[(x + y) % 2];
      std::uint8_t* p = &rgba[(std::size_t{y} * kChecker + x) * 4];
      p[0] = static_cast<std::uint8_t>(c >> IM_COL32_R_SHIFT);
      p[1] = static_cast<std::uint8_t>(c >> IM_COL32_G_SHIFT);
      p[2] = static_cast<std::uint8_t>(c >> IM_COL32_B_SHIFT);
      p[3] = static_cast<std::uint8_t>(c >> IM_COL32_A_SHIFT);
    }
  }
  views.checker = views.textures.create(kChecker, kChecker, rgba);
  views.checker_colors = colours;
}

void draw_checker(ImDrawList* draw, ImTextureData* checker, ImRect picture, ImRect area) {
  ImRect visible = picture;
  visible.ClipWithFull(area);
  if (visible.GetWidth() <= 0 || visible.GetHeight() <= 0) return;
  set_sampling(draw, true);
  const float first_x = picture.Min.x + std::floor((visible.Min.x - picture.Min.x) / kTile) * kTile;
  const float first_y = picture.Min.y + std::floor((visible.Min.y - picture.Min.y) / kTile) * kTile;
  for (float y = first_y; y < visible.Max.y; y += kTile) {
    for (float x = first_x; x < visible.Max.x; x += kTile) {
      ImRect tile(x, y, x + kTile, y + kTile);
      const ImVec2 origin = tile.Min;
      tile.ClipWithFull(visible);
      if (tile.GetWidth() <= 0 || tile.GetHeight() <= 0) continue;
      const ImVec2 uv0((tile.Min.x - origin.x) / kTile, (tile.Min.y - origin.y) / kTile);
      const ImVec2 uv1((tile.Max.x - origin.x) / kTile, (tile.Max.y - origin.y) / kTile);
      draw->AddImage(checker->GetTexRef(), tile.Min, tile.Max, uv0, uv1);
    }
  }
  set_sampling(draw, false);
}

Uploaded& uploaded_for(ImageViews& views, const std::string& path,
                       const workbench::images::ImageInfo& info) {
  const auto found = views.uploaded.find(path);
  if (found != views.uploaded.end() && found->second.generation == info.generation) {
    return found->second;
  }
  Uploaded fresh;
  fresh.textures.assign(info.image->frames.size(), nullptr);
  fresh.image = info.image;
  fresh.generation = info.generation;
  fresh.started = ImGui::GetTime();
  if (found != views.uploaded.end()) {
    for (ImTextureData* texture : found->second.textures) {
      if (texture != nullptr) views.textures.release(texture);
    }
    found->second = std::move(fresh);
    return found->second;
  }
  return views.uploaded.emplace(path, std::move(fresh)).first->second;
}

ImTextureData* frame_texture(ImageViews& views, Uploaded& uploaded, std::size_t index) {
  if (uploaded.textures[index] == nullptr) {
    const DecodedImage& image = *uploaded.image;
    const TexturePixels pixels =
        fit_texture(image.frames[index].rgba, image.width, image.height, largest_texture_side());
    uploaded.textures[index] = views.textures.create(pixels.width, pixels.height, pixels.rgba);
  }
  return uploaded.textures[index];
}

// Lays out and draws the toolbar's buttons from the right; the clicked one's
// action and the left edge of the leftmost button.
std::pair<std::optional<ZoomAction>, float> toolbar_buttons(ImDrawList* draw, ImVec2 min,
                                                            ImVec2 max, const Zoom& zoom,
                                                            float current,
                                                            const ThemeColours& theme) {
  struct Button {
    const char* label;
    const char* tooltip;
    ZoomAction action;
    bool active;
  };
  const Button buttons[] = {
      {"+", "Zoom in", ZoomAction::In, false},
      {"\u2212", "Zoom out", ZoomAction::Out, false},
      {"1:1", "Actual size (double click)", ZoomAction::Actual,
       std::fabs(current - 1.0f) <= 0.0001f},
      {"Fit", "Fit to the view (double click)", ZoomAction::Fit, zoom.fit},
  };
  std::optional<ZoomAction> clicked;
  float right = max.x - 6.0f;
  for (const Button& button : buttons) {
    const float width = text_size(button.label).x + 16.0f;
    const ImVec2 at(right - width, min.y + 4.0f);
    ImGui::SetCursorScreenPos(at);
    if (ImGui::InvisibleButton(button.label, ImVec2(width, 20.0f)) && !clicked) {
      clicked = button.action;
    }
    const bool hovered = ImGui::IsItemHovered();
    ImGui::SetItemTooltip("%s", button.tooltip);
    const ImVec2 end(at.x + width, at.y + 20.0f);
    if (button.active || hovered) {
      draw->AddRectFilled(at, end, theme.colour(button.active ? kActiveButton : kHoveredButton),
                          3.0f);
    }
    draw_centred(draw, at, end, button.label,
                 theme.colour(button.active || hovered ? kStrongText : kMutedText));
    right = at.x - 4.0f;
  }
  return {clicked, right + 4.0f};
}

}  // namespace

std::string image_info_line(const DecodedImage& image, float zoom,
                            const std::optional<std::string>& error) {
  std::vector<std::string> parts;
  switch (image.kind) {
    case core::image::ImageKind::Png:
      parts.emplace_back("PNG");
      break;
    case core::image::ImageKind::Gif:
      parts.emplace_back("GIF");
      break;
    case core::image::ImageKind::Jpeg:
      parts.emplace_back("JPEG");
      break;
  }
  parts.push_back(fmt::format("{} \u00d7 {}", image.width, image.height));
  parts.push_back(file_size(image.bytes));
  if (image.frames.size() > 1) {
    std::chrono::nanoseconds total{0};
    for (const core::image::Frame& frame : image.frames)
      total += frame.delay;
    parts.push_back(fmt::format("{} frames, {:.1f} s{}", image.frames.size(),
                                std::chrono::duration<double>(total).count(),
                                image.truncated ? " (more not shown)" : ""));
  }
  parts.push_back(fmt::format("{:.0f}%", zoom * 100.0f));
  if (error) parts.push_back(fmt::format("Cannot read it again: {}", *error));
  std::string line;
  for (const std::string& part : parts) {
    if (!line.empty()) line += "  \u00b7  ";
    line += part;
  }
  return line;
}

void image_ui(ImageViews& views, const workbench::session::Workbench& workbench,
              const ImageTab& tab, const ThemeColours& theme, std::vector<ImageAction>& actions) {
  views.textures.collect();
  const std::optional<workbench::images::ImageInfo> info = workbench.image_info(tab.path);
  if (!info) return;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(tab.min, tab.max, true);
  if (!info->image) {
    draw_centred(draw, tab.min, tab.max,
                 info->error ? fmt::format("Cannot show this image: {}", *info->error)
                             : std::string("Loading\u2026"),
                 theme.colour(kMutedText));
    draw->PopClipRect();
    return;
  }
  Uploaded& uploaded = uploaded_for(views, tab.path, *info);
  const DecodedImage& image = *uploaded.image;

  const ImVec2 bar_max(tab.max.x, tab.min.y + kToolbarHeight);
  draw->AddRectFilled(tab.min, bar_max, theme.colour(kToolbar));
  draw->AddLine(ImVec2(tab.min.x, tab.min.y + 27.5f), ImVec2(tab.max.x, tab.min.y + 27.5f),
                theme.colour(kToolbarLine), 1.0f);
  const ImRect area(ImVec2(tab.min.x, bar_max.y), tab.max);
  const ImVec2 area_size(std::max(area.GetWidth(), 1.0f), std::max(area.GetHeight(), 1.0f));
  const ImVec2 centre = area.GetCenter();

  const float fit = fit_scale(area.GetSize(), image.width, image.height);
  const auto stored = views.zooms.find(tab.view);
  Zoom zoom = stored != views.zooms.end() ? stored->second : Zoom{};
  const auto current = [&] { return zoom.fit ? fit : zoom.scale; };

  const std::string salt = fmt::format("image-view-{}", tab.view);
  ImGui::PushID(salt.c_str());
  const auto [clicked, leftmost] = toolbar_buttons(draw, tab.min, bar_max, zoom, current(), theme);

  ImGui::SetCursorScreenPos(area.Min);
  ImGui::InvisibleButton("image-area", area_size);
  const bool hovered = ImGui::IsItemHovered();
  const bool dragging =
      ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f);
  if (hovered) {
    // The wheel is this view's: nothing behind it scrolls.
    ImGui::SetItemKeyOwner(ImGuiKey_MouseWheelY);
    ImGui::SetItemKeyOwner(ImGuiKey_MouseWheelX);
  }
  ImGui::PopID();
  draw->AddRectFilled(area.Min, area.Max, theme.colour(kAreaBackground));

  if (clicked) {
    const float now = current();
    switch (*clicked) {
      case ZoomAction::In:
        zoom = zoom_about(zoom, now, zoom_in_step(now), ImVec2(0, 0));
        break;
      case ZoomAction::Out:
        zoom = zoom_about(zoom, now, zoom_out_step(now), ImVec2(0, 0));
        break;
      case ZoomAction::Actual:
        zoom = zoom_about(zoom, now, 1.0f, ImVec2(0, 0));
        break;
      case ZoomAction::Fit:
        zoom = Zoom{};
        break;
    }
  }
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 mouse = ImGui::IsMousePosValid() ? io.MousePos : centre;
  const ImVec2 from_centre(mouse.x - centre.x, mouse.y - centre.y);
  if (hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
    if (!zoom.fit && std::fabs(zoom.scale - fit) > 0.0001f) {
      zoom = Zoom{};
    } else {
      zoom = zoom_about(zoom, current(), 1.0f, from_centre);
    }
  }
  const auto pan_by = [&](ImVec2 delta) {
    if (zoom.fit) {
      zoom = Zoom::factor(fit, delta);
    } else {
      zoom.pan = ImVec2(zoom.pan.x + delta.x, zoom.pan.y + delta.y);
    }
  };
  if (hovered && (io.MouseWheel != 0.0f || io.MouseWheelH != 0.0f)) {
    if (io.KeyCtrl && io.MouseWheel != 0.0f) {
      const float now = current();
      const float scale = std::clamp(now * std::pow(kWheelZoom, io.MouseWheel), kMinZoom, kMaxZoom);
      zoom = zoom_about(zoom, now, scale, from_centre);
    } else {
      pan_by(ImVec2(io.MouseWheelH * kWheelPoints, io.MouseWheel * kWheelPoints));
    }
  }
  if (dragging && (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f)) pan_by(io.MouseDelta);
  if (!zoom.fit) {
    zoom.pan = clamp_pan(zoom.pan, zoom.scale, image.width, image.height, area.GetSize());
  }
  const Zoom before = stored != views.zooms.end() ? stored->second : Zoom{};
  if (!(zoom == before)) actions.push_back(SetZoom{tab.view, zoom});

  // The picture's rectangle, its corner on whole points.
  const float scale = current();
  const ImVec2 size(std::max(scale * static_cast<float>(image.width), 1.0f),
                    std::max(scale * static_cast<float>(image.height), 1.0f));
  const ImVec2 middle = zoom.fit ? centre : ImVec2(centre.x + zoom.pan.x, centre.y + zoom.pan.y);
  const ImVec2 corner(std::round(middle.x - size.x / 2), std::round(middle.y - size.y / 2));
  const ImRect picture(corner, ImVec2(corner.x + size.x, corner.y + size.y));

  ensure_checker(views, theme);
  draw->PushClipRect(area.Min, area.Max, true);
  draw_checker(draw, views.checker, picture, area);

  const FrameChoice frame = choose_frame(image, ImGui::GetTime() - uploaded.started);
  if (frame.repaint_after) actions.push_back(RepaintAfter{*frame.repaint_after});
  ImTextureData* texture = frame_texture(views, uploaded, frame.index);
  set_sampling(draw, scale >= 1.0f);
  draw->AddImage(texture->GetTexRef(), picture.Min, picture.Max);
  set_sampling(draw, false);
  draw->PopClipRect();

  const float line_width = std::max(0.0f, (leftmost - 4.0f) - tab.min.x - 16.0f);
  const std::string line = elide_end(image_info_line(image, scale, info->error), line_width);
  const float line_height = text_size(line.c_str()).y;
  draw->AddText(ImGui::GetFont(), kLabelSize,
                ImVec2(tab.min.x + 10.0f, tab.min.y + (kToolbarHeight - line_height) / 2),
                theme.colour(kMutedText), line.c_str());
  draw->PopClipRect();

  if (dragging) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
  } else if (hovered && (size.x > area.GetWidth() || size.y > area.GetHeight())) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  }
}

void apply_image_actions(ImageViews& views, const std::vector<ImageAction>& actions) {
  for (const ImageAction& action : actions) {
    if (const auto* set = std::get_if<SetZoom>(&action)) views.zooms[set->view] = set->zoom;
  }
}

void drop_unused(ImageViews& views, const std::function<bool(const std::string&)>& has_state,
                 const std::set<std::uint64_t>& image_views) {
  for (auto it = views.uploaded.begin(); it != views.uploaded.end();) {
    if (has_state(it->first)) {
      ++it;
      continue;
    }
    for (ImTextureData* texture : it->second.textures) {
      if (texture != nullptr) views.textures.release(texture);
    }
    it = views.uploaded.erase(it);
  }
  std::erase_if(views.zooms, [&](const auto& entry) { return !image_views.contains(entry.first); });
}

}  // namespace vem::ui::editor
