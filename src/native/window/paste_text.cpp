#include "native/window/paste_text.h"

namespace vem::native::window {

std::optional<std::string> paste_text(std::string_view clipboard) {
  std::string text;
  text.reserve(clipboard.size());
  for (std::size_t i = 0; i < clipboard.size(); ++i) {
    if (clipboard[i] == '\r' && i + 1 < clipboard.size() && clipboard[i + 1] == '\n') continue;
    text.push_back(clipboard[i]);
  }
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace vem::native::window
