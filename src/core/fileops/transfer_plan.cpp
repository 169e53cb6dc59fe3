#include "core/fileops/transfer_plan.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_set>

#include <dirent.h>
#include <sys/stat.h>

#include "core/fileops/project_paths.h"
#include "core/fileops/real_entry.h"
#include "core/fileops/sibling_names.h"
#include "core/os/dir_stream.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::fileops {
namespace {

namespace fs = std::filesystem;

// The name as written on disk of the entry that `name` found: an exact match,
// else the first that matches when case is ignored, else `name` itself.
std::string name_on_disk(const fs::path& folder, const std::string& name) {
  os::DirStream dir(::opendir(folder.c_str()));
  if (!dir) return name;
  const std::string lower = unicode::to_lower(name);
  std::optional<std::string> folded;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string text = unicode::to_valid_utf8(entry->d_name);
    if (text == name) return text;
    if (!folded && unicode::to_lower(text) == lower) folded = text;
  }
  return folded.value_or(name);
}

CollisionKind kind_of(bool source_folder, bool existing_folder) {
  if (source_folder)
    return existing_folder ? CollisionKind::FolderOnFolder : CollisionKind::FolderOnFile;
  return existing_folder ? CollisionKind::FileOnFolder : CollisionKind::FileOnFile;
}

}  // namespace

std::vector<std::string> normalize_sources(const std::vector<std::string>& sources) {
  std::vector<std::string> unique;
  std::unordered_set<std::string> seen;
  for (const auto& source : sources) {
    if (!source.empty() && seen.insert(source).second) unique.push_back(source);
  }
  std::vector<std::string> kept;
  for (const auto& source : unique) {
    bool below = false;
    for (auto slash = source.rfind('/'); slash != std::string::npos && !below;
         slash = slash == 0 ? std::string::npos : source.rfind('/', slash - 1)) {
      below = seen.contains(source.substr(0, slash));
    }
    if (!below) kept.push_back(source);
  }
  return kept;
}

Result<Plan> plan_transfer(const workspace::Workspace& workspace,
                           const std::vector<std::string>& sources, std::string_view target,
                           TransferKind kind) {
  const std::string trimmed(trim_slashes(target));
  auto folder = real_dir(workspace, trimmed);
  if (!folder) return fail(folder.error());
  Plan plan;
  plan.target = trimmed;
  plan.kind = kind;
  std::set<std::string> taken;
  for (const auto& source : normalize_sources(sources)) {
    auto real = real_entry(workspace, source);
    if (!real) {
      plan.refused.push_back(Refused{source, real.error().is<CoreError::NotFound>()
                                                 ? std::string("it no longer exists")
                                                 : real.error().to_string()});
      continue;
    }
    struct stat status {};
    if (::lstat(real->c_str(), &status) != 0) return fail(CoreError::from_errno(errno));
    const bool is_folder = S_ISDIR(status.st_mode);
    const bool is_link = S_ISLNK(status.st_mode);
    if (!is_folder && !is_link && !S_ISREG(status.st_mode)) {
      plan.refused.push_back(Refused{source, "it is neither a file nor a folder"});
      continue;
    }
    if (workspace::is_within(*real, *folder)) {
      plan.refused.push_back(
          Refused{source, *real == *folder ? "a folder cannot be put into itself"
                                           : "a folder cannot be put into a folder inside it"});
      continue;
    }
    const std::string name = name_of(source);
    const bool in_place = real->parent_path() == *folder;
    if (kind == TransferKind::Move && in_place) {
      plan.already_there.push_back(source);
      continue;
    }
    PlannedItem item{source, {}, std::nullopt, is_folder, is_link};
    const std::string lower = unicode::to_lower(name);
    if (kind == TransferKind::Copy && in_place) {
      taken.insert(lower);
      auto free = free_name(*folder, name, is_folder, taken);
      if (!free) return fail(free.error());
      taken.insert(unicode::to_lower(*free));
      item.destination = join(trimmed, *free);
    } else {
      item.destination = join(trimmed, name);
      struct stat there {};
      if (::lstat((*folder / name).c_str(), &there) != 0) {
        if (taken.contains(lower)) {
          item.collision =
              Collision{item.destination, false, true,
                        is_folder ? CollisionKind::FolderOnFolder : CollisionKind::FileOnFile};
        }
      } else {
        const std::string existing = name_on_disk(*folder, name);
        item.collision = Collision{join(trimmed, existing), existing != name, false,
                                   kind_of(is_folder, S_ISDIR(there.st_mode))};
      }
      taken.insert(lower);
    }
    plan.items.push_back(std::move(item));
  }
  return plan;
}

}  // namespace vem::core::fileops
