#include "core/git/conflict.h"

#include <algorithm>
#include <cerrno>

#include <asio/awaitable.hpp>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "core/git/git_command.h"
#include "core/git/ops_advice.h"
#include "core/git/validate.h"
#include "core/os/fd_io.h"
#include "core/os/unique_fd.h"
#include "core/unicode/utf8.h"
#include "core/workspace/atomic_write.h"
#include "core/workspace/file_version.h"

namespace vem::core::git::conflict {
namespace {

bool is_marker_char(char c) {
  return c == '<' || c == '=' || c == '>' || c == '|';
}

std::size_t run_of(std::string_view line, char c) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == c)
    ++n;
  return n;
}

std::size_t longest_run(std::string_view text) {
  std::size_t longest = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && is_marker_char(line.front())) {
      longest = std::max(longest, run_of(line, line.front()));
    }
    start = end + 1;
  }
  return longest;
}

bool is_marker(std::string_view line, std::string_view marker) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  if (line == marker) return true;
  return line.size() > marker.size() && line.substr(0, marker.size()) == marker &&
         line[marker.size()] == ' ';
}

Result<std::optional<std::string>> read_file(const std::filesystem::path& file) {
  os::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) return std::nullopt;
    return fail(CoreError::from_errno(errno));
  }
  auto bytes = os::read_all(fd.get());
  if (!bytes) return fail(bytes.error());
  return std::optional<std::string>(std::move(*bytes));
}

}  // namespace

bool ConflictFile::is_binary() const {
  for (const Side* side : {&base, &ours, &theirs}) {
    if (side->mode == "120000" || side->mode == "160000") return true;
    if (!side->content) continue;
    const std::string_view head = std::string_view(*side->content).substr(0, 8000);
    if (head.find('\0') != std::string_view::npos) return true;
    if (!unicode::is_valid_utf8(*side->content)) return true;
  }
  return false;
}

std::size_t marker_size(std::optional<std::string_view> base, std::optional<std::string_view> ours,
                        std::optional<std::string_view> theirs) {
  std::size_t longest = 0;
  for (const auto& text : {base, ours, theirs}) {
    if (text) longest = std::max(longest, longest_run(*text));
  }
  return longest < kMinMarkerSize ? kMinMarkerSize : longest + 1;
}

Result<std::vector<Chunk>> parse_merged(std::string_view text, std::size_t size) {
  const std::string open(size, '<');
  const std::string base_marker(size, '|');
  const std::string separator(size, '=');
  const std::string close(size, '>');
  enum class State { Outside, Ours, Base, Theirs } state = State::Outside;
  std::vector<Chunk> chunks;
  std::string common;
  Conflict conflict;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    start = end;
    switch (state) {
      case State::Outside:
        if (is_marker(line, open)) {
          if (!common.empty()) chunks.push_back(Common{std::move(common)});
          common.clear();
          state = State::Ours;
        } else {
          common += line;
        }
        break;
      case State::Ours:
        if (is_marker(line, base_marker)) {
          conflict.base = std::string();
          state = State::Base;
        } else if (is_marker(line, separator)) {
          state = State::Theirs;
        } else {
          conflict.ours += line;
        }
        break;
      case State::Base:
        if (is_marker(line, separator)) {
          state = State::Theirs;
        } else {
          *conflict.base += line;
        }
        break;
      case State::Theirs:
        if (is_marker(line, close)) {
          chunks.push_back(std::move(conflict));
          conflict = Conflict{};
          state = State::Outside;
        } else {
          conflict.theirs += line;
        }
        break;
    }
  }
  if (state != State::Outside) {
    return fail(CoreError::ToolFailed{"git", "unterminated conflict in the merged text"});
  }
  if (!common.empty()) chunks.push_back(Common{std::move(common)});
  return chunks;
}

std::optional<std::string> assemble(const std::vector<Chunk>& chunks,
                                    const std::vector<std::optional<std::string>>& resolutions) {
  std::string text;
  std::size_t k = 0;
  for (const Chunk& chunk : chunks) {
    if (const auto* common = std::get_if<Common>(&chunk)) {
      text += common->text;
      continue;
    }
    if (k >= resolutions.size() || !resolutions[k]) return std::nullopt;
    text += *resolutions[k++];
  }
  return text;
}

std::vector<std::size_t> marker_lines(std::string_view text) {
  std::vector<std::size_t> numbers;
  std::size_t start = 0;
  std::size_t number = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!line.empty()) {
      const char c = line.front();
      const std::size_t run = run_of(line, c);
      bool counts = false;
      if (c == '<' || c == '>' || c == '|') {
        counts = run >= 7 && (run == line.size() || line[run] == ' ');
      } else if (c == '=') {
        counts = run >= 7 && run == line.size();
      }
      if (counts) numbers.push_back(number);
    }
    ++number;
    start = end + 1;
  }
  return numbers;
}

Result<std::string> write_result(const std::filesystem::path& root, std::string_view path,
                                 std::string_view content, std::optional<std::string> expected) {
  if (Status ok = validate_rel_path(path); !ok) return fail(ok.error());
  const std::filesystem::path target = root / path;
  // Every component below the root is looked at, not only the last one: a
  // link among the folders would lead the write out of the work tree.
  std::filesystem::path walked = root;
  for (const auto& part : std::filesystem::path(path)) {
    walked /= part;
    struct stat info {};
    if (::lstat(walked.c_str(), &info) != 0) {
      if (errno == ENOENT) break;
      return fail(CoreError::from_errno(errno));
    }
    if (S_ISLNK(info.st_mode)) {
      return fail(ops::invalid(fmt::format("{} is a symbolic link: choose a side instead.", path)));
    }
  }
  auto current = read_file(target);
  if (!current) return fail(current.error());
  std::optional<std::string> current_hash;
  if (*current) current_hash = workspace::content_hash(**current);
  if (current_hash != expected) {
    return fail(CoreError::ChangedOnDisk{});
  }
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  if (error) return fail(CoreError::from_error_code(error));
  if (Status ok = workspace::atomic_write(target, content); !ok) return fail(ok.error());
  return workspace::content_hash(content);
}

asio::awaitable<Status> mark_resolved(std::filesystem::path root, std::string path,
                                      bool accept_unchanged) {
  if (Status ok = validate_rel_path(path); !ok) co_return ok;
  auto bytes = read_file(root / path);
  if (!bytes) co_return fail(bytes.error());
  if (!*bytes) {
    ToolCommand command =
        git_op(root).env("GIT_LITERAL_PATHSPECS", "1").args({"rm", "--cached", "-q", "--", path});
    auto output = co_await run_op(std::move(command));
    if (!output) co_return fail(output.error());
    co_return Status{};
  }
  if (!accept_unchanged && unicode::is_valid_utf8(**bytes)) {
    const auto lines = marker_lines(**bytes);
    if (!lines.empty()) {
      co_return fail(
          ops::invalid(fmt::format("{} still has conflict markers (line {}). Resolve them first.",
                                   path, lines.front() + 1)));
    }
  }
  ToolCommand command = git_op(root).env("GIT_LITERAL_PATHSPECS", "1").args({"add", "--", path});
  auto output = co_await run_op(std::move(command));
  if (!output) co_return fail(output.error());
  co_return Status{};
}

}  // namespace vem::core::git::conflict
