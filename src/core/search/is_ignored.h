#pragma once

// Whether the project's ignore files leave one path out, decided the way a
// walk from the project root would: the path is ignored when the walk never
// reaches it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/git_settings.h"

namespace vem::core::search {

// Keeps a walk on the way to one path: an entry passes when its name is not
// ".git" and it is the target itself or one of the target's folders,
// compared component by component. Every other folder is left unentered.
class WalkFilter {
 public:
  explicit WalkFilter(const std::filesystem::path& target);

  bool operator()(const std::filesystem::path& entry) const;

 private:
  std::vector<std::string> target_;
};

// `relative` is "/"-separated and relative to `root`. A path that does not
// exist is never ignored, and neither is the root itself. Otherwise hidden
// entries count like any other; ".ignore" and ".gitignore" files, those of
// the folders above the root, the repository's exclude file and git's global
// excludes file apply (git's only inside a repository); anything below
// ".git" is ignored, and so is anything below a symbolic link, which a walk
// does not follow, or below a folder that cannot be listed. `env` locates
// git's global excludes file.
bool is_ignored(const std::filesystem::path& root, std::string_view relative,
                const EnvLookup& env = process_environment);

}  // namespace vem::core::search
