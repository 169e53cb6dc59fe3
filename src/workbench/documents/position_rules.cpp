#include "workbench/documents/position_rules.h"

#include <algorithm>

namespace vem::workbench::documents {

namespace {

using editor::history::TextEdit;

// p moved by the change in length of the edit, as bytes after the old end.
std::uint64_t shifted(std::uint64_t p, const TextEdit& edit) {
  return p - edit.old_end_byte + edit.new_end_byte;
}

}  // namespace

std::uint64_t map_char(std::uint64_t p, const editor::history::CharEdit& edit) {
  if (p < edit.at) return p;
  if (p >= edit.at + edit.removed_len) return p - edit.removed_len + edit.inserted_len;
  return edit.at + edit.inserted_len;
}

std::uint64_t map_line(std::uint64_t line, const TextEdit& edit) {
  const std::uint64_t old_end = edit.old_end_point.line;
  if (line > old_end || (line == old_end && edit.old_end_point.column == 0)) {
    return line - old_end + edit.new_end_point.line;
  }
  return std::min(line, edit.start_point.line);
}

std::uint64_t map_span_start(std::uint64_t s, const TextEdit& edit) {
  if (s < edit.start_byte) return s;
  return s < edit.old_end_byte ? edit.start_byte : shifted(s, edit);
}

std::uint64_t map_span_end(std::uint64_t e, const TextEdit& edit) {
  if (e <= edit.start_byte) return e;
  return e < edit.old_end_byte ? edit.start_byte : shifted(e, edit);
}

std::uint64_t map_point(std::uint64_t p, const TextEdit& edit) {
  if (p < edit.start_byte) return p;
  return p < edit.old_end_byte ? edit.start_byte : shifted(p, edit);
}

ByteScope map_bound_scope(ByteScope scope, const TextEdit& edit) {
  if (scope.start > edit.start_byte) {
    scope.start = scope.start < edit.old_end_byte ? edit.start_byte : shifted(scope.start, edit);
  }
  if (scope.end >= edit.start_byte) {
    scope.end = scope.end < edit.old_end_byte ? edit.new_end_byte : shifted(scope.end, edit);
  }
  return scope;
}

ByteScope map_parked_scope(ByteScope scope, const TextEdit& edit) {
  if (scope.start > edit.start_byte) {
    scope.start = scope.start < edit.old_end_byte ? edit.new_end_byte : shifted(scope.start, edit);
  }
  if (scope.end > edit.start_byte) {
    scope.end = scope.end < edit.old_end_byte ? edit.new_end_byte : shifted(scope.end, edit);
  }
  return scope;
}

}  // namespace vem::workbench::documents
