#pragma once

// The edit log that feeds a language server's incremental sync: every change
// of a document as a range in the text just before it plus the inserted
// text, in order, with positions in UTF-8, UTF-16 and UTF-32 columns so the
// consumer can pick the unit it negotiated. Past 2000 edits or 1 MiB of
// inserted text between two takes the log gives up, and the consumer sends
// the whole text instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text/rope.h"

namespace vem::editor::sync {

struct SyncPoint {
  std::uint64_t line = 0;
  std::uint64_t byte_col = 0;   // UTF-8 bytes from the line's start
  std::uint64_t utf16_col = 0;  // UTF-16 units from the line's start
  std::uint64_t char_col = 0;   // Unicode scalar values from the line's start

  // The position, clamped to the text, in every unit.
  static SyncPoint of(const text::Rope& rope, std::size_t char_index);

  friend bool operator==(const SyncPoint&, const SyncPoint&) = default;
};

struct SyncEdit {
  std::string text;  // inserted text, with "\n" line breaks
  SyncPoint start;   // in the text before the change
  SyncPoint end;     // in the text before the change

  friend bool operator==(const SyncEdit&, const SyncEdit&) = default;
};

struct SyncLog {
  static constexpr std::size_t kMaxEdits = 2000;
  static constexpr std::uint64_t kMaxBytes = 1 << 20;

  std::vector<SyncEdit> edits;  // since the last take, in order
  std::uint64_t bytes = 0;      // inserted bytes counted since the last take
  bool overflowed = false;      // the consumer must send the whole text

  struct Taken {
    std::vector<SyncEdit> edits;
    bool overflowed = false;
  };

  // Logs a change before it is applied to the rope: `removed_chars` chars at
  // `pos` give way to `inserted`.
  void log(const text::Rope& rope, std::size_t pos, std::size_t removed_chars,
           std::string_view inserted);

  // Hands over the edits and the overflow flag and starts over empty.
  Taken take();
};

}  // namespace vem::editor::sync
