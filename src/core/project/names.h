#pragma once

// Two rules for values that come from the user or from a project file. Both
// are pure functions of their text: no file is looked at.

#include <optional>
#include <string>
#include <string_view>

namespace vem::core::project {

// Control characters (U+0000 to U+001F, U+007F to U+009F) dropped, at most the
// first 120 of the remaining characters kept, then White_Space trimmed from
// both ends; none when nothing remains. Display names of projects, terminal
// titles, profile names, proposed folder names.
std::optional<std::string> clean_name(std::string_view text);

// True when a stored text is acceptable as a path relative to the project
// root: no NUL, at most 4096 bytes, no leading "/" or "\", no ".." segment
// ("/" and "\" both separate). The empty text is accepted. A symbolic link
// leading out of the project is not detected here.
bool valid_rel_path(std::string_view text);

}  // namespace vem::core::project
