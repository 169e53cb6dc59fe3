#pragma once

// The text a paste delivers: the clipboard's text with every carriage return
// that precedes a line feed dropped; none when nothing is left.

#include <optional>
#include <string>
#include <string_view>

namespace vem::native::window {

std::optional<std::string> paste_text(std::string_view clipboard);

}  // namespace vem::native::window
