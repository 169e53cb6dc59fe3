#include "workbench/explorer/entry_order.h"

#include <gtest/gtest.h>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

struct NameCase {
  const char* a;
  const char* b;
  SortSettings settings;
  int expected;  // <0: a first, 0: equal, >0: b first
};

constexpr SortSettings kNatural{true, true, false};
constexpr SortSettings kNaturalCase{true, true, true};
constexpr SortSettings kPlain{true, false, false};
constexpr SortSettings kPlainCase{true, false, true};

int sign(std::strong_ordering order) {
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

TEST(CompareNames, OrdersByTheTable) {
  const NameCase cases[] = {
      {"file2", "file10", kNatural, -1},
      {"file10", "file9", kPlain, -1},
      {"img007", "img7", kNatural, -1},
      {"a0", "a00", kNatural, -1},
      {"a01", "a1", kNatural, -1},
      {"x1y", "x01z", kNatural, -1},
      {"a1", "a_b", kNatural, -1},  // '1' (0x31) before '_' (0x5F)
      {"build9", "build12345678901234567890", kNatural, -1},
      {"build00000000000000000001", "build1", kNatural, -1},
      {"apple", "Banana", kNatural, -1},
      {"Banana", "cherry", kNatural, -1},
      {"README", "readme", kNatural, -1},
      {"Banana", "apple", kNaturalCase, -1},
      {"Banana", "apple", kPlainCase, -1},
      {"apple", "Banana", kPlain, -1},
      {"\xC3\x84rger", "\xC3\xA4rger", kNatural, -1},  // Ärger, ärger
      {"i", "\xC4\xB0", kNatural, -1},                 // İ lowers to i + U+0307
      {"abc", "abcd", kNatural, -1},
      {"abc", "abcd", kPlain, -1},
      {"abc", "abcd", kPlainCase, -1},
      {"abc", "abcd", kNaturalCase, -1},
      {"same", "same", kNatural, 0},
      {"same", "same", kPlain, 0},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(sign(compare_names(c.a, c.b, c.settings)), c.expected);
    EXPECT_EQ(sign(compare_names(c.b, c.a, c.settings)), -c.expected);
  }
}

TEST(SortEntries, FoldersFirstCountsLinksToFoldersAndNotBrokenLinks) {
  using test::file;
  using test::folder;
  DirEntry broken = file("broken");
  broken.kind = EntryKind::BrokenLink;
  broken.symlink = true;
  std::vector<DirEntry> entries = {file("alpha"), broken, folder("zeta"),
                                   test::link_to_folder("linked")};
  sort_entries(entries, {true, true, false});
  std::vector<std::string> names;
  for (const auto& e : entries)
    names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"linked", "zeta", "alpha", "broken"}));

  sort_entries(entries, {false, true, false});
  names.clear();
  for (const auto& e : entries)
    names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "broken", "linked", "zeta"}));
}

TEST(SetSort, ResortsListingsOnlyWhenTheSettingsChange) {
  Explorer explorer;
  test::list(explorer, "", {test::file("b"), test::file("B"), test::file("a")});
  explorer.rebuild();
  explorer.set_sort(true, true, false);
  EXPECT_FALSE(explorer.stale);
  EXPECT_EQ(test::row_paths(explorer), (std::vector<std::string>{"a", "B", "b"}));
  explorer.set_sort(true, true, true);
  EXPECT_TRUE(explorer.stale);
  EXPECT_EQ(test::row_paths(explorer), (std::vector<std::string>{"B", "a", "b"}));
}

}  // namespace
}  // namespace vem::workbench::explorer
