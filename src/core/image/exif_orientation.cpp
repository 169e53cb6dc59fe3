#include "core/image/exif_orientation.h"

#include <cstring>

namespace vem::core::image {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

class Reader {
 public:
  Reader(std::span<const std::uint8_t> data, bool big_endian)
      : data_(data), big_endian_(big_endian) {}

  std::optional<std::uint16_t> u16(std::size_t at) const {
    if (at > data_.size() || data_.size() - at < 2) return std::nullopt;
    const std::uint16_t a = data_[at];
    const std::uint16_t b = data_[at + 1];
    return static_cast<std::uint16_t>(big_endian_ ? (a << 8) | b : (b << 8) | a);
  }
  std::optional<std::uint32_t> u32(std::size_t at) const {
    const std::optional<std::uint16_t> first = u16(at);
    const std::optional<std::uint16_t> second = u16(at + 2);
    if (!first || !second) return std::nullopt;
    return big_endian_ ? (std::uint32_t{*first} << 16) | *second
                       : (std::uint32_t{*second} << 16) | *first;
  }

 private:
  std::span<const std::uint8_t> data_;
  bool big_endian_;
};

std::uint32_t be32(std::span<const std::uint8_t> data, std::size_t at) {
  return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
         (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
}

}  // namespace

std::optional<std::uint16_t> tiff_orientation(std::span<const std::uint8_t> tiff) {
  if (tiff.size() < 8) return std::nullopt;
  bool big_endian = false;
  if (tiff[0] == 'M' && tiff[1] == 'M') {
    big_endian = true;
  } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
    return std::nullopt;
  }
  const Reader reader(tiff, big_endian);
  if (reader.u16(2) != 42) return std::nullopt;
  const std::optional<std::uint32_t> ifd = reader.u32(4);
  if (!ifd) return std::nullopt;
  const std::optional<std::uint16_t> entries = reader.u16(*ifd);
  if (!entries) return std::nullopt;
  for (std::uint32_t i = 0; i < *entries; ++i) {
    const std::size_t entry = std::size_t{*ifd} + 2 + std::size_t{i} * 12;
    const std::optional<std::uint16_t> tag = reader.u16(entry);
    if (!tag) return std::nullopt;  // the directory runs past the data
    if (*tag != kOrientationTag) continue;
    if (reader.u16(entry + 2) != kShortType || reader.u32(entry + 4) != 1u) return std::nullopt;
    const std::optional<std::uint16_t> value = reader.u16(entry + 8);
    if (!value || *value < 1 || *value > 8) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> jpeg_orientation(std::span<const std::uint8_t> file) {
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= file.size()) {
    if (file[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = file[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    // Markers without a length, then the start of the scan: the metadata
    // segments all come before it.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;
    const std::size_t length = (std::size_t{file[at + 2]} << 8) | file[at + 3];
    if (length < 2 || at + 2 + length > file.size()) return std::nullopt;
    const std::span<const std::uint8_t> body = file.subspan(at + 4, length - 2);
    static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (marker == 0xE1 && body.size() >= sizeof kExif &&
        std::memcmp(body.data(), kExif, sizeof kExif) == 0) {
      return tiff_orientation(body.subspan(sizeof kExif));
    }
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> png_orientation(std::span<const std::uint8_t> file) {
  std::size_t at = 8;  // after the signature
  while (at + 12 <= file.size()) {
    const std::uint32_t length = be32(file, at);
    if (length > file.size() - at - 12) return std::nullopt;
    const std::span<const std::uint8_t> type = file.subspan(at + 4, 4);
    const auto is = [&](const char* name) { return std::memcmp(type.data(), name, 4) == 0; };
    if (is("eXIf")) return tiff_orientation(file.subspan(at + 8, length));
    if (is("IDAT") || is("IEND"))
      return std::nullopt;  // metadata after the pixels is not looked at
    at += 12 + std::size_t{length};
  }
  return std::nullopt;
}

}  // namespace vem::core::image
