#pragma once

// Whether a search matches letter case: always, never, or (smart case) only
// when the search text holds an upper-case letter of its own, not one inside
// an escape such as "\S" or a class name such as "\p{Lu}".

#include <string_view>

#include "core/search/search_options.h"

namespace vem::core::search {

bool case_sensitive(std::string_view pattern, CaseMode mode);

}  // namespace vem::core::search
