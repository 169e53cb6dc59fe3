#include "core/run/output/locations.h"

#include <gtest/gtest.h>

namespace vem::core::run::output {
namespace {

TEST(Locations, Table) {
  struct Case {
    std::string line;
    std::vector<OutputLocation> expected;
  };
  const std::vector<Case> cases = {
      {"error at src/main.rs:10:5: bad", {{"src/main.rs", 10, 5, 9, 25}}},
      {"see https://example.com/a.rs:3 now", {}},
      {"Makefile:23: recipe failed", {{"Makefile", 23, std::nullopt, 0, 11}}},
      {"main.c(12, 4): warning", {{"main.c", 12, 4, 0, 13}}},
      {"main.c(12,4)", {{"main.c", 12, 4, 0, 12}}},
      {"x.cs(7): error", {{"x.cs", 7, std::nullopt, 0, 7}}},
      {"file.py:(3, 2)", {{"file.py", 3, 2, 0, 14}}},
      {"./run:7", {{"./run", 7, std::nullopt, 0, 7}}},
      {"../up/x:1:2", {{"../up/x", 1, 2, 0, 11}}},
      {"1.2.3:4", {}},
      {".env:3", {}},
      {"release1.2.3:4", {}},
      {"name.toolongextension:1", {}},
      {"script.x1:9", {{"script.x1", 9, std::nullopt, 0, 11}}},
      {"noext:5", {}},
      {"lib/thing:5", {{"lib/thing", 5, std::nullopt, 0, 11}}},
      {"C\\src\\a.c:2", {{"C\\src\\a.c", 2, std::nullopt, 0, 11}}},
      {"at dir/file.rs.:4", {{"dir/file.rs", 4, std::nullopt, 3, 17}}},
      {"a.rs:1234567890", {}},
      {"a.rs:123456789", {{"a.rs", 123456789, std::nullopt, 0, 14}}},
      {"a.rs:0:0", {{"a.rs", 0, 0, 0, 8}}},
      {"a.rs:3:x", {{"a.rs", 3, std::nullopt, 0, 6}}},
      {"a.rs", {}},
      {"a.rs:1 b.rs:2", {{"a.rs", 1, std::nullopt, 0, 6}, {"b.rs", 2, std::nullopt, 7, 13}}},
      {"\xC3\xA9 src/x.go:8", {{"src/x.go", 8, std::nullopt, 3, 13}}},
      {"ftp://h/a.rs:1\xE2\x80\x83z.rs:2", {{"z.rs", 2, std::nullopt, 17, 23}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(locations(c.line, 20), c.expected) << c.line;
}

TEST(Locations, LimitStopsTheSearch) {
  EXPECT_EQ(locations("a.rs:1 b.rs:2 c.rs:3", 2).size(), 2u);
  EXPECT_TRUE(locations("a.rs:1", 0).empty());
}

TEST(Locations, PositionSuffixes) {
  struct Case {
    std::string text;
    std::optional<LineCol> expected;
  };
  const std::vector<Case> cases = {
      {":10:5 x", LineCol{5, 10, 5}},
      {":10", LineCol{3, 10, std::nullopt}},
      {":10:", LineCol{3, 10, std::nullopt}},
      {":(3)", LineCol{4, 3, std::nullopt}},
      {":(3,  9)", LineCol{8, 3, 9}},
      {"(3)", LineCol{3, 3, std::nullopt}},
      {"(3, 9)", LineCol{6, 3, 9}},
      {"(3, 9", std::nullopt},
      {"(3;9)", std::nullopt},
      {":x", std::nullopt},
      {"", std::nullopt},
      {" :1", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_line_col(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace vem::core::run::output
