#pragma once

// Turns and mirrors an RGBA picture as an EXIF orientation asks, so that it
// shows upright.

#include <cstdint>
#include <vector>

namespace vem::core::image {

struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4
};

// Orientation 1 to 8 as EXIF numbers them; 5 to 8 swap width and height.
// Any other value leaves the picture as it is.
Picture apply_orientation(Picture picture, std::uint16_t orientation);

}  // namespace vem::core::image
