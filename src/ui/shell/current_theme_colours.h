#pragma once

// The editor views' colour table read from the theme current on this thread,
// so a change of theme shows on the next frame.

#include "ui/editor/theme_colours.h"
#include "ui/shell/theme.h"

namespace vem::ui::shell {

class CurrentThemeColours final : public editor::ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    return index < kSlotCount ? current().colours[index].u32() : 0;
  }
};

}  // namespace vem::ui::shell
