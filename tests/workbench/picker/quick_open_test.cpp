// Quick-open scores and highlight marks of single files, the parsed forms of
// a typed file query, and the order the two rankers give.

#include "workbench/picker/quick_open.h"

#include <gtest/gtest.h>

#include "workbench/picker/file_query.h"

namespace vem::workbench::picker {
namespace {

namespace qo = quick_open;

struct ScoreCase {
  std::string path;
  std::vector<std::string> words;
  std::optional<std::int64_t> total;
  std::vector<std::size_t> name_marks;
  std::vector<std::size_t> dir_marks;
};

TEST(QuickOpenScore, ScoresAndMarksOfSingleFiles) {
  const std::vector<ScoreCase> cases = {
      {"src/main.rs", {"main.rs"}, 1000, {0, 1, 2, 3, 4, 5, 6}, {}},
      {"src/main.rs", {"main"}, 950, {0, 1, 2, 3}, {}},
      {"src/main.rs", {"mai"}, 842, {0, 1, 2}, {}},
      {"README.md", {"readme"}, 950, {0, 1, 2, 3, 4, 5}, {}},
      {"src/quick_open.rs", {"open"}, 650, {6, 7, 8, 9}, {}},
      {"src/quick_open.rs", {"pen"}, 600, {7, 8, 9}, {}},
      {"src/quick_open.rs", {"qop"}, 409, {0, 6, 7}, {}},
      {"src/SearchView.rs", {"sv"}, 409, {0, 6}, {}},
      {"src/quick_open.rs", {"src"}, 350, {}, {0, 1, 2}},
      {"src/quick_open.rs", {"sr"}, 300, {}, {0, 1}},
      {"src/quick_open.rs", {"rc"}, 250, {}, {1, 2}},
      {"docs/guide.md", {"dgm"}, 128, {0, 6}, {0}},
      {"packages/core/src/index.ts", {"src/index.ts"}, 900, {0, 1, 2, 3, 4, 5, 6, 7}, {14, 15, 16}},
      {"packages/core/src/index.ts", {"core/src"}, 700, {}, {9, 10, 11, 12, 13, 14, 15, 16}},
      {"packages/core/src/index.ts", {"re/sr"}, 650, {}, {11, 12, 13, 14, 15}},
      {"packages/core/src/index.ts", {"pa/in"}, 490, {0, 1}, {0, 1}},
      {"src/shell/search.rs", {"se", "she"}, 1122, {0, 1}, {4, 5, 6}},
      {"src/lib.rs", {"qq"}, std::nullopt, {}, {}},
      // Five separate runs are too many for the fuzzy matcher.
      {"a_b_c_d_e.txt", {"abcde"}, std::nullopt, {}, {}},
      // Only slashes: the root file matches its segments trivially, a nested
      // path by an occurrence of "/".
      {"readme.md", {"/"}, 500, {}, {}},
      {"src/a.rs", {"/"}, 650, {}, {}},
  };
  for (const ScoreCase& c : cases) {
    const qo::ListedFile listed = qo::listed_file(c.path);
    const std::optional<qo::Scored> scored = qo::score(listed.ref(), c.words);
    ASSERT_EQ(scored.has_value(), c.total.has_value()) << c.path << " " << c.words[0];
    if (!scored) continue;
    EXPECT_EQ(scored->total, *c.total) << c.path << " " << c.words[0];
    const auto [name, dir] = qo::split_marks(listed.ref(), scored->positions);
    EXPECT_EQ(name, c.name_marks) << c.path << " " << c.words[0];
    EXPECT_EQ(dir, c.dir_marks) << c.path << " " << c.words[0];
  }
}

TEST(QuickOpenScore, APathWhoseLowerCaseChangesLengthIsScoredWithoutMarks) {
  // "İ" lower-cases to two characters: no humps and no marks, still a match.
  const qo::ListedFile listed = qo::listed_file("İndex.rs");
  ASSERT_NE(listed.path.size(), listed.key.size());
  const std::optional<qo::Scored> scored =
      qo::score(listed.ref(), std::vector<std::string>{"ndex"});
  ASSERT_TRUE(scored.has_value());
  const auto [name, dir] = qo::split_marks(listed.ref(), scored->positions);
  EXPECT_TRUE(name.empty());
  EXPECT_TRUE(dir.empty());
}

struct QueryCase {
  std::string typed;
  std::vector<std::string> words;
  std::optional<std::uint32_t> line;
  std::optional<std::uint32_t> column;
};

TEST(FileQueryParse, PathLineAndColumnForms) {
  const std::vector<QueryCase> cases = {
      {"main.rs:12", {"main.rs"}, 12, std::nullopt},
      {"main.rs:12:5", {"main.rs"}, 12, 5},
      {"main.rs:12:", {"main.rs"}, 12, std::nullopt},
      {"main.rs:", {"main.rs"}, std::nullopt, std::nullopt},
      {"a:1:2:3", {"a:1"}, 2, 3},
      {":12", {":12"}, std::nullopt, std::nullopt},
      {"a:0", {"a"}, std::nullopt, std::nullopt},
      {"a:0:5", {"a"}, std::nullopt, 5},
      {"a::5", {"a:"}, 5, std::nullopt},
      {"a:99999999999", {"a:99999999999"}, std::nullopt, std::nullopt},
      {"a:+5", {"a:+5"}, std::nullopt, std::nullopt},
      {"Src\\Main", {"src/main"}, std::nullopt, std::nullopt},
      {"foo bar", {"foo", "bar"}, std::nullopt, std::nullopt},
      {"  spaced.rs:3  ", {"spaced.rs"}, 3, std::nullopt},
      {"", {}, std::nullopt, std::nullopt},
  };
  for (const QueryCase& c : cases) {
    const FileQuery query = FileQuery::parse(c.typed);
    EXPECT_EQ(query.words, c.words) << c.typed;
    EXPECT_EQ(query.line, c.line) << c.typed;
    EXPECT_EQ(query.column, c.column) << c.typed;
  }
}

std::vector<std::string> paths_of(const std::vector<qo::Ranked>& ranked) {
  std::vector<std::string> paths;
  for (const qo::Ranked& r : ranked)
    paths.push_back(r.path);
  return paths;
}

TEST(QuickOpenRank, EqualTotalsRankShorterThenBytewiseSmallerPathsFirst) {
  core::search::catalog::CatalogData data;
  for (const char* path : {"b/x/main.rs", "a/y/main.rs", "c/main.rs", "lib.rs"})
    ASSERT_TRUE(data.push(path));
  const std::vector<std::string> words = {"main.rs"};
  const auto none = [](std::string_view) { return std::int64_t{0}; };
  EXPECT_EQ(paths_of(qo::rank(data, words, none, 10)),
            (std::vector<std::string>{"c/main.rs", "a/y/main.rs", "b/x/main.rs"}));
  EXPECT_EQ(paths_of(qo::rank(data, words, none, 2)),
            (std::vector<std::string>{"c/main.rs", "a/y/main.rs"}));
  // A boost outweighs the length.
  const auto boost = [](std::string_view path) {
    return path == "b/x/main.rs" ? std::int64_t{60} : std::int64_t{0};
  };
  EXPECT_EQ(paths_of(qo::rank(data, words, boost, 1)), (std::vector<std::string>{"b/x/main.rs"}));
  EXPECT_TRUE(qo::rank(data, words, none, 0).empty());
  EXPECT_TRUE(qo::rank(data, {}, none, 10).empty());
}

TEST(QuickOpenRank, ALargeCatalogueRanksTheSameOnSeveralThreads) {
  core::search::catalog::CatalogData data;
  for (int i = 0; i < 30000; ++i)
    ASSERT_TRUE(data.push("pkg" + std::to_string(i % 97) + "/file" + std::to_string(i) + ".rs"));
  const std::vector<std::string> words = {"file2999"};
  const auto none = [](std::string_view) { return std::int64_t{0}; };
  const std::vector<qo::Ranked> ranked = qo::rank(data, words, none, 3);
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].path, "pkg89/file2999.rs");
  EXPECT_EQ(ranked[0].name_marks, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(QuickOpenRankList, EarlyPositionsGetABonusAndTiesKeepListOrder) {
  std::vector<std::string> paths;
  for (int i = 0; i < 30; ++i)
    paths.push_back("f" + std::to_string(i) + "/same.rs");
  // Without words: list order, cut to the limit.
  EXPECT_EQ(paths_of(qo::rank_list(paths, {}, 2)),
            (std::vector<std::string>{"f0/same.rs", "f1/same.rs"}));
  // A better match late in the list loses to the bonus of the first path
  // (150) only while its score lead is smaller.
  const std::vector<std::string> list = {"a/mainly.rs", "b/x/y/main.rs"};
  EXPECT_EQ(paths_of(qo::rank_list(list, std::vector<std::string>{"main"}, 5)),
            (std::vector<std::string>{"b/x/y/main.rs", "a/mainly.rs"}));
  // The 26th path and later get no bonus: equal scores keep list order.
  EXPECT_EQ(paths_of(qo::rank_list(paths, std::vector<std::string>{"same"}, 30)), paths);
}

}  // namespace
}  // namespace vem::workbench::picker
