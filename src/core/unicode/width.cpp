#include "core/unicode/width.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::core::unicode {
namespace {

constexpr char32_t kVariationSelector16 = 0xFE0F;

bool has(char32_t c, UProperty property) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), property);
}

// The text's scalars added up, capped at 2. Emoji modifiers and joined
// pictographs are at least 1 wide each and regional indicators 1 each, so
// modifier sequences, zero-width-joiner sequences and flag pairs reach 2 on
// their own; only the presentation selector turns a narrow char (a heart, a
// keycap digit) into a wide unit and needs a rule.
std::size_t sequence_width(std::string_view text) {
  std::size_t width = 0;
  char32_t previous = 0;  // U+0000 is no emoji
  for (std::size_t offset = 0; offset < text.size();) {
    const DecodedScalar decoded = decode_utf8(text, offset);
    offset += decoded.length;
    const char32_t c = decoded.scalar;
    if (c == kVariationSelector16 && has(previous, UCHAR_EMOJI)) return 2;
    const bool carriage_return_before_line_feed =
        c == U'\r' && offset < text.size() && text[offset] == '\n';
    if (!carriage_return_before_line_feed) width += scalar_width(c);
    previous = c;
  }
  return std::min<std::size_t>(width, 2);
}

}  // namespace

std::size_t scalar_width(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return 1;
  if (!is_scalar_value(c)) return 1;  // shown as U+FFFD
  if (is_control_char(c)) return 1;
  const auto code_point = static_cast<UChar32>(c);
  const auto category = u_charType(code_point);
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK) return 0;
  // Hangul vowel and final jamo join the leading jamo's two cells.
  const auto syllable = u_getIntPropertyValue(code_point, UCHAR_HANGUL_SYLLABLE_TYPE);
  if (syllable == U_HST_VOWEL_JAMO || syllable == U_HST_TRAILING_JAMO) return 0;
  const auto east_asian = u_getIntPropertyValue(code_point, UCHAR_EAST_ASIAN_WIDTH);
  if (east_asian == U_EA_WIDE || east_asian == U_EA_FULLWIDTH) return 2;
  // After the wide check, so that the Hangul fillers keep their two cells.
  if (has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return 0;
  return 1;
}

std::size_t grapheme_width(std::string_view grapheme, std::size_t column, std::size_t tab_width) {
  if (grapheme == "\t") {
    const std::size_t stop = std::max<std::size_t>(tab_width, 1);
    return stop - column % stop;
  }
  if (grapheme == "\n" || grapheme == "\r") return 0;
  // Control chars already measure 1 each, so of the graphemes that measure 0
  // only the empty one needs a cell of its own.
  if (grapheme.empty()) return 1;
  return sequence_width(grapheme);
}

}  // namespace vem::core::unicode
