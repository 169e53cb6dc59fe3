#pragma once

// Where and how large a new window opens: its saved geometry raised to the
// minimum inner size, else 1280 by 800 moved 28 right and down from the last
// window (the window manager places the first one).

#include <optional>

#include "core/config/app_state.h"
#include "native/gl/window_gl.h"

namespace vem::native::host {

inline constexpr int kMinWidth = 640;
inline constexpr int kMinHeight = 400;
inline constexpr int kDefaultWidth = 1280;
inline constexpr int kDefaultHeight = 800;
inline constexpr int kCascade = 28;

// `last` is the geometry of the last open window, when windows are open.
gl::WindowAttributes placement(const std::optional<core::config::WindowGeometry>& saved,
                               const std::optional<core::config::WindowGeometry>& last);

}  // namespace vem::native::host
