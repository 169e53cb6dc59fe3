#include "core/git/operation.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "core/git/git_text.h"
#include "core/os/fd_io.h"
#include "core/os/unique_fd.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::state {
namespace {

std::optional<std::string> read_text(const std::filesystem::path& path) {
  os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return std::nullopt;
  auto bytes = os::read_all(fd.get());
  if (!bytes || !unicode::is_valid_utf8(*bytes)) return std::nullopt;
  return std::move(*bytes);
}

bool path_exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool is_dir(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string_view first_word(std::string_view line) {
  const auto end = line.find_first_of(" \t");
  return line.substr(0, end);
}

std::optional<std::string> head_name_in(const std::filesystem::path& dir) {
  auto name = read(dir, "head-name");
  if (name && *name == "detached HEAD") return std::nullopt;
  return name;
}

}  // namespace

std::optional<std::string> read(const std::filesystem::path& dir, std::string_view name) {
  auto text = read_text(dir / name);
  if (!text) return std::nullopt;
  std::string trimmed(unicode::trim_white_space(*text));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::uint64_t number(const std::filesystem::path& dir, std::string_view name) {
  const auto text = read(dir, name);
  if (!text) return 0;
  return parse_u64(*text).value_or(0);
}

std::vector<std::string> steps(const std::filesystem::path& dir, std::string_view name) {
  std::vector<std::string> lines;
  const auto text = read_text(dir / name);
  if (!text) return lines;
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string_view line =
        unicode::trim_white_space(std::string_view(*text).substr(start, end - start));
    if (!line.empty() && line.front() != '#') lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

Operation operation_in(const std::filesystem::path& git_dir) {
  const auto merge_dir = git_dir / "rebase-merge";
  if (is_dir(merge_dir)) {
    Rebase rebase;
    rebase.interactive = path_exists(merge_dir / "interactive");
    rebase.step = number(merge_dir, "msgnum");
    rebase.total = number(merge_dir, "end");
    rebase.head_name = head_name_in(merge_dir);
    rebase.onto = read(merge_dir, "onto");
    rebase.stopped = read(merge_dir, "stopped-sha");
    rebase.todo = steps(merge_dir, "git-rebase-todo");
    rebase.done = steps(merge_dir, "done");
    return rebase;
  }
  const auto apply_dir = git_dir / "rebase-apply";
  if (is_dir(apply_dir)) {
    if (path_exists(apply_dir / "applying")) return ApplyMailbox{};
    Rebase rebase;
    rebase.step = number(apply_dir, "next");
    rebase.total = number(apply_dir, "last");
    rebase.head_name = head_name_in(apply_dir);
    rebase.onto = read(apply_dir, "onto");
    rebase.stopped = read(apply_dir, "original-commit");
    return rebase;
  }
  if (const auto merge_head = read(git_dir, "MERGE_HEAD")) {
    Merge merge;
    for (const std::string_view line : split_lines(*merge_head)) {
      merge.heads.emplace_back(unicode::trim_white_space(line));
    }
    return merge;
  }
  std::uint64_t picks = 0;
  std::uint64_t reverts = 0;
  for (const std::string& line : steps(git_dir / "sequencer", "todo")) {
    const std::string_view word = first_word(line);
    if (word == "p" || word == "pick") ++picks;
    if (word == "revert") ++reverts;
  }
  auto cherry_head = read(git_dir, "CHERRY_PICK_HEAD");
  auto revert_head = read(git_dir, "REVERT_HEAD");
  if (cherry_head || (picks > 0 && !revert_head)) {
    const std::uint64_t remaining = cherry_head ? (picks > 0 ? picks - 1 : 0) : picks;
    return CherryPick{std::move(cherry_head), remaining};
  }
  if (revert_head || reverts > 0) {
    const std::uint64_t remaining = revert_head ? (reverts > 0 ? reverts - 1 : 0) : reverts;
    return Revert{std::move(revert_head), remaining};
  }
  if (path_exists(git_dir / "BISECT_LOG")) return Bisect{};
  return Idle{};
}

std::string Operation::describe() const {
  if (is<Idle>()) return "";
  if (is<Merge>()) return "Merging";
  if (const auto* rebase = get<Rebase>()) {
    std::string text = rebase->interactive ? "Interactive rebase" : "Rebasing";
    if (rebase->head_name) {
      std::string_view branch = *rebase->head_name;
      while (starts_with(branch, "refs/heads/"))
        branch.remove_prefix(11);
      text += ' ';
      text += branch;
    }
    if (rebase->total != 0) text += fmt::format(" ({}/{})", rebase->step, rebase->total);
    return text;
  }
  if (const auto* pick = get<CherryPick>()) {
    if (pick->remaining == 0) return "Cherry-picking";
    return fmt::format("Cherry-picking ({} more)", pick->remaining);
  }
  if (is<Revert>()) return "Reverting";
  if (is<ApplyMailbox>()) return "Applying patches (git am)";
  return "Bisecting";
}

}  // namespace vem::core::git::state
