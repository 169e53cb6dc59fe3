#include "core/unicode/grapheme_segmenter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/unicode/chunk_utext.h"
#include "core/unicode/utf8.h"

namespace vem::core::unicode::detail {
namespace {

constexpr std::size_t kMaxView = std::size_t{1} << 30;
// A position nearer than this to a cut of the view gets a new view; no cluster
// comes anywhere near that long.
constexpr std::size_t kMargin = kMaxView / 4;

struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The scalar holding the byte at offset < byte_length().
Span scalar_at(const ChunkedText& text, std::size_t offset) {
  const TextChunk piece = text.chunk_at(offset);
  if (offset < piece.start || offset - piece.start >= piece.text.size())
    return {offset, offset + 1};
  const std::size_t start = scalar_start(piece.text, offset - piece.start);
  return {piece.start + start, piece.start + start + decode_utf8(piece.text, start).length};
}

// Segmenters idle on their thread between uses, so that segmenting allocates
// nothing after the first time.
thread_local std::vector<std::unique_ptr<GraphemeSegmenter>> idle_segmenters;

}  // namespace

GraphemeSegmenter::GraphemeSegmenter() {
  UErrorCode status = U_ZERO_ERROR;
  breaks_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
  if (U_FAILURE(status)) {
    ubrk_close(breaks_);
    breaks_ = nullptr;
  }
}

GraphemeSegmenter::~GraphemeSegmenter() {
  ubrk_close(breaks_);
  utext_close(&utext_);
}

void GraphemeSegmenter::attach(const ChunkedText& text) {
  text_ = &text;
  length_ = text.byte_length();
  viewing_ = false;
}

// Without a working break iterator every scalar stands alone.
std::size_t GraphemeSegmenter::following(std::size_t offset) {
  if (offset >= length_) return length_;
  if (!view_around(offset)) return scalar_at(*text_, offset).end;
  const std::int32_t boundary = ubrk_following(breaks_, static_cast<std::int32_t>(offset - base_));
  return boundary == UBRK_DONE ? length_ : base_ + static_cast<std::size_t>(boundary);
}

std::size_t GraphemeSegmenter::preceding(std::size_t offset) {
  offset = std::min(offset, length_);
  if (offset == 0) return 0;
  if (!view_around(offset)) {
    const std::size_t start = offset < length_ ? scalar_at(*text_, offset).start : offset;
    return start == 0 ? 0 : scalar_at(*text_, start - 1).start;
  }
  const std::int32_t boundary = ubrk_preceding(breaks_, static_cast<std::int32_t>(offset - base_));
  return boundary == UBRK_DONE ? 0 : base_ + static_cast<std::size_t>(boundary);
}

bool GraphemeSegmenter::view_around(std::size_t offset) {
  if (breaks_ == nullptr) return false;
  if (viewing_) {
    const std::size_t view_end = base_ + view_length_;
    const bool room_before = base_ == 0 || offset >= base_ + kMargin;
    const bool room_after = view_end == length_ || offset + kMargin <= view_end;
    if (room_before && room_after) return true;
  }
  base_ = length_ <= kMaxView || offset < kMaxView / 2 ? 0 : offset - kMaxView / 2;
  view_length_ = std::min(length_ - base_, kMaxView);
  UErrorCode status = U_ZERO_ERROR;
  open_chunk_utext(&utext_, *text_, base_, view_length_, &status);
  ubrk_setUText(breaks_, &utext_, &status);
  viewing_ = U_SUCCESS(status);
  return viewing_;
}

SegmenterLease::SegmenterLease() {
  if (idle_segmenters.empty()) {
    segmenter_ = new GraphemeSegmenter();
  } else {
    segmenter_ = idle_segmenters.back().release();
    idle_segmenters.pop_back();
  }
}

SegmenterLease::~SegmenterLease() {
  idle_segmenters.emplace_back(segmenter_);
}

}  // namespace vem::core::unicode::detail
