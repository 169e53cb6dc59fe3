#pragma once

#include <string_view>

#include "core/json/parse.h"
#include "core/json/value.h"

namespace vem::core::fixtures {

// The JSON value a test writes as text; a text that does not parse fails the
// test and gives null.
json::Value parsed(std::string_view text);

}  // namespace vem::core::fixtures
