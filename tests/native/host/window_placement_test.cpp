// Where a new window opens.

#include "native/host/window_placement.h"

#include <gtest/gtest.h>

namespace vem::native::host {
namespace {

using core::config::WindowGeometry;

TEST(WindowPlacement, SavedGeometryCascadeAndDefault) {
  struct Case {
    const char* name;
    std::optional<WindowGeometry> saved;
    std::optional<WindowGeometry> last;
    int width;
    int height;
    std::optional<std::pair<int, int>> position;
    bool maximized;
  };
  const std::vector<Case> cases = {
      {"saved below the minimum is raised to it", WindowGeometry{100, 50, 500, 300, true},
       std::nullopt, 640, 400, std::pair{100, 50}, true},
      {"saved geometry wins over the cascade", WindowGeometry{10, 20, 900, 700, false},
       WindowGeometry{200, 120, 1280, 800, false}, 900, 700, std::pair{10, 20}, false},
      {"cascades 28 right and down from the last window", std::nullopt,
       WindowGeometry{200, 120, 1000, 700, false}, 1280, 800, std::pair{228, 148}, false},
      {"the first window is placed by the window manager", std::nullopt, std::nullopt, 1280, 800,
       std::nullopt, false},
  };
  for (const Case& c : cases) {
    const gl::WindowAttributes attributes = placement(c.saved, c.last);
    EXPECT_EQ(attributes.title, "vemi") << c.name;
    EXPECT_EQ(attributes.width, c.width) << c.name;
    EXPECT_EQ(attributes.height, c.height) << c.name;
    EXPECT_EQ(attributes.position, c.position) << c.name;
    EXPECT_EQ(attributes.maximized, c.maximized) << c.name;
    EXPECT_EQ(attributes.min_width, 640) << c.name;
    EXPECT_EQ(attributes.min_height, 400) << c.name;
  }
}

}  // namespace
}  // namespace vem::native::host
