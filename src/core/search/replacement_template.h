#pragma once

// Expansion of the capture-group references in a replacement the user typed,
// one rule for the editor's find and for Replace in Files.

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace vem::core::search {

// "$" followed by a number or a name refers to that group; the reference runs
// over the longest run of ASCII letters, digits and "_", so "$1x" names the
// group "1x" and "${1}x" is group 1 followed by "x"; braces hold nothing
// else, so "${1 }" and "${}" stay as written. "$$" is one "$", and a "$" that
// starts no reference stays as it is. A group that does not exist
// or did not take part in the match expands to nothing.
//
// `groups[i]` is the text of group i (0 for the whole match); `names` maps
// group names to their numbers.
std::string expand_template(std::string_view replace_with, std::span<const std::string_view> groups,
                            const std::map<std::string, int>& names);

}  // namespace vem::core::search
