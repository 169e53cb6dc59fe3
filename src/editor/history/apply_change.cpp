#include "editor/history/apply_change.h"

#include "editor/text/utf8.h"

namespace vem::editor::history {

BytePoint byte_point(const text::Rope& rope, std::size_t char_index) {
  const std::size_t byte = rope.char_to_byte(char_index);
  const std::size_t line = rope.byte_to_line(byte);
  return {byte, line, byte - rope.line_to_byte(line)};
}

TextEdit apply_change(text::Rope& rope, const Change& change) {
  const std::size_t removed = text::utf8::count_chars(change.removed);
  const std::size_t inserted = text::utf8::count_chars(change.inserted);
  const BytePoint start = byte_point(rope, change.pos);
  const BytePoint old_end = byte_point(rope, change.pos + removed);
  if (removed > 0) rope.remove(change.pos, change.pos + removed);
  if (inserted > 0) rope.insert(change.pos, change.inserted);
  const BytePoint new_end = byte_point(rope, change.pos + inserted);
  return {start.byte,
          old_end.byte,
          new_end.byte,
          {start.line, start.column},
          {old_end.line, old_end.column},
          {new_end.line, new_end.column}};
}

}  // namespace vem::editor::history
