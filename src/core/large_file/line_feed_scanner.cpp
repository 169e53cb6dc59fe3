#include "core/large_file/line_feed_scanner.h"

#include <algorithm>
#include <cstring>

namespace vem::core::large_file {
namespace {

constexpr std::size_t kChunk = 64;
// Chunks counted into one set of byte counters (each chunk adds at most 1 to
// a counter, so a byte holds them): few enough that the batch that reaches a
// checkpoint, which is counted again chunk by chunk, stays short.
constexpr std::size_t kMaxBatch = 63;

// Written with the compiler's generic vectors, one chunk wide, so the same
// source becomes SSE2, AVX2, AVX-512 or NEON code; on x86-64 the widest copy
// the processor has is chosen at load time.
using Bytes = unsigned char __attribute__((vector_size(kChunk)));
using Words = std::uint64_t __attribute__((vector_size(kChunk)));

#if defined(__x86_64__) && defined(__gnu_linux__)
#define VEM_WIDE_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define VEM_WIDE_CLONES
#endif

// Counts the line feeds of whole chunks. Each comparison gives -1 per
// matching byte, so subtracting it counts per byte lane; the lanes are added
// up once at the end.
VEM_WIDE_CLONES std::uint64_t count_chunks(const char* p, std::size_t chunks) {
  const Bytes line_feed = Bytes{} + static_cast<unsigned char>('\n');
  Bytes counters = {};
  for (std::size_t c = 0; c < chunks; ++c, p += sizeof(Bytes)) {
    Bytes bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    counters -= reinterpret_cast<Bytes>(bytes == line_feed);
  }
  const Words words = reinterpret_cast<Words>(counters);
  const Words mask = Words{} + 0x00FF00FF00FF00FFull;
  const Words pairs = (words & mask) + ((words >> 8) & mask);  // four 16-bit sums per word
  const Words sums = (pairs * 0x0001000100010001ull) >> 48;    // their total, in the top 16 bits
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < kChunk / sizeof(std::uint64_t); ++i)
    total += sums[i];
  return total;
}

// Bit i is set when byte i of the chunk is a line feed.
std::uint64_t line_feed_mask(const char* p) {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < kChunk; ++i)
    mask |= static_cast<std::uint64_t>(p[i] == '\n') << i;
  return mask;
}

}  // namespace

void LineFeedScanner::scan(std::string_view block) {
  const char* data = block.data();
  const std::size_t size = block.size();
  // Locals, so that the byte loads cannot be taken to alias the members.
  std::uint64_t feeds = line_feeds_;
  std::uint64_t next = next_checkpoint_;
  const auto count_one = [&](std::uint64_t offset_after) {
    if (++feeds == next) {
      checkpoints_.push_back(offset_after);
      next += kCheckpointSpacing;
    }
  };

  // Batches of chunks are only counted; the rare batch that reaches a
  // checkpoint is counted again chunk by chunk to find where.
  std::size_t i = 0;
  while (i + kChunk <= size) {
    const std::size_t chunks = std::min((size - i) / kChunk, kMaxBatch);
    const std::uint64_t found = count_chunks(data + i, chunks);
    if (feeds + found < next) {
      feeds += found;
      i += chunks * kChunk;
      continue;
    }
    for (const std::size_t end = i + chunks * kChunk; i < end; i += kChunk) {
      const std::uint64_t in_chunk = count_chunks(data + i, 1);
      if (feeds + in_chunk < next) {
        feeds += in_chunk;
        continue;
      }
      for (std::uint64_t mask = line_feed_mask(data + i); mask != 0; mask &= mask - 1) {
        count_one(offset_ + i + static_cast<unsigned>(__builtin_ctzll(mask)) + 1);
      }
    }
  }
  for (; i < size; ++i) {
    if (data[i] == '\n') count_one(offset_ + i + 1);
  }

  line_feeds_ = feeds;
  next_checkpoint_ = next;
  offset_ += size;
}

}  // namespace vem::core::large_file
