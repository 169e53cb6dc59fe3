#pragma once

// Turning bytes that child processes wrote into text.

#include <string>
#include <string_view>

namespace vem::core::process {

// The bytes as UTF-8 text, every invalid sequence replaced by U+FFFD (one
// replacement per maximal invalid subpart, as the Unicode standard advises).
std::string to_text_lossy(std::string_view bytes);

// The length of the valid UTF-8 sequence at the start of the bytes, or 0
// when they do not start with one.
std::size_t valid_sequence_length(std::string_view bytes);

}  // namespace vem::core::process
