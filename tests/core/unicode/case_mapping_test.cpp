#include "core/unicode/case_mapping.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::unicode {
namespace {

TEST(CaseMapping, FullLowerCasingInTheRootLocale) {
  struct Case {
    const char* name;
    std::string text;
    std::string lower;
  };
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"ascii", "Hello World_42", "hello world_42"},
      {"capital I is not dotless in the root locale", "I", "i"},
      {"dotted capital I becomes i and a combining dot", "\xC4\xB0", "i\xCC\x87"},
      {"sigma at the end of a word takes the final form", "\xCE\xA3\xCE\x91\xCE\xA3",
       "\xCF\x83\xCE\xB1\xCF\x82"},
      {"sigma alone stays medial", "\xCE\xA3", "\xCF\x83"},
      {"final sigma before punctuation", "\xCE\x91\xCE\xA3.", "\xCE\xB1\xCF\x82."},
      {"capital sharp s", "\xE1\xBA\x9E", "\xC3\x9F"},
      {"title-case digraph", "\xC7\x85", "\xC7\x86"},
      {"astral capital (Deseret)", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
      {"ill-formed bytes become U+FFFD",
       "A\xFF"
       "B\xE2\x82",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(to_lower(c.text), c.lower) << c.name;
}

TEST(CaseMapping, FullUpperCasingInTheRootLocale) {
  struct Case {
    const char* name;
    std::string text;
    std::string upper;
  };
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"ascii", "Hello World_42", "HELLO WORLD_42"},
      {"i keeps no dot in the root locale", "i", "I"},
      {"sharp s becomes two letters",
       "stra\xC3\x9F"
       "e",
       "STRASSE"},
      {"title-case digraph", "\xC7\x85", "\xC7\x84"},
      {"astral small letter (Deseret)", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},
      {"ill-formed bytes become U+FFFD", "a\xFF", "A\xEF\xBF\xBD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(to_upper(c.text), c.upper) << c.name;
}

}  // namespace
}  // namespace vem::core::unicode
