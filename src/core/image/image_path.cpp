#include "core/image/image_path.h"

#include <array>

#include "core/unicode/utf8.h"

namespace vem::core::image {
namespace {

bool equals_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool is_image_path(std::string_view path) {
  while (!path.empty() && path.back() == '/')
    path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = name.substr(dot + 1);
  if (extension.empty() || !unicode::is_valid_utf8(extension)) return false;
  static constexpr std::array<std::string_view, 4> kExtensions = {"png", "gif", "jpg", "jpeg"};
  for (std::string_view known : kExtensions) {
    if (equals_ascii_case(extension, known)) return true;
  }
  return false;
}

}  // namespace vem::core::image
