#pragma once

// Extended grapheme clusters (Unicode UAX #29) of UTF-8 text, the unit the
// cursor steps over: a letter with its combining marks, "\r\n", a Hangul
// syllable made of jamo, an emoji sequence joined by U+200D, a regional-
// indicator flag pair.
//
// Positions are byte offsets. An offset inside a scalar counts as that
// scalar's start; ill-formed bytes read as in utf8.h, each U+FFFD starting a
// cluster that marks after it join.
//
// Any thread may segment: each keeps its own ICU break iterators.

#include <cstddef>
#include <string_view>

namespace vem::core::unicode {

// A text stored in pieces, such as the editor's rope. Segmentation asks for the
// piece it needs, in either direction, and copies nothing but a few dozen
// bytes around the position at a time.
struct TextChunk {
  std::string_view text;
  std::size_t start = 0;  // byte offset of the piece's first byte in the whole text
};

class ChunkedText {
 public:
  virtual ~ChunkedText() = default;

  virtual std::size_t byte_length() const = 0;

  // The piece that holds the byte at `offset` (offset < byte_length()). Pieces
  // must split the text between scalars: an encoding cut in two reads as
  // U+FFFD on both sides of the cut.
  virtual TextChunk chunk_at(std::size_t offset) const = 0;
};

// The first cluster boundary after `offset`; the text's length when the offset
// is at or past the last cluster's start.
std::size_t next_grapheme_boundary(std::string_view text, std::size_t offset);
std::size_t next_grapheme_boundary(const ChunkedText& text, std::size_t offset);

// The last cluster boundary before `offset` (first clamped to the text's
// length); 0 when there is none.
std::size_t prev_grapheme_boundary(std::string_view text, std::size_t offset);
std::size_t prev_grapheme_boundary(const ChunkedText& text, std::size_t offset);

namespace detail {

class GraphemeSegmenter;

// Lends one of the calling thread's segmenters; nested leases get separate ones.
class SegmenterLease {
 public:
  SegmenterLease();
  ~SegmenterLease();
  SegmenterLease(const SegmenterLease&) = delete;
  SegmenterLease& operator=(const SegmenterLease&) = delete;

  GraphemeSegmenter& get() const { return *segmenter_; }

 private:
  GraphemeSegmenter* segmenter_;
};

// A contiguous text seen as a single piece.
class WholeText final : public ChunkedText {
 public:
  explicit WholeText(std::string_view text) : text_(text) {}
  std::size_t byte_length() const override { return text_.size(); }
  TextChunk chunk_at(std::size_t) const override { return {text_, 0}; }

 private:
  std::string_view text_;
};

}  // namespace detail

// Walks the clusters of a text from its start:
//   GraphemeWalker walker(line);
//   for (std::string_view g = walker.next(); !g.empty(); g = walker.next()) ...
// The text must outlive the walker. Walking allocates nothing once the thread
// has segmented text before.
class GraphemeWalker {
 public:
  explicit GraphemeWalker(std::string_view text);
  GraphemeWalker(const GraphemeWalker&) = delete;
  GraphemeWalker& operator=(const GraphemeWalker&) = delete;

  // The next cluster; empty once the text is used up.
  std::string_view next();

  // Byte offset where the cluster that next() gives begins.
  std::size_t offset() const { return offset_; }

 private:
  std::string_view text_;
  detail::WholeText whole_;
  detail::SegmenterLease lease_;
  std::size_t offset_ = 0;
};

}  // namespace vem::core::unicode
