#include "workbench/explorer/filter_matches.h"

#include <gtest/gtest.h>

#include "core/unicode/case_mapping.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

TEST(FilterFromCatalog, MatchesFilesAndMatchingFoldersOnce) {
  core::search::catalog::CatalogData data;
  for (const char* path : {"src/main.rs", "MAIN/readme", "MAIN/b", "docs/x.md"}) {
    ASSERT_TRUE(data.push(path));
  }
  data.done = true;
  const std::string query = filter_query("  Main \t");
  EXPECT_EQ(query, "Main");
  const ExplorerFilter filter = filter_from_catalog(data, query);
  EXPECT_EQ(filter.query, "Main");
  EXPECT_EQ(
      filter.matches,
      (std::vector<FilterMatch>{
          {"src/main.rs", false}, {"MAIN", true}, {"MAIN/readme", false}, {"MAIN/b", false}}));
  EXPECT_FALSE(filter.truncated);
  EXPECT_FALSE(filter.partial);
  EXPECT_TRUE(filter_query("   ").empty());
}

TEST(FilterFromCatalog, StopsAtTheCapAndReportsAnUnfinishedCatalogue) {
  core::search::catalog::CatalogData data;
  for (std::size_t i = 0; i <= kFilterCap; ++i)
    ASSERT_TRUE(data.push("f" + std::to_string(i)));
  ASSERT_TRUE(data.push("dead"));
  data.entries.back().live = false;
  const ExplorerFilter filter = filter_from_catalog(data, "f");
  EXPECT_EQ(filter.matches.size(), kFilterCap);
  EXPECT_TRUE(filter.truncated);
  EXPECT_TRUE(filter.partial);
  EXPECT_TRUE(filter_from_catalog(data, "dead").matches.empty());
}

}  // namespace
}  // namespace vem::workbench::explorer
