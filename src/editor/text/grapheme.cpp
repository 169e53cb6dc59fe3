#include "editor/text/grapheme.h"

#include <algorithm>

#include "core/unicode/grapheme.h"

namespace vem::editor::text {
namespace {

// The rope as the segmenter reads it: the chunk that holds a byte, in place.
class RopeText final : public core::unicode::ChunkedText {
 public:
  explicit RopeText(const Rope& rope) : rope_(rope) {}
  std::size_t byte_length() const override { return rope_.len_bytes(); }
  core::unicode::TextChunk chunk_at(std::size_t offset) const override {
    const ChunkCursor cur = rope_.chunk_at_byte(offset);
    return {cur.chunk(), cur.byte_start()};
  }

 private:
  const Rope& rope_;
};

}  // namespace

std::size_t next_grapheme(const Rope& rope, std::size_t pos) {
  const std::size_t len = rope.len_chars();
  if (pos >= len) return len;
  const std::size_t byte =
      core::unicode::next_grapheme_boundary(RopeText(rope), rope.char_to_byte(pos));
  return std::min(rope.byte_to_char(byte), len);
}

std::size_t prev_grapheme(const Rope& rope, std::size_t pos) {
  pos = std::min(pos, rope.len_chars());
  if (pos == 0) return 0;
  const std::size_t byte =
      core::unicode::prev_grapheme_boundary(RopeText(rope), rope.char_to_byte(pos));
  return rope.byte_to_char(byte);
}

}  // namespace vem::editor::text
