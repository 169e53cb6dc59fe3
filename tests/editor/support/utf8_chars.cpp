#include "editor/support/utf8_chars.h"

namespace vem::editor::fixtures {

std::vector<std::string> utf8_chars_of(const std::string& text) {
  std::vector<std::string> chars;
  for (const char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 || chars.empty()) chars.emplace_back();
    chars.back() += byte;
  }
  return chars;
}

}  // namespace vem::editor::fixtures
