#pragma once

// Which animation frame shows at a moment, and the reduction of a frame too
// large for the renderer's textures.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/image/decoded_image.h"

namespace vem::ui::editor {

struct FrameChoice {
  std::size_t index = 0;
  std::optional<double> repaint_after;  // seconds until the next frame; none: still
};

// The frame shown `elapsed` seconds after the animation started: it loops
// forever, or stops on the last frame after `loops` plays.
FrameChoice choose_frame(const core::image::DecodedImage& image, double elapsed);

struct TexturePixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// The frame as a texture at most `max_side` texels a side: reduced by the
// smallest whole factor that fits, each texel taken from one source pixel.
TexturePixels fit_texture(std::span<const std::uint8_t> rgba, std::uint32_t width,
                          std::uint32_t height, std::uint32_t max_side);

}  // namespace vem::ui::editor
