#pragma once

// Web addresses inside a line, for opening them with a click.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vem::editor::text {

// The "http://" or "https://" address on the line (without its "\n") that
// covers the char column, without trailing punctuation and unbalanced
// closing brackets; nothing when no address covers it.
std::optional<std::string> url_at(std::string_view line, std::size_t column);

}  // namespace vem::editor::text
