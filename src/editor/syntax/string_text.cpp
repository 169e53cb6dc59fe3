#include "editor/syntax/string_text.h"

#include <algorithm>
#include <utility>

namespace vem::editor::syntax {

namespace {

bool starts_char(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

StringText::StringText(std::string text, std::size_t chunk_size)
    : text_(std::move(text)), chunk_size_(chunk_size) {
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

std::string_view StringText::chunk_at(std::size_t byte) const {
  if (byte >= text_.size()) return {};
  const std::string_view rest = std::string_view(text_).substr(byte);
  if (chunk_size_ == 0) return rest;
  return rest.substr(0, chunk_size_ - byte % chunk_size_);
}

}  // namespace vem::editor::syntax
