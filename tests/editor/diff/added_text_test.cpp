#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/diff/diff.h"
#include "editor/diff/printers.h"

namespace vem::editor::diff {
namespace {

using namespace std::chrono_literals;

struct AddedCase {
  const char* name;
  std::string old_text;
  std::string new_text;
  std::vector<Range> expected;
};

TEST(AddedText, KnownCases) {
  const std::string long_line = "the quick brown fox jumps over the lazy dog and runs far away\n";
  std::string long_line_changed = long_line;
  long_line_changed.replace(10, 5, "green");
  const std::vector<AddedCase> cases = {
      {"equal", "a\nb\n", "a\nb\n", {}},
      {"removal only", "a\nb\n", "a\n", {}},
      {"line appended after a final newline", "a\nb\n", "a\nb\nc\n", {{4, 6}}},
      {"line added at the start", "b\n", "a\nb\n", {{0, 2}}},
      {"line added in the middle", "a\nb\n", "a\nx\nb\n", {{2, 4}}},
      {"one word changed in a long line", long_line, long_line_changed, {{10, 15}}},
      {"inserted word without its spaces", "alpha beta\n", "alpha new beta\n", {{6, 9}}},
      {"only white space added", "a b\n", "a  b\n", {}},
      {"two words changed", "one two three four\n", "one 2 three 4\n", {{4, 5}, {12, 13}}},
      {"text added to a line", "a\n", "a b\n", {{2, 3}}},
      {"positions count chars", "é ü\nnext\n", "é ñ\nnext\n", {{2, 3}}},
      {"change on a later line",
       "first\nsecond line\nthird\n",
       "first\nsecond word\nthird\n",
       {{13, 17}}},
  };
  for (const AddedCase& c : cases) {
    EXPECT_EQ(added_text(c.old_text, c.new_text, 1h), c.expected) << c.name;
  }
}

TEST(AddedText, LargeChangesAreNotRefined) {
  const std::string inserted(70000, 'z');
  EXPECT_EQ(added_text("a b\n", "a " + inserted + " b\n", 1h),
            (std::vector<Range>{{2, 2 + inserted.size() + 1}}));
  // Just under the limit the same kind of change is refined by words.
  const std::string smaller(60000, 'z');
  EXPECT_EQ(added_text("a b\n", "a " + smaller + " b\n", 1h),
            (std::vector<Range>{{2, 2 + smaller.size()}}));
}

}  // namespace
}  // namespace vem::editor::diff
