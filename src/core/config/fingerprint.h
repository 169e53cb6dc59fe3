#pragma once

// The fingerprint by which a caller notices that a file changed since it read
// it: the SHA-256 digest of the exact bytes as 64 lowercase hexadecimal digits.

#include <string>
#include <string_view>

namespace vem::core::config {

std::string fingerprint(std::string_view bytes);

}  // namespace vem::core::config
