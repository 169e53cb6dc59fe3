#pragma once

// A TextSource over text held in one string, for texts that have no rope.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syntax/text_source.h"

namespace vem::editor::syntax {

class StringText final : public TextSource {
 public:
  // The text must be valid UTF-8. A chunk size other than 0 hands the text out
  // in pieces of about that many bytes (at least 4), cut between chars, as
  // storage split into chunks would.
  explicit StringText(std::string text, std::size_t chunk_size = 0);

  const std::string& text() const { return text_; }

  std::size_t byte_length() const override { return text_.size(); }
  core::unicode::TextChunk chunk_at(std::size_t offset) const override;
  std::size_t len_lines() const override { return line_bytes_.size(); }
  std::size_t line_to_byte(std::size_t line) const override;
  std::size_t byte_to_char(std::size_t byte) const override;
  std::size_t char_to_byte(std::size_t char_index) const override;

 private:
  // Where piece n starts: n pieces of chunk_size bytes in, moved back to a
  // char start.
  std::size_t boundary(std::size_t n) const;

  std::string text_;
  std::size_t chunk_size_;
  std::vector<std::size_t> line_bytes_;  // start of each line, in bytes
  std::vector<std::size_t> line_chars_;  // and in chars
};

}  // namespace vem::editor::syntax
