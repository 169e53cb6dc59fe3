#pragma once

// Project paths as the explorer holds them: text relative to the project
// root, "/" between components, no leading or trailing "/"; the empty path
// is the root. Comparisons are byte-wise.

#include <string>
#include <string_view>

namespace vem::workbench::explorer {

// The text before the last "/"; the empty path when there is none or when
// the last "/" is the first character.
std::string parent_dir(std::string_view path);

// The text after the last "/", or the whole path without one.
std::string_view last_component(std::string_view path);

// `path` begins with `folder` followed by "/" (every non-empty path lies
// inside the root; a folder does not lie inside itself).
bool lies_inside(std::string_view path, std::string_view folder);

// `path` equals `folder` or lies inside it.
bool at_or_inside(std::string_view path, std::string_view folder);

// The number of "/" in the path.
std::size_t depth_of(std::string_view path);

}  // namespace vem::workbench::explorer
