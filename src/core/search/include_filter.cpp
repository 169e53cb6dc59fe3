#include "core/search/include_filter.h"

#include <fmt/format.h>

#include "core/unicode/trim.h"

namespace vem::core::search {

// The lines are anchored at the root by being matched against paths
// relative to it, so the root itself needs no keeping.
std::expected<std::optional<IncludeFilter>, std::string> include_filter(
    const std::filesystem::path& /*root*/, std::span<const std::string> globs) {
  GitignoreRules lines;
  bool any = false;
  for (const std::string& glob : globs) {
    const std::string_view trimmed = unicode::trim_white_space(glob);
    if (trimmed.empty()) continue;
    any = true;
    auto added = lines.add_line(trimmed);
    if (!added) return std::unexpected(fmt::format("invalid glob {}: {}", trimmed, added.error()));
  }
  if (!any) return std::optional<IncludeFilter>();
  return std::optional<IncludeFilter>(IncludeFilter(std::move(lines)));
}

}  // namespace vem::core::search
