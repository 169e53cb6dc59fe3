#pragma once

#include <string_view>

namespace vem::workbench {

// A command's title as the palette and the keymap editor list it: without
// the trailing ellipsis that marks a command which asks for more first.
std::string_view without_trailing_ellipsis(std::string_view title);

}  // namespace vem::workbench
