#pragma once

// A document's rope as the text that syntax trees are parsed from and
// highlighted over. It holds its own copy of the rope, which shares the
// rope's storage: making one costs nothing, the parser reads the rope's
// chunks in place, and a source made for a worker stays valid while the
// document goes on changing.

#include <cstddef>
#include <utility>

#include "editor/syntax/text_source.h"
#include "editor/text/rope.h"

namespace vem::editor::syntax {

class RopeSource final : public TextSource {
 public:
  explicit RopeSource(text::Rope rope) : rope_(std::move(rope)) {}

  const text::Rope& rope() const { return rope_; }

  std::size_t byte_length() const override { return rope_.len_bytes(); }
  core::unicode::TextChunk chunk_at(std::size_t offset) const override;
  std::size_t len_lines() const override { return rope_.len_lines(); }
  std::size_t line_to_byte(std::size_t line) const override { return rope_.line_to_byte(line); }
  std::size_t byte_to_char(std::size_t byte) const override { return rope_.byte_to_char(byte); }
  std::size_t char_to_byte(std::size_t char_index) const override {
    return rope_.char_to_byte(char_index);
  }

 private:
  text::Rope rope_;
};

}  // namespace vem::editor::syntax
