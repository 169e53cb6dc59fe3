#include "core/encoding/unencodable_error.h"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "core/unicode/utf8.h"

namespace vem::core::encoding {
namespace {

// Characters that would be invisible or would change the look of the quotes
// around them are shown as escapes instead.
bool shows_as_itself(char32_t c) {
  if (c == U' ') return true;
  const auto cp = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND)) return false;
  switch (u_charType(cp)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
      return false;
    default:
      return true;
  }
}

}  // namespace

std::string quoted_character(char32_t c) {
  std::string out = "'";
  switch (c) {
    case U'\0':
      out += "\\0";
      break;
    case U'\t':
      out += "\\t";
      break;
    case U'\r':
      out += "\\r";
      break;
    case U'\n':
      out += "\\n";
      break;
    case U'\\':
      out += "\\\\";
      break;
    case U'\'':
      out += "\\'";
      break;
    default:
      if (shows_as_itself(c)) {
        unicode::append_utf8(out, c);
      } else {
        out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
      }
  }
  out += '\'';
  return out;
}

CoreError unencodable_error(const EncodeError& error) {
  return CoreError::Message{fmt::format("{} cannot represent the character {} (U+{:04X})",
                                        error.encoding.label(), quoted_character(error.character),
                                        static_cast<std::uint32_t>(error.character))};
}

}  // namespace vem::core::encoding
