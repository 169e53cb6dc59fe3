#pragma once

// The image tab's view: a toolbar with the zoom buttons and an information
// line, and the picture over a checkerboard, zoomed, fitted or panned, with
// GIF animation. It reads the window's image state and keeps its own zoom
// and textures; it records what must happen after the pass (zoom changes,
// the next repaint) instead of doing it while drawing.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "imgui.h"
#include "ui/editor/image_zoom.h"
#include "ui/editor/theme_colours.h"
#include "ui/editor/user_textures.h"
#include "workbench/images/image_states.h"
#include "workbench/session/workbench.h"

namespace vem::ui::editor {

// The textures of one image path's current decode.
struct Uploaded {
  std::vector<ImTextureData*> textures;  // one per frame, made on first use
  workbench::images::SharedImage image;
  std::uint64_t generation = 0;
  double started = 0;  // the toolkit's time when made: the animation clock
};

// The image views of one editor area.
struct ImageViews {
  UserTextures textures;
  ImTextureData* checker = nullptr;
  std::array<ImU32, 2> checker_colors{};
  std::map<std::uint64_t, Zoom> zooms;  // by view id; none: fitted
  std::map<std::string, Uploaded> uploaded;
};

struct SetZoom {
  std::uint64_t view = 0;
  Zoom zoom;
};
// The window must be drawn again after this many seconds (animation).
struct RepaintAfter {
  double seconds = 0;
};
using ImageAction = std::variant<SetZoom, RepaintAfter>;

struct ImageTab {
  std::uint64_t view = 0;
  std::string path;
  ImVec2 min;  // the tab's rectangle, screen coordinates
  ImVec2 max;
};

// Draws the tab inside the current window.
void image_ui(ImageViews& views, const workbench::session::Workbench& workbench,
              const ImageTab& tab, const ThemeColours& theme, std::vector<ImageAction>& actions);

// After the pass: stores the zoom changes (repaints are the host's).
void apply_image_actions(ImageViews& views, const std::vector<ImageAction>& actions);

// Before the tabs are drawn: forgets the textures of paths without image
// state and the zoom of views that are no longer image tabs.
void drop_unused(ImageViews& views, const std::function<bool(const std::string&)>& has_state,
                 const std::set<std::uint64_t>& image_views);

// The information line before shortening.
std::string image_info_line(const core::image::DecodedImage& image, float zoom,
                            const std::optional<std::string>& error);

}  // namespace vem::ui::editor
