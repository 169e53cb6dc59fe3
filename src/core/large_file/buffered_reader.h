#pragma once

// A buffered reader over an open file, and the line reader of the large-file
// view that never keeps more than a capped number of bytes of one line.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/os/unique_fd.h"

namespace vem::core::large_file {

class BufferedReader {
 public:
  BufferedReader(os::UniqueFd fd, std::size_t capacity);

  // The buffered bytes, reading more from the file when none are left; empty
  // at the end of the file. After a read error nothing is buffered.
  Result<std::string_view> fill();
  // Marks n of the bytes that fill() returned as used.
  void consume(std::size_t n) { begin_ += n; }

 private:
  os::UniqueFd fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// Reads one line, up to and including its line feed or up to the end of the
// file, and keeps at most cap + 1 of its bytes in line (the rest of the line
// is consumed and dropped). True when any byte was consumed, false at the end
// of the file.
Result<bool> read_line_capped(BufferedReader& reader, std::string& line, std::size_t cap);

}  // namespace vem::core::large_file
