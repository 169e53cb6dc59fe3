#include "core/large_file/line_feed_scanner.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vem::core::large_file {
namespace {

constexpr std::size_t kChunk = 64;

#if defined(__SSE2__)

struct Chunk {
  __m128i eq[4];  // 0xFF in every byte that is a line feed
};

Chunk compare_chunk(const char* p) {
  const __m128i lf = _mm_set1_epi8('\n');
  Chunk chunk;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    chunk.eq[i] = _mm_cmpeq_epi8(bytes, lf);
  }
  return chunk;
}

// Each compare byte is 0 or -1, so the sum of the four holds 0 to 4 per byte
// once negated; a sum of absolute differences against zero adds them up.
// This needs no popcnt, which the x86-64 baseline lacks.
unsigned count_in(const Chunk& chunk) {
  const __m128i sum =
      _mm_add_epi8(_mm_add_epi8(chunk.eq[0], chunk.eq[1]), _mm_add_epi8(chunk.eq[2], chunk.eq[3]));
  const __m128i zero = _mm_setzero_si128();
  const __m128i halves = _mm_sad_epu8(_mm_sub_epi8(zero, sum), zero);
  return static_cast<unsigned>(_mm_cvtsi128_si32(halves) +
                               _mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves)));
}

std::uint64_t mask_of(const Chunk& chunk) {
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(chunk.eq[i])))
            << (16 * i);
  }
  return mask;
}

#else

struct Chunk {
  std::uint64_t mask = 0;
};

Chunk compare_chunk(const char* p) {
  Chunk chunk;
  for (std::size_t i = 0; i < kChunk; ++i) {
    chunk.mask |= static_cast<std::uint64_t>(p[i] == '\n') << i;
  }
  return chunk;
}

unsigned count_in(const Chunk& chunk) {
  return static_cast<unsigned>(__builtin_popcountll(chunk.mask));
}

std::uint64_t mask_of(const Chunk& chunk) {
  return chunk.mask;
}

#endif

}  // namespace

void LineFeedScanner::count_line_feed(std::uint64_t offset_after) {
  if (++line_feeds_ == next_checkpoint_) {
    checkpoints_.push_back(offset_after);
    next_checkpoint_ += kCheckpointSpacing;
  }
}

void LineFeedScanner::scan(std::string_view block) {
  const char* data = block.data();
  const std::size_t size = block.size();
  std::size_t i = 0;
  for (; i + kChunk <= size; i += kChunk) {
    const Chunk chunk = compare_chunk(data + i);
    const unsigned found = count_in(chunk);
    if (line_feeds_ + found < next_checkpoint_) {
      line_feeds_ += found;
      continue;
    }
    for (std::uint64_t mask = mask_of(chunk); mask != 0; mask &= mask - 1) {
      count_line_feed(offset_ + i + static_cast<unsigned>(__builtin_ctzll(mask)) + 1);
    }
  }
  for (; i < size; ++i) {
    if (data[i] == '\n') count_line_feed(offset_ + i + 1);
  }
  offset_ += size;
}

}  // namespace vem::core::large_file
