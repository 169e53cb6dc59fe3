#pragma once

// The fast part of finding where a JSON string's plain bytes end. Readers of
// long strings (ripgrep's lines above all) pass over eight bytes at a time
// until a block holds a byte that needs a closer look.

#include <cstdint>
#include <cstring>

namespace vem::core::json {

// Whether bytes of 0x80 and more end a block run (for a caller that checks
// them as UTF-8 on the way) or pass like plain ASCII.
enum class NonAscii : std::uint8_t { Stop, Pass };

// Moves past whole 8-byte blocks holding no quote, no backslash and no
// control byte (nor, with NonAscii::Stop, a byte of 0x80 or more). Returns
// the start of the first block that holds one, or the point where fewer than
// eight bytes remain: the caller reads on from there a byte at a time. Sets
// `non_ascii` when a block passed over held a byte of 0x80 or more.
inline const char* skip_plain_blocks(const char* p, const char* end, NonAscii mode,
                                     bool& non_ascii) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const std::uint64_t stop_high = mode == NonAscii::Stop ? ~std::uint64_t{0} : 0;
  while (end - p >= 8) {
    std::uint64_t block = 0;
    std::memcpy(&block, p, 8);
    const std::uint64_t quote = block ^ (kOnes * '"');
    const std::uint64_t backslash = block ^ (kOnes * '\\');
    // The high bit of a byte is set in `special` for a zero byte of `quote`
    // or `backslash`, a byte below 0x20, or (when stopping there) a byte that
    // is not ASCII.
    const std::uint64_t special = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                                  ((block - kOnes * 0x20) & ~block) | (block & stop_high);
    if ((special & kHighs) != 0) break;
    non_ascii = non_ascii || (block & kHighs) != 0;
    p += 8;
  }
  return p;
}

}  // namespace vem::core::json
