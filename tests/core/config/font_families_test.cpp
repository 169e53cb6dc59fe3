// The settings' font family lists: parsing, the built-in names, the names
// looked up on the desktop, and plain name lists.

#include "core/config/font_families.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::config::settings {
namespace {

using Names = std::vector<std::string>;

TEST(FontFamilies, ParsingTrimsQuotesAndBlanksKeepingOrderAndRepeats) {
  const struct {
    std::string_view text;
    Names names;
  } cases[] = {
      {"\"JetBrains Mono\"", {"JetBrains Mono"}},
      {"'JetBrains Mono'", {"JetBrains Mono"}},
      {"  JetBrains Mono  ", {"JetBrains Mono"}},
      // Quotes go from the ends only: a blank inside keeps the quote after it.
      {" ' \"Fira Code\"' , Hack", {"\"Fira Code", "Hack"}},
      {" \"'Fira Code'\" , Hack", {"Fira Code", "Hack"}},
      {"''\"Iosevka\"'", {"Iosevka"}},
      {" , ,, ", {}},
      {"", {}},
      {"Hack, Iosevka, Hack", {"Hack", "Iosevka", "Hack"}},
      {"'', Menlo", {"Menlo"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_font_families(c.text), c.names) << c.text;
}

TEST(FontFamilies, OnlyTheGenericNamesAndJetBrainsMonoAreBuiltIn) {
  const struct {
    std::string_view name;
    bool bundled;
  } cases[] = {
      {"monospace", true},      {"MONOSPACE", true},
      {"MonoSpace", true},      {"Monospaced", false},
      {"serif", true},          {"sans-serif", true},
      {"system-ui", true},      {"ui-monospace", true},
      {"JetBrains Mono", true}, {"jetbrains mono nl", true},
      {" monospace", false},    {"JetBrainsMono", false},
      {"Iosevka", false},       {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_bundled_family(c.name), c.bundled) << c.name;
}

TEST(FontFamilies, CandidatesEndBeforeTheFirstBuiltInName) {
  const struct {
    std::string_view text;
    Names candidates;
  } cases[] = {
      {"'JetBrains Mono', 'Cascadia Code', monospace", {}},
      {"Iosevka, monospace, Hack", {"Iosevka"}},
      {"Iosevka , monospace, Hack", {"Iosevka"}},
      {"Hack, 'Fira Code'", {"Hack", "Fira Code"}},
      {", ,", {}},
      {"Monospaced, MONOSPACE, Hack", {"Monospaced"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(system_candidates(c.text), c.candidates) << c.text;
}

TEST(FontFamilies, NameListsDropEmptyPiecesAndLaterRepeats) {
  const struct {
    std::string_view text;
    Names names;
  } cases[] = {
      {"a, b ,a,,  ,c", {"a", "b", "c"}},
      {"A,a", {"A", "a"}},
      {"", {}},
      {" node_modules ", {"node_modules"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_names(c.text), c.names) << c.text;
}

}  // namespace
}  // namespace vem::core::config::settings
