#include "editor/support/text_model.h"

#include <random>

#include "core/unicode/utf8.h"
#include "editor/text/utf8.h"

namespace vem::editor::text {

TextModel::TextModel(std::string t) : text(std::move(t)) {
  std::size_t utf16 = 0, line = 0;
  line_start.push_back(0);
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = utf8::decode(text, i);
    byte_of.push_back(i);
    utf16_of.push_back(utf16);
    line_of.push_back(line);
    chars.push_back(c);
    utf16 += c >= 0x10000 ? 2 : 1;
    if (c == U'\n') {
      ++line;
      line_start.push_back(chars.size());
    }
    i += utf8::sequence_length(static_cast<unsigned char>(text[i]));
  }
  byte_of.push_back(text.size());
  utf16_of.push_back(utf16);
  line_of.push_back(line);
}

std::string random_text(unsigned seed_value, std::size_t chars) {
  static const char32_t kPool[] = {U'a',          U'b',          U'z',      U' ',      U'\t',
                                   U'\n',         U'\n',         U'\r',     U'_',      U'.',
                                   U'(',          U'\u00e9',     U'\u0301', U'\u4e2d', U'\u20ac',
                                   U'\U0001F600', U'\U0001F468', U'\u200d'};
  std::mt19937 rng(seed_value);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPool) - 1);
  std::uniform_int_distribution<int> ascii(0, 3);
  std::string out;
  for (std::size_t i = 0; i < chars; ++i) {
    // Mostly letters, as real code is.
    const char32_t c =
        ascii(rng) != 0 ? static_cast<char32_t>(U'a' + (rng() % 26)) : kPool[pick(rng)];
    core::unicode::append_utf8(out, c);
  }
  return out;
}

}  // namespace vem::editor::text
