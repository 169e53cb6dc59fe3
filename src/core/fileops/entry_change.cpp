#include "core/fileops/entry_change.h"

#include <cerrno>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/fileops/entry_names.h"
#include "core/fileops/noreplace_rename.h"
#include "core/fileops/project_paths.h"
#include "core/fileops/real_entry.h"
#include "core/fileops/sibling_names.h"
#include "core/os/unique_fd.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::fileops {
namespace {

namespace fs = std::filesystem;

// The folders this call made go again, innermost first, while still empty.
void remove_made(const workspace::Workspace& workspace, const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    if (auto resolved = workspace.resolve(*it)) ::rmdir(resolved->c_str());
  }
}

std::string system_text(const CoreError& error) {
  if (const auto* io = error.get<CoreError::Io>(); io != nullptr && io->os_error != 0) {
    return error_text(io->os_error);
  }
  return error.to_string();
}

Result<Created> create_below(const workspace::Workspace& workspace, fs::path here, std::string rel,
                             const std::vector<std::string>& names, bool is_folder,
                             std::vector<std::string>& made) {
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    rel = join(rel, names[i]);
    const fs::path next = here / names[i];
    struct stat status {};
    if (::lstat(next.c_str(), &status) != 0) {
      if (errno != ENOENT) return fail(CoreError::from_errno(errno));
      if (::mkdir(next.c_str(), 0777) != 0) return fail(CoreError::from_errno(errno));
      made.push_back(rel);
      here = next;
      continue;
    }
    auto folder = real_dir(workspace, rel);
    if (!folder) return fail(folder.error());
    here = *folder;
  }
  const std::string place = rel;
  rel = join(rel, names.back());
  const fs::path last = here / names.back();
  struct stat status {};
  if (::lstat(last.c_str(), &status) == 0) {
    return fail(CoreError::InvalidArgument{fmt::format(
        "{} named \"{}\" already exists in {}.", S_ISDIR(status.st_mode) ? "A folder" : "A file",
        names.back(), place.empty() ? std::string("the project folder") : "\"" + place + "\"")});
  }
  if (is_folder) {
    if (::mkdir(last.c_str(), 0777) != 0) return fail(CoreError::from_errno(errno));
  } else {
    os::UniqueFd fd(::open(last.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd) return fail(CoreError::from_errno(errno));
  }
  return Created{rel, made};
}

// A change of letter case only: the entry and its new name are one entry, so
// it steps aside under a temporary name first.
Result<std::string> rename_case_only(const fs::path& old, const fs::path& now,
                                     std::string new_path) {
  const fs::path tmp = temp_sibling(old, "rename");
  if (auto aside = rename_noreplace(old, tmp); !aside) {
    return fail(CoreError::io_message(system_text(aside.error())));
  }
  auto renamed = rename_noreplace(tmp, now);
  if (renamed) return new_path;
  const std::string first = system_text(renamed.error());
  if (auto back = rename_noreplace(tmp, old); !back) {
    return fail(CoreError::Other{fmt::format(
        "renaming failed ({}) and the entry could not be given its old name back ({}); it is "
        "now at {}",
        first, system_text(back.error()), workspace::path_text(tmp))});
  }
  return fail(renamed.error().is<CoreError::Io>() ? renamed.error() : CoreError::io_message(first));
}

}  // namespace

Result<Created> create(const workspace::Workspace& workspace, std::string_view parent,
                       std::string_view typed, bool is_folder) {
  auto names = split_new_path_for(typed);
  if (!names) return fail(std::move(names.error()));
  const std::string rel(trim_slashes(parent));
  auto here = real_dir(workspace, rel);
  if (!here) return fail(here.error());
  std::vector<std::string> made;
  auto created = create_below(workspace, *here, rel, *names, is_folder, made);
  if (!created) remove_made(workspace, made);
  return created;
}

Result<std::string> rename(const workspace::Workspace& workspace, std::string_view path,
                           std::string_view new_name) {
  if (Status checked = check_name_for(new_name); !checked) return fail(checked.error());
  auto old = real_entry(workspace, path);
  if (!old) return fail(old.error());
  std::string new_path = join(parent_of(path), new_name);
  if (name_of(path) == new_name) return std::string(path);
  const fs::path now = old->parent_path() / std::string(new_name);
  struct stat status {};
  if (::lstat(now.c_str(), &status) != 0) {
    if (errno != ENOENT) return fail(CoreError::from_errno(errno));
    if (auto moved = rename_noreplace(*old, now); !moved) {
      return fail(exists_error(moved.error(), new_name));
    }
    return new_path;
  }
  if (same_entry(*old, now)) return rename_case_only(*old, now, std::move(new_path));
  return fail(CoreError::InvalidArgument{
      fmt::format("There is already {} named \"{}\" there.",
                  S_ISDIR(status.st_mode) ? "a folder" : "a file", new_name)});
}

}  // namespace vem::core::fileops
