#include "core/search/ignore_dir.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace vem::core::search {

struct IgnoreDir::Walk {
  IgnoreOptions options;
  std::shared_ptr<const ExclusionRules> exclusions;
  GitignoreRules global;
  std::size_t exclusion_prefix_length = 0;  // the exclusion base's path plus its "/"
};

namespace {

std::string join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path != "/") path.push_back('/');
  path += name;
  return path;
}

std::size_t prefix_length(const std::string& folder) {
  return folder == "/" ? 1 : folder.size() + 1;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string first_line(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.pop_back();
  }
  return line;
}

// The repository's exclude file for a folder holding ".git". A linked
// worktree or a submodule has a ".git" file naming its git folder instead,
// and a worktree's git folder names the common one that holds info/.
std::filesystem::path exclude_file(const std::filesystem::path& folder) {
  const std::filesystem::path dot_git = folder / ".git";
  std::error_code error;
  if (std::filesystem::is_directory(dot_git, error)) return dot_git / "info" / "exclude";
  const std::string pointer = first_line(dot_git);
  constexpr std::string_view kPrefix = "gitdir:";
  if (!pointer.starts_with(kPrefix)) return dot_git / "info" / "exclude";
  std::string_view named = std::string_view(pointer).substr(kPrefix.size());
  while (named.starts_with(' ') || named.starts_with('\t'))
    named.remove_prefix(1);
  const std::filesystem::path git_dir = folder / std::filesystem::path(named);
  const std::string common = first_line(git_dir / "commondir");
  if (common.empty()) return (git_dir / "info" / "exclude").lexically_normal();
  return (git_dir / std::filesystem::path(common) / "info" / "exclude").lexically_normal();
}

IgnoreMatch decided(const IgnoreRule* rule) {
  return {rule->negated ? IgnoreMatch::Kind::Included : IgnoreMatch::Kind::Ignored, rule};
}

}  // namespace

IgnoreDir::IgnoreDir(std::shared_ptr<const IgnoreDir> parent, std::shared_ptr<const Walk> walk,
                     std::string path)
    : parent_(std::move(parent)),
      walk_(std::move(walk)),
      path_(std::move(path)),
      prefix_length_(prefix_length(path_)),
      depth_(parent_ ? parent_->depth_ + 1 : 0),
      repository_(parent_ ? parent_->repository_ : nullptr) {
  if (walk_->options.ignore_files) {
    const bool has_git = exists(join(path_, ".git"));
    if (has_git) repository_ = this;
    dot_ignore_ = GitignoreRules::read_file(join(path_, ".ignore"), false);
    // A ".gitignore" outside every repository can never apply, not even
    // to a repository further down, so it is not read.
    if (repository_ != nullptr) {
      gitignore_ = GitignoreRules::read_file(join(path_, ".gitignore"), false);
    }
    if (has_git) exclude_ = GitignoreRules::read_file(exclude_file(path_), true);
  }
  const bool has_rules = !dot_ignore_.empty() || !gitignore_.empty() || !exclude_.empty();
  with_rules_ = has_rules ? this : (parent_ ? parent_->with_rules_ : nullptr);
}

namespace {

// The folder's absolute path without a trailing "/", symbolic links resolved
// when it exists; the flag tells whether they were.
std::pair<std::string, bool> absolute_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::canonical(folder, error);
  const bool resolved = !error;
  if (!resolved) {
    absolute = std::filesystem::absolute(folder, error);
    if (error) absolute = folder;
    absolute = absolute.lexically_normal();
  }
  std::string path = absolute.string();
  while (path.size() > 1 && path.ends_with('/'))
    path.pop_back();
  return {std::move(path), resolved};
}

}  // namespace

std::shared_ptr<const IgnoreDir> IgnoreDir::root(const std::filesystem::path& folder,
                                                 IgnoreOptions options,
                                                 std::shared_ptr<const ExclusionRules> exclusions,
                                                 const EnvLookup& env,
                                                 const std::filesystem::path& exclusion_base) {
  auto [root_path, resolved] = absolute_folder(folder);

  auto walk = std::make_shared<Walk>();
  walk->options = options;
  walk->exclusions = std::move(exclusions);
  walk->exclusion_prefix_length = prefix_length(root_path);
  if (!exclusion_base.empty()) {
    walk->exclusion_prefix_length = prefix_length(absolute_folder(exclusion_base).first);
  }
  if (options.ignore_files) {
    if (auto file = global_excludes_file(env)) {
      // git reads a relative name from the top of the working tree, which
      // is where a walk normally starts.
      if (file->is_relative()) file = std::filesystem::path(root_path) / *file;
      walk->global = GitignoreRules::read_file(*file, true);
    }
  }

  const auto make = [&](std::shared_ptr<const IgnoreDir> parent, std::string path) {
    return std::shared_ptr<const IgnoreDir>(
        new IgnoreDir(std::move(parent), walk, std::move(path)));
  };
  std::shared_ptr<const IgnoreDir> parent;
  if (options.ignore_files && resolved && root_path != "/") {
    // Every folder above the root, from the file-system root down.
    for (std::size_t slash = root_path.find('/'); slash != std::string::npos;
         slash = root_path.find('/', slash + 1)) {
      parent = make(std::move(parent), slash == 0 ? std::string("/") : root_path.substr(0, slash));
    }
  }
  return make(std::move(parent), std::move(root_path));
}

std::shared_ptr<const IgnoreDir> IgnoreDir::child(std::string_view name) const {
  return std::shared_ptr<const IgnoreDir>(
      new IgnoreDir(shared_from_this(), walk_, join(path_, name)));
}

IgnoreMatch IgnoreDir::match(std::string_view path, bool is_dir) const {
  if (walk_->exclusions) {
    const std::string_view below_root =
        path.substr(std::min(walk_->exclusion_prefix_length, path.size()));
    if (const IgnoreRule* rule = walk_->exclusions->match(below_root, is_dir)) {
      return {IgnoreMatch::Kind::Ignored, rule};
    }
  }

  const IgnoreRule* git = nullptr;
  const IgnoreRule* exclude = nullptr;
  for (const IgnoreDir* dir = with_rules_; dir != nullptr;
       dir = dir->parent_ ? dir->parent_->with_rules_ : nullptr) {
    const std::string_view relative = dir->below(path);
    if (const IgnoreRule* rule = dir->dot_ignore_.last_match(relative, is_dir))
      return decided(rule);
    if (repository_ != nullptr && dir->depth_ >= repository_->depth_) {
      if (git == nullptr) git = dir->gitignore_.last_match(relative, is_dir);
      if (exclude == nullptr) exclude = dir->exclude_.last_match(relative, is_dir);
    }
  }
  const IgnoreRule* rule = git != nullptr ? git : exclude;
  if (rule == nullptr && repository_ != nullptr) {
    rule = walk_->global.last_match(repository_->below(path), is_dir);
  }
  if (rule != nullptr) return decided(rule);

  if (walk_->options.skip_hidden) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    if (name.starts_with('.')) return {IgnoreMatch::Kind::Ignored, nullptr};
  }
  return {};
}

}  // namespace vem::core::search
