#pragma once

// The rules for names of project entries: the one checker behind the New
// File, New Folder and Rename forms and behind every copy and move. Pure
// functions of their text, safe on any thread.

#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"

namespace vem::core::fileops {

inline constexpr std::size_t kMaxNameBytes = 255;

// Success when the name is acceptable, else the refusal:
// CoreError::InvalidArgument whose reason is a full sentence.
Status check_name_for(std::string_view name);

// A typed path such as a/b/c split into its names ("/" and "\" both
// separate), each checked; the last is the new entry, the others folders made
// on the way. A refusal is CoreError::InvalidArgument whose reason is a text
// as check_name_for's, or the path's own.
Result<std::vector<std::string>> split_new_path_for(std::string_view typed);

}  // namespace vem::core::fileops
