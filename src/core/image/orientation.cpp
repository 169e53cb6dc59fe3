#include "core/image/orientation.h"

#include <cstring>

namespace vem::core::image {

Picture apply_orientation(Picture picture, std::uint16_t orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const std::size_t w = picture.width;
  const std::size_t h = picture.height;
  const bool swaps = orientation >= 5;
  Picture out;
  out.width = swaps ? picture.height : picture.width;
  out.height = swaps ? picture.width : picture.height;
  out.rgba.resize(w * h * 4);
  const std::size_t out_w = out.width;
  const std::size_t out_h = out.height;
  for (std::size_t y = 0; y < out_h; ++y) {
    for (std::size_t x = 0; x < out_w; ++x) {
      std::size_t sx = x;
      std::size_t sy = y;
      switch (orientation) {
        case 2:  // mirrored left to right
          sx = w - 1 - x;
          break;
        case 3:  // half turn
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:  // mirrored top to bottom
          sy = h - 1 - y;
          break;
        case 5:  // mirrored along the main diagonal
          sx = y;
          sy = x;
          break;
        case 6:  // a quarter turn clockwise
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:  // mirrored along the other diagonal
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:  // a quarter turn counter-clockwise
          sx = w - 1 - y;
          sy = x;
          break;
        default:
          break;
      }
      std::memcpy(&out.rgba[(y * out_w + x) * 4], &picture.rgba[(sy * w + sx) * 4], 4);
    }
  }
  return out;
}

}  // namespace vem::core::image
