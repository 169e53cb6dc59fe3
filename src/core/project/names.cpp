#include "core/project/names.h"

#include "core/unicode/properties.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::project {

namespace {
constexpr std::size_t kNameLimit = 120;
constexpr std::size_t kPathLimit = 4096;
}  // namespace

std::optional<std::string> clean_name(std::string_view text) {
  std::string kept;
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size() && count < kNameLimit;) {
    const unicode::DecodedScalar next = unicode::decode_utf8(text, offset);
    offset += next.length;
    if (unicode::is_control_char(next.scalar)) continue;
    unicode::append_utf8(kept, next.scalar);
    ++count;
  }
  // The limit counts before trimming: leading spaces take places too.
  const std::string_view trimmed = unicode::trim_white_space(kept);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

bool valid_rel_path(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return false;
  if (text.size() > kPathLimit) return false;
  if (!text.empty() && (text.front() == '/' || text.front() == '\\')) return false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = text.size();
    if (text.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace vem::core::project
