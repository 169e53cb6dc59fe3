// Glob lists: where the list splits and where it does not.

#include "core/search/glob_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::search {
namespace {

TEST(GlobList, SplitsAtSeparatorsOutsideBracesAndEscapes) {
  const struct {
    std::string_view text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"*.log, build", {"*.log", "build"}},
      {"a b\nc\r\nd\te", {"a", "b", "c", "d", "e"}},
      {"*.{js,ts}, out", {"*.{js,ts}", "out"}},
      {"{a,{b,c}},d", {"{a,{b,c}}", "d"}},
      {"my\\ file,x\\,y", {"my\\ file", "x\\,y"}},
      {" , ,\n", {}},
      {"", {}},
      {"a}b,c", {"a}b", "c"}},
      {"trailing\\", {"trailing\\"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(split_glob_list(c.text), c.pieces) << c.text;
}

}  // namespace
}  // namespace vem::core::search
