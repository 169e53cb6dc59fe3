#pragma once

// The built-in fonts compiled into the executable, in the form the window
// shell's Fonts takes them.

#include "ui/shell/fonts.h"

namespace vem::native::desktop {

ui::shell::BuiltinFonts builtin_fonts();

}  // namespace vem::native::desktop
