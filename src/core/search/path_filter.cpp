#include "core/search/path_filter.h"

#include <utility>

namespace vem::core::search {
namespace {

std::string_view trim_slashes(std::string_view text) {
  while (text.starts_with('/'))
    text.remove_prefix(1);
  while (text.ends_with('/'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

Result<PathFilter> PathFilter::create(const std::filesystem::path& root,
                                      const SearchOptions& options,
                                      std::span<const std::string> workspace_excludes) {
  PathFilter filter;
  auto added = filter.excludes_.add(".git");
  if (added) added = filter.excludes_.add_globs(workspace_excludes);
  if (added) added = filter.excludes_.add_globs(options.exclude);
  if (!added) return fail(std::move(added.error()));

  auto include = include_filter(root, options.include);
  if (!include) return fail(std::move(include.error()));
  filter.include_ = std::move(*include);

  for (const std::string& scope : options.paths)
    filter.scopes_.emplace_back(trim_slashes(scope));
  filter.hidden_ = options.hidden;
  return filter;
}

bool PathFilter::allows(std::string_view path) const {
  bool chosen = false;
  if (!scopes_.empty()) {
    bool in_scope = false;
    for (const std::string& scope : scopes_) {
      if (scope == path) chosen = true;
      if (scope.empty() || scope == path ||
          (path.starts_with(scope) && path.size() > scope.size() && path[scope.size()] == '/')) {
        in_scope = true;
      }
    }
    if (!in_scope) return false;
  }

  if (!chosen && !hidden_) {
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find('/', start);
      if (end == std::string_view::npos) end = path.size();
      if (end > start && path[start] == '.') return false;
      start = end + 1;
    }
  }

  // Every folder on the way, then the path itself: an excluded folder takes
  // everything below it out.
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', slash + 1)) {
    if (excludes_.match(path.substr(0, slash), true) != nullptr) return false;
  }
  if (excludes_.match(path, false) != nullptr) return false;

  return !include_ || include_->passes(path);
}

}  // namespace vem::core::search
