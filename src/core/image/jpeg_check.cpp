#include "core/image/jpeg_check.h"

namespace vem::core::image {
namespace {

constexpr std::uint8_t kDefineHuffmanTables = 0xC4;
constexpr std::size_t kMaxCodes = 256;

std::uint8_t byte_at(std::span<const std::uint8_t> file, std::size_t at) {
  return at < file.size() ? file[at] : 0;
}

// The tables of one DHT segment whose body starts at `at`, read the way the
// library reads them.
bool tables_fit(std::span<const std::uint8_t> file, std::size_t at, long remaining) {
  while (remaining > 0) {
    const std::uint8_t kind = byte_at(file, at);
    if ((kind >> 4) > 1 || (kind & 15) > 3) return true;  // the library refuses the header itself
    std::size_t codes = 0;
    for (std::size_t i = 0; i < 16; ++i)
      codes += byte_at(file, at + 1 + i);
    if (codes > kMaxCodes) return false;
    at += 17 + codes;
    remaining -= 17 + static_cast<long>(codes);
  }
  return true;
}

}  // namespace

bool jpeg_tables_fit(std::span<const std::uint8_t> file) {
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 1 < file.size()) {
    if (file[at] != 0xFF) {  // entropy-coded data between markers
      ++at;
      continue;
    }
    const std::uint8_t marker = file[at + 1];
    // Fill bytes, stuffed zero bytes, restart markers and markers without a
    // length carry no segment.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xD9) return true;  // the end of the image
    const std::size_t length = (std::size_t{byte_at(file, at + 2)} << 8) | byte_at(file, at + 3);
    if (marker == kDefineHuffmanTables &&
        !tables_fit(file, at + 4, static_cast<long>(length) - 2)) {
      return false;
    }
    if (length < 2) return true;  // the library stops at such a segment
    at += 2 + length;
  }
  return true;
}

}  // namespace vem::core::image
