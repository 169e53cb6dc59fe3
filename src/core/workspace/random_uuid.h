#pragma once

#include <string>

namespace vem::core::workspace {

// A new random version-4 UUID (RFC 4122) in lower-case hexadecimal, hyphenated
// 8-4-4-4-12.
std::string random_uuid_v4();

}  // namespace vem::core::workspace
