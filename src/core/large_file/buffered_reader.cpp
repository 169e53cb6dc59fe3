#include "core/large_file/buffered_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace vem::core::large_file {

BufferedReader::BufferedReader(os::UniqueFd fd, std::size_t capacity)
    : fd_(std::move(fd)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity)),
      capacity_(capacity) {}

Result<std::string_view> BufferedReader::fill() {
  if (begin_ == end_) {
    begin_ = end_ = 0;
    ssize_t n = 0;
    do {
      n = ::read(fd_.get(), buffer_.get(), capacity_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return fail(CoreError::from_errno(errno));
    end_ = static_cast<std::size_t>(n);
  }
  return std::string_view(buffer_.get() + begin_, end_ - begin_);
}

Result<bool> read_line_capped(BufferedReader& reader, std::string& line, std::size_t cap) {
  line.clear();
  bool consumed = false;
  for (;;) {
    const Result<std::string_view> available = reader.fill();
    if (!available) return fail(available.error());
    if (available->empty()) return consumed;
    const void* feed = std::memchr(available->data(), '\n', available->size());
    const std::size_t take =
        feed != nullptr
            ? static_cast<std::size_t>(static_cast<const char*>(feed) - available->data()) + 1
            : available->size();
    if (line.size() <= cap) line.append(available->data(), std::min(take, cap + 1 - line.size()));
    reader.consume(take);
    consumed = true;
    if (feed != nullptr) return true;
  }
}

}  // namespace vem::core::large_file
