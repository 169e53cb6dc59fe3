#include "core/large_file/line_index.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "core/large_file/buffered_reader.h"
#include "core/large_file/line_feed_scanner.h"
#include "core/os/unique_fd.h"
#include "core/unicode/utf8.h"

namespace vem::core::large_file {
namespace {

Result<os::UniqueFd> open_for_reading(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  return os::UniqueFd(fd);
}

// Bytes of one line as the view shows them.
std::string display_line(std::string& raw) {
  if (raw.size() > kLineReadCap) raw.resize(kLineReadCap);
  while (!raw.empty() && (raw.back() == '\r' || raw.back() == '\n'))
    raw.pop_back();
  std::string text = unicode::to_valid_utf8(raw);
  if (text.size() > kLineDisplayCap) {
    text.resize(unicode::scalar_start(text, kLineDisplayCap));
    text += "\u2026";
  }
  return text;
}

}  // namespace

CoreError interrupted_error() {
  return CoreError::io_message("operation interrupted");
}

Result<LineIndex> LineIndex::build(const std::filesystem::path& path,
                                   const std::atomic<bool>& cancel) {
  Result<os::UniqueFd> fd = open_for_reading(path);
  if (!fd) return fail(fd.error());
  if (cancel.load(std::memory_order_relaxed)) return fail(interrupted_error());
  ::posix_fadvise(fd->get(), 0, 0, POSIX_FADV_SEQUENTIAL);  // only a hint: its result is moot

  const auto block = std::make_unique_for_overwrite<char[]>(kIndexingBlock);
  LineFeedScanner scanner;
  std::uint64_t length = 0;
  char last = '\n';
  for (;;) {
    const ssize_t n = ::read(fd->get(), block.get(), kIndexingBlock);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(CoreError::from_errno(errno));
    }
    if (n == 0) break;
    const auto size = static_cast<std::size_t>(n);
    scanner.scan(std::string_view(block.get(), size));
    length += size;
    last = block[size - 1];
    if (cancel.load(std::memory_order_relaxed)) return fail(interrupted_error());
  }

  std::uint64_t lines = scanner.line_feeds();
  if (length != 0 && last != '\n') ++lines;
  return LineIndex(scanner.take_checkpoints(), length, std::max<std::uint64_t>(lines, 1));
}

Result<std::vector<std::string>> LineIndex::read_lines(const std::filesystem::path& path,
                                                       std::uint64_t first,
                                                       std::uint64_t count) const {
  first = std::min(first, lines_);
  const std::uint64_t checkpoint = first / kCheckpointSpacing;
  // Only a file whose unterminated last line ends a full run of
  // kCheckpointSpacing lines has no checkpoint at its line count.
  if (checkpoint >= checkpoints_.size()) return std::vector<std::string>{};

  Result<os::UniqueFd> fd = open_for_reading(path);
  if (!fd) return fail(fd.error());
  if (::lseek(fd->get(), static_cast<off_t>(checkpoints_[checkpoint]), SEEK_SET) < 0) {
    return fail(CoreError::from_errno(errno));
  }
  count = std::min(count, lines_ - first);

  BufferedReader reader(std::move(*fd), kReadingBuffer);
  std::string raw;
  for (std::uint64_t line = checkpoint * kCheckpointSpacing; line < first; ++line) {
    const Result<bool> read = read_line_capped(reader, raw, 0);
    if (!read) return fail(read.error());
    if (!*read) return std::vector<std::string>{};
  }

  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, 4096)));
  while (result.size() < count) {
    const Result<bool> read = read_line_capped(reader, raw, kLineReadCap);
    if (!read) return fail(read.error());
    if (!*read) break;
    result.push_back(display_line(raw));
  }
  return result;
}

}  // namespace vem::core::large_file
