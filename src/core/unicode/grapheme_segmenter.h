#pragma once

// One ICU character break iterator with the UText it reads through. Internal:
// include only from core/unicode sources.

#include <cstddef>

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "core/unicode/grapheme.h"

namespace vem::core::unicode::detail {

class GraphemeSegmenter {
 public:
  GraphemeSegmenter();
  ~GraphemeSegmenter();
  GraphemeSegmenter(const GraphemeSegmenter&) = delete;
  GraphemeSegmenter& operator=(const GraphemeSegmenter&) = delete;

  // The text must outlive the calls below, up to the next attach.
  void attach(const ChunkedText& text);

  std::size_t following(std::size_t offset);
  std::size_t preceding(std::size_t offset);

 private:
  bool view_around(std::size_t offset);
  std::size_t scalar_after(std::size_t offset) const;
  std::size_t scalar_before(std::size_t offset) const;

  UBreakIterator* breaks_ = nullptr;  // null when ICU could not make one
  UText utext_ = UTEXT_INITIALIZER;
  const ChunkedText* text_ = nullptr;
  std::size_t length_ = 0;
  // ICU counts offsets in 32 bits, so longer texts are shown to it through a
  // view around the position.
  std::size_t base_ = 0;
  std::size_t view_length_ = 0;
  bool viewing_ = false;
};

}  // namespace vem::core::unicode::detail
