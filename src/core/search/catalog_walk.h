#pragma once

// How the file catalog walks a project, and how any walked path becomes the
// project-relative text that searches and the catalog report.

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/search/exclusion_rules.h"
#include "core/search/walker.h"

namespace vem::core::search::catalog {

// A relative path's components joined with "/" ("." and ".." kept as
// written, a "." inside the path dropped as a path reader does, empty
// components dropped). None when a component is not valid UTF-8, or when
// nothing is left.
std::optional<std::string> rel_string(std::string_view relative);

// The part of a walked path below `root`, without the separators between
// them; none when the path does not lie below the root (the root itself
// gives an empty text). Both are texts as the walker makes them.
std::optional<std::string_view> below_root(std::string_view root, std::string_view path);

// The exclude globs as exclusion rules anchored at the project root: each
// glob trimmed, blank ones skipped. The first glob refused fails with
// "invalid glob {}: {}".
Result<ExclusionRules> overrides(const std::filesystem::path& root,
                                 std::span<const std::string> globs);

// A walk of `folder` as the catalog walks: hidden entries only with
// `hidden`, ignore files unless `no_ignore`, symbolic links not followed,
// ".git" left out, and the exclusions, anchored at `root`, when given.
Walker catalog_walker(const std::filesystem::path& folder, const std::filesystem::path& root,
                      bool hidden, bool no_ignore,
                      std::shared_ptr<const ExclusionRules> exclusions);

}  // namespace vem::core::search::catalog
