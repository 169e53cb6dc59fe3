#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/diff/diff.h"
#include "editor/diff/printers.h"

namespace vem::editor::diff {
namespace {

using namespace std::chrono_literals;

// Chars as the diff counts them: well-formed sequences by the table of
// well-formed UTF-8 byte sequences, and every other byte on its own.
std::vector<std::string> chars_of_malformed(const std::string& text) {
  struct Form {
    unsigned lead_low, lead_high, second_low, second_high;
    std::size_t size;
  };
  static constexpr Form kForms[] = {
      {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
      {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
      {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t size = 1;
    for (const Form& form : kForms) {
      if (at(i) < form.lead_low || at(i) > form.lead_high || i + form.size > text.size()) continue;
      bool well_formed = at(i + 1) >= form.second_low && at(i + 1) <= form.second_high;
      for (std::size_t k = 2; k < form.size; ++k)
        well_formed &= (at(i + k) & 0xC0) == 0x80;
      if (well_formed) size = form.size;
    }
    chars.push_back(text.substr(i, size));
    i += size;
  }
  return chars;
}

void expect_ordered_within(const std::vector<Range>& ranges, std::size_t size) {
  std::size_t pos = 0;
  for (const Range& range : ranges) {
    EXPECT_LE(pos, range.start);
    EXPECT_LT(range.start, range.end);
    EXPECT_LE(range.end, size);
    pos = range.end;
  }
}

// Texts that are not valid UTF-8 (stray continuation bytes, cut sequences,
// bytes that never occur in UTF-8) give results within the texts and edits
// that still rebuild the new text.
TEST(MalformedText, ResultsStayWithinTheTexts) {
  // Pieces of chars as well as whole ones, and bytes that white space is
  // made of (U+00A0 is C2 A0, U+3000 is E3 80 80).
  static const std::vector<std::string> kPieces = {
      "a",           " ",    "\n",       "\r",           "\x80",
      "\xa0",        "\xbf", "\xc2",     "\xc3",         "\xe3",
      "\xf0",        "\xff", "\xc2\xa0", "\xe3\x80\x80", "\xf0\x9f\x98\x80",
      "\xed\xa0\x80"};
  std::mt19937 rng(5118);
  const auto random_text = [&] {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 16)(rng);
    for (int i = 0; i < count; ++i) {
      text += kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(rng)];
    }
    return text;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::string old_text = random_text();
    const std::string new_text = random_text();
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<std::string> old_chars = chars_of_malformed(old_text);
    const std::vector<std::string> new_chars = chars_of_malformed(new_text);

    if (const auto replacement = minimal_replacement(old_text, new_text)) {
      ASSERT_LE(replacement->start, old_chars.size());
      std::string prefix;
      for (std::size_t i = 0; i < replacement->start; ++i)
        prefix += old_chars[i];
      const std::string rest = old_text.substr(prefix.size() + replacement->removed.size());
      EXPECT_EQ(old_text, prefix + replacement->removed + rest);
      EXPECT_EQ(new_text, prefix + replacement->inserted + rest);
    } else {
      EXPECT_EQ(old_text, new_text);
    }

    const WordChanges words = diff_words(old_text, new_text, 1h);
    expect_ordered_within(words.deleted, old_chars.size());
    expect_ordered_within(words.inserted, new_chars.size());
    expect_ordered_within(added_text(old_text, new_text, 1h), new_chars.size());

    std::vector<std::string> edited = old_chars;
    const std::vector<LineEdit> edits = line_edits(old_text, new_text, 1h);
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
      ASSERT_LE(edit->range.start, edit->range.end);
      ASSERT_LE(edit->range.end, edited.size());
      const std::vector<std::string> replacement = chars_of_malformed(edit->text);
      edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(edit->range.start),
                   edited.begin() + static_cast<std::ptrdiff_t>(edit->range.end));
      edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(edit->range.start),
                    replacement.begin(), replacement.end());
    }
    std::string rebuilt;
    for (const std::string& c : edited)
      rebuilt += c;
    EXPECT_EQ(rebuilt, new_text);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vem::editor::diff
