#include "core/image/gif_loops.h"

#include <cstring>

namespace vem::core::image {
namespace {

constexpr std::size_t kHeader = 13;  // signature and logical screen descriptor

// Skips a chain of data sub-blocks; the offset after its terminator, or none
// when the chain runs past the data.
std::optional<std::size_t> skip_sub_blocks(std::span<const std::uint8_t> file, std::size_t at) {
  while (at < file.size()) {
    const std::size_t size = file[at];
    ++at;
    if (size == 0) return at;
    at += size;
  }
  return std::nullopt;
}

std::size_t color_table_bytes(std::uint8_t flags) {
  return (flags & 0x80) != 0 ? 3 * (std::size_t{2} << (flags & 7)) : 0;
}

}  // namespace

std::optional<std::uint16_t> gif_loop_count(std::span<const std::uint8_t> file) {
  if (file.size() < kHeader) return std::nullopt;
  std::size_t at = kHeader + color_table_bytes(file[10]);
  while (at < file.size()) {
    const std::uint8_t block = file[at];
    if (block == 0x3B) return std::nullopt;  // the end of the file
    if (block == 0x2C) {                     // an image: descriptor, table, code size, data
      if (file.size() - at < 10) return std::nullopt;
      at += 10 + color_table_bytes(file[at + 9]) + 1;
      const std::optional<std::size_t> next = skip_sub_blocks(file, at);
      if (!next) return std::nullopt;
      at = *next;
      continue;
    }
    if (block != 0x21 || file.size() - at < 2) return std::nullopt;
    const std::uint8_t label = file[at + 1];
    at += 2;
    static constexpr char kNetscape[] = "NETSCAPE2.0";
    static constexpr char kAnimexts[] = "ANIMEXTS1.0";
    if (label == 0xFF && at + 12 <= file.size() && file[at] == 11 &&
        (std::memcmp(&file[at + 1], kNetscape, 11) == 0 ||
         std::memcmp(&file[at + 1], kAnimexts, 11) == 0)) {
      const std::size_t data = at + 12;
      if (data + 4 <= file.size() && file[data] >= 3 && file[data + 1] == 1) {
        return static_cast<std::uint16_t>(file[data + 2] | (file[data + 3] << 8));
      }
    }
    const std::optional<std::size_t> next = skip_sub_blocks(file, at);
    if (!next) return std::nullopt;
    at = *next;
  }
  return std::nullopt;
}

}  // namespace vem::core::image
