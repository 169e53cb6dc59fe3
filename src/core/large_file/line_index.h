#pragma once

// An index of the line starts of a file too large to load as a document: one
// pass records where every 1024th line begins, so that any range of lines can
// be read later by seeking to the nearest recorded line and reading forward.
// Lines end at a line feed; the file itself is never held in memory.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/error/core_error.h"

namespace vem::core::large_file {

inline constexpr std::uint64_t kCheckpointSpacing = 1024;  // lines per recorded offset
// Read size while indexing: large enough that system calls cost nothing
// beside the copy, small enough to stay in a core's second-level cache, so
// that the scan after each read finds the bytes still cached.
inline constexpr std::size_t kIndexingBlock = 262'144;
inline constexpr std::size_t kReadingBuffer = 65'536;  // buffer of read_lines
inline constexpr std::size_t kLineReadCap = 16'004;    // bytes of one line that are used
inline constexpr std::size_t kLineDisplayCap = 4'000;  // bytes of one line returned

// Immutable once built; share it between threads freely.
class LineIndex {
 public:
  // Indexes the file in one pass. The cancel flag is polled after every
  // block; once it is set (also before the first read) the build ends with
  // interrupted_error(). Open and read failures come back as CoreError::Io.
  static Result<LineIndex> build(const std::filesystem::path& path,
                                 const std::atomic<bool>& cancel);

  // Up to count lines from line first on, read afresh from the file, without
  // their line endings or carriage returns at their end. Invalid UTF-8 reads
  // as U+FFFD and a line longer than kLineDisplayCap bytes is cut at a
  // character boundary and ends in "…". Lines past the end give an empty list.
  Result<std::vector<std::string>> read_lines(const std::filesystem::path& path,
                                              std::uint64_t first, std::uint64_t count) const;

  // Entry k is the offset at which line kCheckpointSpacing * k begins; entry 0 is 0.
  const std::vector<std::uint64_t>& checkpoints() const { return checkpoints_; }
  // The number of bytes read while indexing.
  std::uint64_t length() const { return length_; }
  // The number of lines, at least 1: an empty file has one empty line.
  std::uint64_t lines() const { return lines_; }

 private:
  LineIndex(std::vector<std::uint64_t> checkpoints, std::uint64_t length, std::uint64_t lines)
      : checkpoints_(std::move(checkpoints)), length_(length), lines_(lines) {}

  std::vector<std::uint64_t> checkpoints_;
  std::uint64_t length_ = 0;
  std::uint64_t lines_ = 1;
};

// The outcome of a build stopped through its cancel flag: the I/O error of an
// interrupted operation, "I/O error: operation interrupted".
CoreError interrupted_error();

}  // namespace vem::core::large_file
