#include "native/desktop/builtin_fonts.h"

#include "native/embedded.h"

namespace vem::native::desktop {

ui::shell::BuiltinFonts builtin_fonts() {
  return ui::shell::BuiltinFonts{embedded::font_inter, embedded::font_inter_medium,
                                 embedded::font_mono, embedded::font_mono_bold,
                                 embedded::font_mono_italic};
}

}  // namespace vem::native::desktop
