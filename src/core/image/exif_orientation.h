#pragma once

// The EXIF orientation tag of a JPEG (its APP1 "Exif" segment) or a PNG (its
// eXIf chunk). Parsed by hand with every offset checked against the data:
// damaged or missing metadata reads as no orientation, never as an error.

#include <cstdint>
#include <optional>
#include <span>

namespace vem::core::image {

// 1 to 8 as EXIF numbers them; none when absent, damaged or out of range.
std::optional<std::uint16_t> tiff_orientation(std::span<const std::uint8_t> tiff);
std::optional<std::uint16_t> jpeg_orientation(std::span<const std::uint8_t> file);
std::optional<std::uint16_t> png_orientation(std::span<const std::uint8_t> file);

}  // namespace vem::core::image
