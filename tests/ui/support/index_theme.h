#pragma once

// A theme whose colour number N paints as red N, so a view test can tell from
// a drawn colour which of the theme's slots a view used.

#include "imgui.h"
#include "ui/editor/theme_colours.h"

namespace vem::ui::test_support {

class IndexInRedTheme final : public editor::ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    return IM_COL32(static_cast<int>(index), 0, 0, 255);
  }
};

}  // namespace vem::ui::test_support
