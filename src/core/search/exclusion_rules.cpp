#include "core/search/exclusion_rules.h"

#include <fmt/format.h>

#include "core/unicode/trim.h"

namespace vem::core::search {

Status ExclusionRules::add(std::string_view glob) {
  std::string line = "!";
  line += glob;
  auto added = lines_.add_line(line);
  if (!added) {
    return fail(
        CoreError::Other{fmt::format("invalid glob {}: {}", glob, added.error().to_string())});
  }
  return {};
}

Status ExclusionRules::add_globs(std::span<const std::string> globs) {
  for (const std::string& glob : globs) {
    const std::string_view trimmed = unicode::trim_white_space(glob);
    if (trimmed.empty()) continue;
    auto added = add(trimmed);
    if (!added) return added;
  }
  return {};
}

}  // namespace vem::core::search
