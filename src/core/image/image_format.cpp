#include "core/image/image_format.h"

#include <array>

namespace vem::core::image {
namespace {

struct Signature {
  std::string_view bytes;  // '?' matches any byte
  ImageFormat format;
};

using namespace std::string_view_literals;

// Longer and more specific entries come first where two could match.
constexpr std::array kSignatures = {
    Signature{"\x89PNG\r\n\x1a\n"sv, ImageFormat::Png},
    Signature{"\xff\xd8\xff"sv, ImageFormat::Jpeg},
    Signature{"GIF89a"sv, ImageFormat::Gif},
    Signature{"GIF87a"sv, ImageFormat::Gif},
    Signature{"RIFF????WEBP"sv, ImageFormat::WebP},
    Signature{"MM\x00*"sv, ImageFormat::Tiff},
    Signature{"II*\x00"sv, ImageFormat::Tiff},
    Signature{"DDS "sv, ImageFormat::Dds},
    Signature{"BM"sv, ImageFormat::Bmp},
    Signature{"\x00\x00\x01\x00"sv, ImageFormat::Ico},
    Signature{"#?RADIANCE"sv, ImageFormat::Hdr},
    Signature{"\x76\x2f\x31\x01"sv, ImageFormat::OpenExr},
    Signature{"P1"sv, ImageFormat::Pnm},
    Signature{"P2"sv, ImageFormat::Pnm},
    Signature{"P3"sv, ImageFormat::Pnm},
    Signature{"P4"sv, ImageFormat::Pnm},
    Signature{"P5"sv, ImageFormat::Pnm},
    Signature{"P6"sv, ImageFormat::Pnm},
    Signature{"P7"sv, ImageFormat::Pnm},
    Signature{"farbfeld"sv, ImageFormat::Farbfeld},
    Signature{"????ftypavif"sv, ImageFormat::Avif},
    Signature{"qoif"sv, ImageFormat::Qoi},
};

bool matches(std::span<const std::uint8_t> data, std::string_view pattern) {
  if (data.size() < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '?') continue;
    if (data[i] != static_cast<std::uint8_t>(pattern[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<ImageFormat> recognise_format(std::span<const std::uint8_t> data) {
  for (const Signature& signature : kSignatures) {
    if (matches(data, signature.bytes)) return signature.format;
  }
  return std::nullopt;
}

std::string_view format_name(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png:
      return "Png";
    case ImageFormat::Gif:
      return "Gif";
    case ImageFormat::Jpeg:
      return "Jpeg";
    case ImageFormat::WebP:
      return "WebP";
    case ImageFormat::Bmp:
      return "Bmp";
    case ImageFormat::Tiff:
      return "Tiff";
    case ImageFormat::Ico:
      return "Ico";
    case ImageFormat::Hdr:
      return "Hdr";
    case ImageFormat::OpenExr:
      return "OpenExr";
    case ImageFormat::Pnm:
      return "Pnm";
    case ImageFormat::Farbfeld:
      return "Farbfeld";
    case ImageFormat::Avif:
      return "Avif";
    case ImageFormat::Qoi:
      return "Qoi";
    case ImageFormat::Dds:
      return "Dds";
  }
  return "Unknown";
}

}  // namespace vem::core::image
