#include "editor/syntax/string_text.h"

#include <algorithm>
#include <utility>

#include "core/unicode/utf8.h"

namespace vem::editor::syntax {

namespace {

bool starts_char(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

StringText::StringText(std::string text, std::size_t chunk_size)
    : text_(std::move(text)),
      chunk_size_(chunk_size == 0 ? 0 : std::max<std::size_t>(chunk_size, 4)) {
  line_bytes_.push_back(0);
  line_chars_.push_back(0);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (starts_char(text_[i])) ++chars;
    if (text_[i] == '\n') {
      line_bytes_.push_back(i + 1);
      line_chars_.push_back(chars);
    }
  }
}

std::size_t StringText::line_to_byte(std::size_t line) const {
  return line < line_bytes_.size() ? line_bytes_[line] : text_.size();
}

std::size_t StringText::byte_to_char(std::size_t byte) const {
  byte = std::min(byte, text_.size());
  const auto after = std::upper_bound(line_bytes_.begin(), line_bytes_.end(), byte);
  const std::size_t line = static_cast<std::size_t>(after - line_bytes_.begin()) - 1;
  return line_chars_[line] + static_cast<std::size_t>(std::count_if(
                                 text_.begin() + static_cast<std::ptrdiff_t>(line_bytes_[line]),
                                 text_.begin() + static_cast<std::ptrdiff_t>(byte), starts_char));
}

std::size_t StringText::char_to_byte(std::size_t char_index) const {
  const auto after = std::upper_bound(line_chars_.begin(), line_chars_.end(), char_index);
  const std::size_t line = static_cast<std::size_t>(after - line_chars_.begin()) - 1;
  std::size_t byte = line_bytes_[line];
  std::size_t chars = line_chars_[line];
  while (byte < text_.size()) {
    if (starts_char(text_[byte])) {
      if (chars == char_index) return byte;
      ++chars;
    }
    ++byte;
  }
  return text_.size();
}

std::size_t StringText::boundary(std::size_t n) const {
  const std::size_t at = n * chunk_size_;
  return at >= text_.size() ? text_.size() : core::unicode::scalar_start(text_, at);
}

core::unicode::TextChunk StringText::chunk_at(std::size_t offset) const {
  if (chunk_size_ == 0) return {text_, 0};
  std::size_t n = offset / chunk_size_;
  // Boundaries move back by at most three bytes, less than a piece.
  if (offset < boundary(n)) {
    --n;
  } else if (offset >= boundary(n + 1)) {
    ++n;
  }
  const std::size_t start = boundary(n);
  return {std::string_view(text_).substr(start, boundary(n + 1) - start), start};
}

}  // namespace vem::editor::syntax
