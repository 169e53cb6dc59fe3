#pragma once

// Recognises an image format by the leading bytes of a file, the extension
// playing no part. The table also knows formats the tab refuses, so that a
// refusal can name what the file is.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vem::core::image {

enum class ImageFormat : std::uint8_t {
  Png,
  Gif,
  Jpeg,
  WebP,
  Bmp,
  Tiff,
  Ico,
  Hdr,
  OpenExr,
  Pnm,
  Farbfeld,
  Avif,
  Qoi,
  Dds,
};

// The format whose signature starts the data; none when no entry matches.
std::optional<ImageFormat> recognise_format(std::span<const std::uint8_t> data);

// The format's name as refusals word it ("WebP", "Bmp" ...).
std::string_view format_name(ImageFormat format);

}  // namespace vem::core::image
