#pragma once

// Files compiled into the executable by the build (vemi_embed_file).

#include <span>

namespace vem::native::embedded {

// The window icon: a 256 by 256 RGBA PNG.
extern const std::span<const unsigned char> window_icon_png;

// The built-in fonts: Inter Regular and Medium, JetBrains Mono Regular, Bold
// and Italic (drawn without ligatures, which ImGui does not shape).
extern const std::span<const unsigned char> font_inter;
extern const std::span<const unsigned char> font_inter_medium;
extern const std::span<const unsigned char> font_mono;
extern const std::span<const unsigned char> font_mono_bold;
extern const std::span<const unsigned char> font_mono_italic;

}  // namespace vem::native::embedded
