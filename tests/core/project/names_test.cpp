#include "core/project/names.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::project {
namespace {

TEST(CleanName, DropsControlsKeeps120CharsThenTrims) {
  struct Case {
    std::string text;
    std::optional<std::string> cleaned;
  };
  const std::string letters130(130, 'x');
  // 118 letters and two spaces make the 120 kept characters; the rest is cut.
  const std::string spaces_at_limit = std::string(118, 'a') + "  bcd";
  const std::vector<Case> cases = {
      {"  My Project\n", "My Project"},
      {"My\nProject", "MyProject"},
      {" \t\n\x7f \u00a0\u3000", std::nullopt},
      {"", std::nullopt},
      {"\u0085x\u009f", "x"},
      {letters130, std::string(120, 'x')},
      {spaces_at_limit, std::string(118, 'a')},
      {"Ünïcödé ✓", "Ünïcödé ✓"},
      {std::string(125, 'y').insert(0, 10, '\x01'), std::string(120, 'y')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clean_name(c.text), c.cleaned) << c.text;
  // Multi-byte characters count as one each.
  std::string accents;
  for (int i = 0; i < 130; ++i)
    accents += "é";
  EXPECT_EQ(clean_name(accents)->size(), 240u);
}

TEST(ValidRelPath, RefusesWhatCouldLeaveTheProject) {
  struct Case {
    std::string text;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"src/main.c", true},
      {"src\\main.c", true},
      {"./src", true},
      {"a//b/", true},
      {"...", true},
      {"..", false},
      {"a/../b", false},
      {"a\\..", false},
      {"/etc/passwd", false},
      {"\\share", false},
      {std::string("a\0b", 3), false},
      {std::string(4096, 'a'), true},
      {std::string(4097, 'a'), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(valid_rel_path(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace vem::core::project
