#include "core/search/catalog_walk.h"

#include <utility>

#include "core/unicode/utf8.h"

namespace vem::core::search::catalog {

std::optional<std::string> rel_string(std::string_view relative) {
  std::string out;
  out.reserve(relative.size());
  bool first = true;
  if (relative.starts_with('/')) {
    out.push_back('/');
    first = false;
  }
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || (part == "." && !first)) continue;
    if (!unicode::is_valid_utf8(part)) return std::nullopt;
    if (!out.empty()) out += '/';
    out += part;
    first = false;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string_view> below_root(std::string_view root, std::string_view path) {
  while (root.size() > 1 && root.ends_with('/'))
    root.remove_suffix(1);
  if (!path.starts_with(root)) return std::nullopt;
  std::string_view rest = path.substr(root.size());
  if (!rest.empty() && !rest.starts_with('/') && root != "/") return std::nullopt;
  while (true) {
    if (rest.starts_with('/')) {
      rest.remove_prefix(1);
    } else if (rest.starts_with("./") || rest == ".") {
      rest.remove_prefix(rest.size() == 1 ? 1 : 2);
    } else {
      return rest;
    }
  }
}

Result<ExclusionRules> overrides(const std::filesystem::path& /*root*/,
                                 std::span<const std::string> globs) {
  // Anchored at the root by being matched against paths relative to it.
  ExclusionRules rules;
  if (auto added = rules.add_globs(globs); !added) return fail(std::move(added.error()));
  return rules;
}

WalkBuilder walk_builder(const std::filesystem::path& folder, const std::filesystem::path& root,
                         bool hidden, bool no_ignore,
                         std::shared_ptr<const ExclusionRules> exclusions) {
  WalkOptions options;
  options.hidden = hidden;
  options.ignore_files = !no_ignore;
  options.exclusions = std::move(exclusions);
  options.exclusion_base = root;
  return WalkBuilder({folder}, std::move(options));
}

}  // namespace vem::core::search::catalog
