#pragma once

// Small image files made in the test: PNG and JPEG through stb's writer, EXIF
// orientation spliced into a JPEG by hand, and GIF animations written by
// hand (an LZW stream that clears its table every two pixels, so that every
// code has the same width).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vem::test {

std::string encode_png(int width, int height, int components,
                       const std::vector<std::uint8_t>& pixels);
std::string encode_jpeg(int width, int height, const std::vector<std::uint8_t>& rgb);
// The JPEG with an APP1 "Exif" segment holding only the orientation tag,
// placed right after the start-of-image marker.
std::string with_exif_orientation(const std::string& jpeg, std::uint16_t orientation,
                                  bool big_endian = true);

// The PNG with an eXIf chunk holding only the orientation tag, placed right
// before its first IDAT chunk (the checksum is left zero: decoders skip it).
std::string with_png_orientation(const std::string& png, std::uint16_t orientation);

struct GifFrameSpec {
  std::vector<std::uint8_t> indices;  // canvas-sized, into the 4-colour palette
  std::uint16_t delay_cs = 0;         // hundredths of a second
};
// A GIF of the given canvas with a 4-colour palette (black, red, green, blue)
// and one full-canvas image per frame; a NETSCAPE2.0 block when `loops` is set.
std::string make_gif(std::uint16_t width, std::uint16_t height,
                     const std::vector<GifFrameSpec>& frames, std::optional<std::uint16_t> loops);
// The offset of each image descriptor of such a GIF, in file order.
std::vector<std::size_t> gif_image_offsets(const std::string& gif);

}  // namespace vem::test
