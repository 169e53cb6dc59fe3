#include "core/unicode/grapheme.h"

#include "core/unicode/grapheme_segmenter.h"

namespace vem::core::unicode {

std::size_t next_grapheme_boundary(const ChunkedText& text, std::size_t offset) {
  const detail::SegmenterLease lease;
  lease.get().attach(text);
  return lease.get().following(offset);
}

std::size_t next_grapheme_boundary(std::string_view text, std::size_t offset) {
  return next_grapheme_boundary(detail::WholeText(text), offset);
}

std::size_t prev_grapheme_boundary(const ChunkedText& text, std::size_t offset) {
  const detail::SegmenterLease lease;
  lease.get().attach(text);
  return lease.get().preceding(offset);
}

std::size_t prev_grapheme_boundary(std::string_view text, std::size_t offset) {
  return prev_grapheme_boundary(detail::WholeText(text), offset);
}

GraphemeWalker::GraphemeWalker(std::string_view text) : text_(text), whole_(text) {
  lease_.get().attach(whole_);
}

std::string_view GraphemeWalker::next() {
  if (offset_ >= text_.size()) return {};
  const std::size_t end = lease_.get().following(offset_);
  const std::string_view grapheme = text_.substr(offset_, end - offset_);
  offset_ = end;
  return grapheme;
}

}  // namespace vem::core::unicode
