#pragma once

// The ignore rules in force in one folder of a walk: those of the folder's
// own ".ignore" and ".gitignore" files, of every folder above it (above the
// walk root too), of the repository's info/exclude file and of git's global
// excludes file. A walker takes the root's rules once, then a child's when
// it enters a folder; the rules are immutable and shared, so entering is one
// small allocation and leaving is dropping a pointer, and threads of a
// parallel walk can share every level.
//
// Precedence, first that decides:
//   1. the exclusion rules (the user's exclude globs), when given;
//   2. ".ignore" files, the deepest first;
//   3. ".gitignore" files, the deepest first, then the repository's
//      info/exclude, then the global excludes file; these only inside a git
//      repository (a folder holding ".git", at or above the entry), and
//      only from the repository's top folder down;
//   4. hidden entries (names starting with ".") when they are to be
//      skipped, unless an ignore file took the entry back in with "!".
// Within one file the last matching line decides. An entry inside an
// excluded folder is never reached, because a walker does not enter the
// folder: that is how a file below an ignored folder stays ignored whatever
// deeper lines say.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/search/exclusion_rules.h"
#include "core/search/git_settings.h"
#include "core/search/gitignore_rules.h"

namespace vem::core::search {

struct IgnoreOptions {
  bool skip_hidden = false;  // leave out names starting with "."
  bool ignore_files = true;  // honour ignore files; false: only the exclusions and hidden names
};

struct IgnoreMatch {
  enum class Kind : std::uint8_t {
    None,      // nothing decides: the entry is walked
    Ignored,   // left out
    Included,  // a "!" line took it back in
  };
  Kind kind = Kind::None;
  // The deciding line, valid while the folder's rules are held; null for
  // None and for a hidden entry.
  const IgnoreRule* rule = nullptr;

  bool ignored() const { return kind == Kind::Ignored; }
};

class IgnoreDir : public std::enable_shared_from_this<IgnoreDir> {
 public:
  // The rules in force at the root of a walk. The root is made absolute
  // (symbolic links resolved when it exists); unreadable ignore files are
  // passed over. `env` locates git's global excludes file. The exclusions
  // are anchored at `exclusion_base` when one is given, else at the root:
  // a walk of a subfolder of the project still reads "/dist" as the
  // project's dist.
  static std::shared_ptr<const IgnoreDir> root(
      const std::filesystem::path& folder, IgnoreOptions options,
      std::shared_ptr<const ExclusionRules> exclusions = {},
      const EnvLookup& env = process_environment, const std::filesystem::path& exclusion_base = {});

  // The rules in force inside the child folder `name` of this folder.
  std::shared_ptr<const IgnoreDir> child(std::string_view name) const;

  // The decision for an entry of this folder; `path` is path() joined with
  // the entry's name, and `is_dir` tells a folder, symbolic links not
  // followed.
  IgnoreMatch match(std::string_view path, bool is_dir) const;

  // The folder's absolute path, without a trailing "/" (except for "/").
  const std::string& path() const { return path_; }

 private:
  struct Walk;

  IgnoreDir(std::shared_ptr<const IgnoreDir> parent, std::shared_ptr<const Walk> walk,
            std::string path);

  // The part of an entry's path below this folder.
  std::string_view below(std::string_view entry) const {
    return entry.substr(std::min(prefix_length_, entry.size()));
  }

  std::shared_ptr<const IgnoreDir> parent_;
  std::shared_ptr<const Walk> walk_;
  std::string path_;
  std::size_t prefix_length_;              // path_ plus its "/"
  std::size_t depth_;                      // counted from the first folder of the chain
  const IgnoreDir* repository_ = nullptr;  // the nearest folder at or above holding ".git"
  const IgnoreDir* with_rules_ = nullptr;  // the nearest folder at or above holding any rules
  GitignoreRules dot_ignore_;
  GitignoreRules gitignore_;
  GitignoreRules exclude_;
};

}  // namespace vem::core::search
