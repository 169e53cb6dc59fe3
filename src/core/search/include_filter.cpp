#include "core/search/include_filter.h"

#include <fmt/format.h>

#include "core/unicode/trim.h"

namespace vem::core::search {

// The lines are anchored at the root by being matched against paths
// relative to it, so the root itself needs no keeping.
Result<std::optional<IncludeFilter>> include_filter(const std::filesystem::path& /*root*/,
                                                    std::span<const std::string> globs) {
  GitignoreRules lines;
  bool any = false;
  for (const std::string& glob : globs) {
    const std::string_view trimmed = unicode::trim_white_space(glob);
    if (trimmed.empty()) continue;
    any = true;
    auto added = lines.add_line(trimmed);
    if (!added) {
      return fail(
          CoreError::Other{fmt::format("invalid glob {}: {}", trimmed, added.error().to_string())});
    }
  }
  if (!any) return std::optional<IncludeFilter>();
  return std::optional<IncludeFilter>(IncludeFilter(std::move(lines)));
}

}  // namespace vem::core::search
