#pragma once

// Counts the line feeds of a file fed to it block by block and records the
// offset just after every kCheckpointSpacing-th one. Runs at memory speed:
// the common case counts 64 bytes at a time and only a chunk that reaches a
// checkpoint is looked at line feed by line feed.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/large_file/line_index.h"

namespace vem::core::large_file {

class LineFeedScanner {
 public:
  // The next block of the file, in file order.
  void scan(std::string_view block);

  std::uint64_t line_feeds() const { return line_feeds_; }
  // Starts with 0, then one offset per kCheckpointSpacing line feeds.
  std::vector<std::uint64_t> take_checkpoints() { return std::move(checkpoints_); }

 private:
  void count_line_feed(std::uint64_t offset_after);

  std::uint64_t offset_ = 0;  // bytes scanned before the current block
  std::uint64_t line_feeds_ = 0;
  std::uint64_t next_checkpoint_ = kCheckpointSpacing;  // the count that records an offset
  std::vector<std::uint64_t> checkpoints_{0};
};

}  // namespace vem::core::large_file
