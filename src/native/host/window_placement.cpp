#include "native/host/window_placement.h"

#include <algorithm>
#include <cmath>

namespace vem::native::host {

gl::WindowAttributes placement(const std::optional<core::config::WindowGeometry>& saved,
                               const std::optional<core::config::WindowGeometry>& last) {
  gl::WindowAttributes attributes;
  attributes.title = "vemi";
  attributes.min_width = kMinWidth;
  attributes.min_height = kMinHeight;
  if (saved) {
    attributes.width = std::max(static_cast<int>(std::lround(saved->width)), kMinWidth);
    attributes.height = std::max(static_cast<int>(std::lround(saved->height)), kMinHeight);
    attributes.position =
        std::pair{static_cast<int>(std::lround(saved->x)), static_cast<int>(std::lround(saved->y))};
    attributes.maximized = saved->maximized;
  } else {
    attributes.width = kDefaultWidth;
    attributes.height = kDefaultHeight;
    if (last) {
      attributes.position = std::pair{static_cast<int>(std::lround(last->x)) + kCascade,
                                      static_cast<int>(std::lround(last->y)) + kCascade};
    }
  }
  return attributes;
}

}  // namespace vem::native::host
