#include "editor/sync/sync_log.h"

#include <algorithm>
#include <utility>

namespace vem::editor::sync {

SyncPoint SyncPoint::of(const text::Rope& rope, std::size_t p) {
  p = std::min(p, rope.len_chars());
  const std::size_t line = rope.char_to_line(p);
  const std::size_t start = rope.line_to_char(line);
  return {line, rope.char_to_byte(p) - rope.line_to_byte(line),
          rope.char_to_utf16(p) - rope.char_to_utf16(start), p - start};
}

void SyncLog::log(const text::Rope& rope, std::size_t pos, std::size_t removed_chars,
                  std::string_view inserted) {
  if (overflowed) return;
  bytes += inserted.size();
  if (edits.size() < kMaxEdits && bytes <= kMaxBytes) {
    edits.push_back(SyncEdit{std::string(inserted), SyncPoint::of(rope, pos),
                             SyncPoint::of(rope, pos + removed_chars)});
    return;
  }
  edits.clear();
  overflowed = true;
}

SyncLog::Taken SyncLog::take() {
  Taken out{std::move(edits), overflowed};
  edits.clear();
  bytes = 0;
  overflowed = false;
  return out;
}

}  // namespace vem::editor::sync
