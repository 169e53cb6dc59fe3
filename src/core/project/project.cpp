#include "core/project/project.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "core/log/log.h"
#include "core/project/names.h"
#include "core/unicode/properties.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"
#include "core/workspace/atomic_write.h"
#include "core/workspace/canonical_path.h"
#include "core/workspace/file_bytes.h"
#include "core/workspace/stale_temp_files.h"

namespace vem::core::project {
namespace {

namespace fs = std::filesystem;
using workspace::path_text;

constexpr std::string_view kTarget = "vem_core::project";
constexpr std::size_t kFolderNameLimit = 256;

// lstat: the path itself, a symbolic link seen as a link.
bool look(const fs::path& path, struct stat& status) {
  return ::lstat(path.c_str(), &status) == 0;
}

bool is_directory_following_links(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists_following_links(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

std::uint64_t unix_seconds() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// "<name>.corrupt-<seconds>", or with "-1", "-2"... after it when a copy made
// in the same second is already there: an earlier copy is never overwritten.
fs::path free_backup_path(const fs::path& file) {
  const std::string base = fmt::format("{}.corrupt-{}", file.filename().string(), unix_seconds());
  fs::path candidate = file.parent_path() / base;
  struct stat status {};
  for (unsigned suffix = 1; look(candidate, status); ++suffix) {
    candidate = file.parent_path() / fmt::format("{}-{}", base, suffix);
  }
  return candidate;
}

// rename that refuses to replace an existing target, where the file system can say so.
int rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  return ::rename(from.c_str(), to.c_str());
}

bool has_control_char(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const unicode::DecodedScalar next = unicode::decode_utf8(text, offset);
    if (unicode::is_control_char(next.scalar)) return true;
    offset += next.length;
  }
  return false;
}

// Result: true when the folder has no entry besides "." and "..".
Result<bool> is_empty_folder(const fs::path& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return fail(CoreError::from_errno(errno));
  while (true) {
    errno = 0;
    const dirent* child = ::readdir(dir.get());
    if (child == nullptr) {
      if (errno != 0) return fail(CoreError::from_errno(errno));
      return true;
    }
    const std::string_view name = child->d_name;
    if (name != "." && name != "..") return false;
  }
}

}  // namespace

Status Project::ensure_dir() const {
  const fs::path folder = root_ / kProjectDirName;
  struct stat status {};
  if (!look(folder, status)) {
    if (errno != ENOENT) return fail(CoreError::from_errno(errno));
    if (::mkdir(folder.c_str(), 0777) != 0) return fail(CoreError::from_errno(errno));
  }
  Result<fs::path> gitignore = file_path(kGitignoreName);
  if (!gitignore) return fail(std::move(gitignore.error()));
  // A .gitignore the user changed is never rewritten; a deleted one comes back.
  if (look(*gitignore, status)) return {};
  return workspace::atomic_write(*gitignore, kGitignoreText);
}

std::size_t Project::remove_stale_temp_files() const {
  const fs::path folder = root_ / kProjectDirName;
  struct stat status {};
  if (!look(folder, status) || !S_ISDIR(status.st_mode)) return 0;
  return workspace::remove_stale_temp_files(folder);
}

Result<fs::path> Project::file_path(std::string_view name) const {
  const fs::path folder = root_ / kProjectDirName;
  struct stat status {};
  // A link counts as no directory, even one to a directory.
  if (look(folder, status) && !S_ISDIR(status.st_mode)) {
    return fail(
        CoreError::InvalidArgument{fmt::format("{} is not a directory", path_text(folder))});
  }
  fs::path file = folder / name;
  if (look(file, status) && S_ISLNK(status.st_mode)) {
    return fail(CoreError::InvalidArgument{fmt::format("{} is a symbolic link", path_text(file))});
  }
  return file;
}

std::optional<std::string> Project::read_for_load(std::string_view name) const {
  Result<fs::path> path = file_path(name);
  if (!path) {
    log::warn(kTarget, "project file ignored", {log::field("error", path.error())});
    return std::nullopt;
  }
  Result<std::optional<std::string>> text = workspace::read_if_exists(*path);
  if (!text) {
    log::warn(kTarget, "cannot read project file",
              {log::field("file", path_text(*path)), log::field("error", text.error())});
    return std::nullopt;
  }
  return std::move(*text);
}

void Project::set_aside(std::string_view name, const CoreError& error) const {
  const fs::path file = root_ / kProjectDirName / name;
  const fs::path backup = free_backup_path(file);
  log::warn(kTarget, "project file is invalid; preserved a copy",
            {log::field("file", path_text(file)), log::field("error", error),
             log::field("backup", path_text(backup))});
  if (rename_no_replace(file, backup) != 0) {
    log::warn(kTarget, "cannot move the invalid project file aside",
              {log::field("error", CoreError::from_errno(errno))});
  }
}

Status Project::write_file(std::string_view name, const Result<std::string>& text) const {
  if (!is_directory_following_links(root_)) return fail(CoreError::NotFound{path_text(root_)});
  if (Status made = ensure_dir(); !made) return made;
  Result<fs::path> path = file_path(name);
  if (!path) return fail(std::move(path.error()));
  if (!text) {
    return fail(
        CoreError::Other{fmt::format("cannot serialize {}: {}", name, text.error().to_string())});
  }
  return workspace::atomic_write(*path, *text);
}

ProjectState Project::load_state() const {
  ProjectState state = load<ProjectState>(kStateFileName);
  clean(state);
  return state;
}

Status Project::save_state(const ProjectState& state) const {
  return save(kStateFileName, state);
}

ProjectFile Project::load_file() const {
  ProjectFile file = load<ProjectFile>(kProjectFileName);
  if (file.name) file.name = clean_name(*file.name);
  return file;
}

Status Project::save_file(const ProjectFile& file) const {
  return save(kProjectFileName, file);
}

Status Project::rename(std::optional<std::string_view> name) const {
  ProjectFile file = load_file();
  file.name = name ? clean_name(*name) : std::nullopt;
  return save_file(file);
}

std::string Project::folder_name() const {
  const fs::path last = root_.filename();
  if (last.empty() || last == "." || last == "..") return path_text(root_);
  return path_text(last);
}

bool Project::migrate_legacy_dir() const {
  const fs::path legacy = root_ / kLegacyProjectDirName;
  const fs::path current = root_ / kProjectDirName;
  struct stat status {};
  if (!look(legacy, status) || !S_ISDIR(status.st_mode)) return false;
  // Anything at the new name, or a name that cannot be looked at, wins: the
  // older folder stays where it is.
  if (look(current, status) || errno != ENOENT) return false;
  if (::rename(legacy.c_str(), current.c_str()) != 0) {
    log::warn(kTarget, "cannot rename .vem-ide to .vemi",
              {log::field("project", path_text(root_)),
               log::field("error", CoreError::from_errno(errno))});
    return false;
  }
  return true;
}

Result<fs::path> create_folder(const fs::path& parent, std::string_view name) {
  const std::string_view trimmed = unicode::trim_white_space(name);
  if (trimmed.empty()) return fail(CoreError::InvalidArgument{"The project needs a name."});
  if (trimmed == "." || trimmed == ".." || trimmed.size() >= kFolderNameLimit ||
      trimmed.find_first_of("/\\") != std::string_view::npos || has_control_char(trimmed)) {
    return fail(
        CoreError::InvalidArgument{fmt::format("\"{}\" cannot be a folder name.", trimmed)});
  }
  if (!is_directory_following_links(parent)) {
    return fail(CoreError::InvalidArgument{fmt::format("{} is not a folder.", path_text(parent))});
  }
  const fs::path folder = parent / trimmed;
  const CoreError taken =
      CoreError::InvalidArgument{fmt::format("{} already exists.", path_text(folder))};
  struct stat status {};
  if (!look(folder, status)) {
    if (errno != ENOENT) return fail(CoreError::from_errno(errno));
    if (::mkdir(folder.c_str(), 0777) != 0) return fail(CoreError::from_errno(errno));
    return folder;
  }
  if (!S_ISDIR(status.st_mode)) return fail(taken);
  Result<bool> empty = is_empty_folder(folder);
  if (!empty) return fail(std::move(empty.error()));
  if (!*empty) return fail(taken);
  return folder;
}

std::optional<fs::path> enclosing_repository(const fs::path& folder) {
  if (exists_following_links(folder / ".git")) return std::nullopt;
  fs::path current = folder;
  for (fs::path parent = current.parent_path(); !parent.empty() && parent != current;
       current = parent, parent = current.parent_path()) {
    if (exists_following_links(parent / ".git")) return parent;
  }
  return std::nullopt;
}

bool is_local_state(std::string_view relative) {
  return relative == ".vemi/run.json" || relative == ".vemi/workspace.json";
}

}  // namespace vem::core::project
