#include "core/fileops/transfer_execute.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/fileops/entry_names.h"
#include "core/fileops/entry_removal.h"
#include "core/fileops/noreplace_rename.h"
#include "core/fileops/project_paths.h"
#include "core/fileops/real_entry.h"
#include "core/fileops/sibling_names.h"
#include "core/fileops/trash.h"
#include "core/os/dir_stream.h"
#include "core/os/fd_io.h"
#include "core/os/unique_fd.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::fileops {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kReportEvery = std::chrono::milliseconds(100);
constexpr std::size_t kMaxBuffer = 1024 * 1024;

// Copies never carry the right to run as the file's owner or group.
mode_t copied_mode(mode_t mode) {
  return mode & 07777 & ~(S_ISUID | S_ISGID);
}

void report(const ProgressCallback& callback, const Progress& progress) {
  if (callback) callback(progress);
}

Result<std::vector<std::string>> sorted_names(const fs::path& folder) {
  os::DirStream dir(::opendir(folder.c_str()));
  if (!dir) return fail(CoreError::from_errno(errno));
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
    errno = 0;
  }
  if (errno != 0) return fail(CoreError::from_errno(errno));
  std::sort(names.begin(), names.end());
  return names;
}

Status copy_file(const fs::path& from, const fs::path& to, const struct stat& status,
                 const process::Cancel& token, Progress& progress,
                 const ProgressCallback& callback) {
  os::UniqueFd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in) return fail(CoreError::from_errno(errno));
  os::UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!out) return fail(CoreError::from_errno(errno));
  const std::size_t size = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, kMaxBuffer);
  std::string buffer(size, '\0');
  if (token.is_cancelled()) return fail(CoreError::Cancelled{});
  auto last_report = Clock::now();
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(CoreError::from_errno(errno));
    }
    if (got == 0) break;
    if (auto written = os::write_all(out.get(), std::string_view(buffer.data(), got)); !written) {
      return fail(written.error());
    }
    progress.bytes_done += static_cast<std::uint64_t>(got);
    if (Clock::now() - last_report > kReportEvery) {
      report(callback, progress);
      last_report = Clock::now();
    }
    if (token.is_cancelled()) return fail(CoreError::Cancelled{});
  }
  const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
  (void)::futimens(out.get(), times);
  if (auto flushed = os::flush_to_disk(out.get()); !flushed) return fail(flushed.error());
  if (::fchmod(out.get(), copied_mode(status.st_mode)) != 0) {
    return fail(CoreError::from_errno(errno));
  }
  if (auto closed = os::close_reporting(std::move(out)); !closed) return fail(closed.error());
  progress.entries_done += 1;
  report(callback, progress);
  return {};
}

// Counts what a copy will write, for the progress totals.
void count(const fs::path& top, const process::Cancel& token, Progress& progress) {
  std::vector<fs::path> stack{top};
  while (!stack.empty() && !token.is_cancelled()) {
    const fs::path path = std::move(stack.back());
    stack.pop_back();
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) continue;
    if (S_ISDIR(status.st_mode)) {
      auto names = sorted_names(path);
      if (!names) continue;
      for (const auto& name : *names)
        stack.push_back(path / name);
      continue;
    }
    progress.entries_total += 1;
    if (S_ISREG(status.st_mode)) progress.bytes_total += static_cast<std::uint64_t>(status.st_size);
  }
}

enum class Outcome { Done, Failed, Cancelled };

struct StepResult {
  Outcome outcome = Outcome::Done;
  std::string reason;
};

StepResult failed(const CoreError& error) {
  return error.is<CoreError::Cancelled>() ? StepResult{Outcome::Cancelled, {}}
                                          : StepResult{Outcome::Failed, error.to_string()};
}

// Builds the entry under a hidden name beside the destination, then gives it
// its final name without replacing anything.
std::optional<CoreError> copy_into_place(const fs::path& source, const fs::path& destination,
                                         std::string_view tag, const Step& step,
                                         const process::Cancel& token, Progress& progress,
                                         const ProgressCallback& callback) {
  const fs::path tmp = temp_sibling(destination, tag);
  if (auto copied = copy_tree(source, tmp, token, progress, callback); !copied) {
    remove_own(tmp);
    return copied.error();
  }
  if (auto placed = rename_noreplace(tmp, destination); !placed) {
    remove_own(tmp);
    return exists_error(placed.error(), name_of(step.to));
  }
  return std::nullopt;
}

StepResult move_step(const workspace::Workspace& workspace, const Step& step,
                     const process::Cancel& token, Progress& progress,
                     const ProgressCallback& callback, Trash* trash, Report& out) {
  auto checked = check_step(workspace, step);
  if (!checked) return failed(checked.error());
  const auto& [source, destination] = *checked;
  auto moved = rename_noreplace(source, destination);
  if (moved) return {};
  const auto* io = moved.error().get<CoreError::Io>();
  if (io == nullptr || io->os_error != EXDEV) {
    return failed(exists_error(moved.error(), name_of(step.to)));
  }
  if (auto error = copy_into_place(source, destination, "move", step, token, progress, callback)) {
    return failed(*error);
  }
  // The copy is complete under its final name: only now does the source go,
  // into the trash where it takes it.
  if (trash != nullptr && trash_and_wait(*trash, source)) return {};
  if (auto removed = remove_entry(source); !removed) {
    const auto* removal_io = removed.error().get<CoreError::Io>();
    out.warnings.push_back(fmt::format(
        "{} was copied to {}, but the original could not be removed completely: {}", step.from,
        step.to,
        removal_io != nullptr && removal_io->os_error != 0 ? error_text(removal_io->os_error)
                                                           : removed.error().to_string()));
  }
  return {};
}

StepResult copy_step(const workspace::Workspace& workspace, const Step& step,
                     const process::Cancel& token, Progress& progress,
                     const ProgressCallback& callback) {
  auto checked = check_step(workspace, step);
  if (!checked) return failed(checked.error());
  const auto& [source, destination] = *checked;
  if (auto error = copy_into_place(source, destination, "copy", step, token, progress, callback)) {
    return failed(*error);
  }
  return {};
}

}  // namespace

Result<std::pair<fs::path, fs::path>> check_step(const workspace::Workspace& workspace,
                                                 const Step& step) {
  auto source = real_entry(workspace, step.from);
  if (!source) return fail(source.error());
  auto folder = real_dir(workspace, parent_of(step.to));
  if (!folder) return fail(folder.error());
  if (workspace::is_within(*source, *folder)) {
    return fail(CoreError::InvalidArgument{"a folder cannot be put into itself"});
  }
  const std::string name = name_of(step.to);
  if (Status checked = check_name_for(name); !checked) return fail(checked.error());
  fs::path destination = *folder / name;
  struct stat status {};
  if (::lstat(destination.c_str(), &status) == 0 && !same_entry(*source, destination)) {
    return fail(CoreError::InvalidArgument{
        fmt::format("\"{}\" exists now; nothing was replaced", step.to)});
  }
  return std::pair{std::move(*source), std::move(destination)};
}

Status copy_tree(const fs::path& from, const fs::path& to, const process::Cancel& token,
                 Progress& progress, const ProgressCallback& callback) {
  if (token.is_cancelled()) return fail(CoreError::Cancelled{});
  struct stat status {};
  if (::lstat(from.c_str(), &status) != 0) return fail(CoreError::from_errno(errno));
  if (S_ISDIR(status.st_mode)) {
    if (::mkdir(to.c_str(), 0777) != 0) return fail(CoreError::from_errno(errno));
    auto names = sorted_names(from);
    if (!names) return fail(names.error());
    for (const auto& name : *names) {
      if (auto copied = copy_tree(from / name, to / name, token, progress, callback); !copied) {
        return copied;
      }
    }
    (void)::chmod(to.c_str(), copied_mode(status.st_mode));
    return {};
  }
  if (S_ISREG(status.st_mode)) return copy_file(from, to, status, token, progress, callback);
  if (S_ISLNK(status.st_mode)) {
    std::string target(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 256, '\0');
    const ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
    if (length < 0) return fail(CoreError::from_errno(errno));
    target.resize(static_cast<std::size_t>(length));
    if (::symlink(target.c_str(), to.c_str()) != 0) return fail(CoreError::from_errno(errno));
    progress.entries_done += 1;
    report(callback, progress);
    return {};
  }
  return fail(CoreError::InvalidArgument{
      fmt::format("{} is neither a file nor a folder", workspace::path_text(from))});
}

Report execute(const workspace::Workspace& workspace, TransferKind kind,
               const std::vector<Step>& steps, const process::Cancel& token,
               const ProgressCallback& callback, Trash* trash) {
  Report out;
  Progress progress;
  progress.steps_total = steps.size();
  if (kind == TransferKind::Copy) {
    for (const auto& step : steps) {
      if (token.is_cancelled()) break;
      if (auto source = real_entry(workspace, step.from)) count(*source, token, progress);
    }
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (token.is_cancelled()) {
      out.cancelled = true;
      for (std::size_t j = i; j < steps.size(); ++j)
        out.not_started.push_back(steps[j].from);
      break;
    }
    progress.current = step.from;
    report(callback, progress);
    const StepResult result =
        kind == TransferKind::Move
            ? move_step(workspace, step, token, progress, callback, trash, out)
            : copy_step(workspace, step, token, progress, callback);
    if (result.outcome == Outcome::Cancelled) {
      out.cancelled = true;
      for (std::size_t j = i; j < steps.size(); ++j)
        out.not_started.push_back(steps[j].from);
      break;
    }
    if (result.outcome == Outcome::Done) {
      out.done.emplace_back(step.from, step.to);
    } else {
      out.failed.emplace_back(step.from, result.reason);
    }
    progress.steps_done = i + 1;
    report(callback, progress);
  }
  return out;
}

}  // namespace vem::core::fileops
