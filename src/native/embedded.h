#pragma once

// Files compiled into the executable by the build (vemi_embed_file).

#include <span>

namespace vem::native::embedded {

// The window icon: a 256 by 256 RGBA PNG.
extern const std::span<const unsigned char> window_icon_png;

}  // namespace vem::native::embedded
