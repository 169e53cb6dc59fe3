#include "workbench/app/commands/palette/palette_rank.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/palette/palette_entries.h"
#include "workbench/app/commands/palette/palette_ranking.h"

namespace vem::workbench::palette {
namespace {

Searchable of(CommandId command) {
  return Searchable::of_command(info(command), key_hint(Keymap::defaults(), command));
}

std::optional<std::uint32_t> score(CommandId command, std::string_view typed) {
  return of(command).score(Query::parse(typed));
}

TEST(PaletteText, WordsAndTokens) {
  EXPECT_EQ(words_of("  Git\u3000PUSH \t"), (std::vector<std::string>{"git", "push"}));
  EXPECT_EQ(words_of("\u00c4B"), std::vector<std::string>{"\u00e4b"});
  EXPECT_EQ(tokens("Ctrl+Shift+P"), std::vector<std::string>{"ctrl+shift+p"});
  EXPECT_EQ(tokens("workbench.newProject"), std::vector<std::string>{"workbench.newproject"});
  EXPECT_EQ(tokens("New Project\u2026"), (std::vector<std::string>{"new", "project"}));
  EXPECT_EQ(tokens("..a.b.. (c's)"), (std::vector<std::string>{"a.b", "c's"}));
  EXPECT_EQ(tokens("Import .env File"), (std::vector<std::string>{"import", "env", "file"}));
}

TEST(PaletteQuery, CategoryPrefix) {
  struct Case {
    std::string_view text;
    std::vector<std::string> words;
    std::optional<std::vector<Category>> categories;
  };
  using C = Category;
  const Case cases[] = {
      {"", {}, std::nullopt},
      {"   ", {}, std::nullopt},
      {">", {}, std::nullopt},
      {"> ", {}, std::nullopt},
      {" Git Push", {"git", "push"}, std::nullopt},
      {">git push", {"push"}, std::vector<C>{C::Git}},
      {">editor save",
       {"save"},
       std::vector<C>{C::File, C::Edit, C::Search, C::Navigate, C::Code, C::Refactor}},
      {">gi", {}, std::vector<C>{C::Git, C::GitHub}},
      {">project", {}, std::vector<C>{C::File, C::Explorer}},
      {">xyz push", {"xyz", "push"}, std::nullopt},
      {"git >push", {"git", ">push"}, std::nullopt},
  };
  for (const Case& c : cases) {
    const Query query = Query::parse(c.text);
    EXPECT_EQ(query.words, c.words) << c.text;
    EXPECT_EQ(query.categories, c.categories) << c.text;
  }
}

TEST(PaletteScore, RulesAsATable) {
  using C = CommandId;
  struct Case {
    std::string_view typed;
    CommandId command;
    std::optional<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"palette", C::WorkbenchCommandPalette, 100},        // a later title token
      {"command", C::WorkbenchCommandPalette, 700 + 105},  // the first title token
      {"comm", C::WorkbenchCommandPalette, 700 + 85},      // a prefix of the title
      {"command palette", C::WorkbenchCommandPalette, 1000 + 105 + 100},
      {"command palette\u2026", C::WorkbenchCommandPalette, 105 + 100},
      {"cp", C::WorkbenchCommandPalette, 60},  // acronym
      {"cp", C::ExplorerCopyPath, 60},
      {"ctrl+shift+p", C::WorkbenchCommandPalette, 40},  // the key hint
      {"f5", C::RunRestart, 40},
      {"f", C::RunRestart, std::nullopt},
      {"zzz", C::RunRestart, std::nullopt},
      {"restart zzz", C::RunRestart, std::nullopt},
      {"double shift", C::WorkbenchRunAnything, 600 + 70 + 70},  // a search word
      {"grep", C::SearchFindInFiles, 600 + 70},
      {"gre", C::SearchFindInFiles, 55},
      {"vcs", C::GitFetch, 40},  // a category keyword
      {"lsp", C::EditorShowHover, 40},
      {"newproj", C::WorkbenchNewProject, 30},    // the id's last segment
      {"cmmnd", C::WorkbenchCommandPalette, 20},  // fuzzy within a token
      {"ette", C::WorkbenchCommandPalette, 45},   // anywhere in the title
  };
  for (const Case& c : cases) {
    EXPECT_EQ(score(c.command, c.typed), c.expected) << c.typed << " / " << info(c.command).id;
  }
}

std::vector<Candidate> table_candidates(const std::vector<CommandId>& recent = {},
                                        const std::vector<CommandId>& disabled = {}) {
  const auto state = [&](CommandId command) -> std::optional<std::string> {
    if (std::find(disabled.begin(), disabled.end(), command) != disabled.end()) {
      return "no";
    }
    return std::nullopt;
  };
  return palette_entries(Keymap::defaults(), state, recent, {}).candidates;
}

CommandId at(const std::vector<Candidate>& candidates, std::size_t index) {
  return candidates[index].searchable.command;
}

TEST(PaletteRank, EmptyQueryListsRecentFirstAndDropsDisabled) {
  const auto candidates = table_candidates({CommandId::GitPush, CommandId::EditorSave},
                                           {CommandId::WorkbenchNewProject});
  const auto order = rank(candidates, Query::parse(""));
  ASSERT_EQ(order.size(), 280U);
  EXPECT_EQ(at(candidates, order[0]), CommandId::GitPush);
  EXPECT_EQ(at(candidates, order[1]), CommandId::EditorSave);
  EXPECT_EQ(at(candidates, order[2]), CommandId::WorkbenchOpenProject);
  EXPECT_EQ(rank(candidates, Query::parse(">")), order);
}

TEST(PaletteRank, CategoriesKeepTableOrderWithDisabledLast) {
  const auto candidates = table_candidates({}, {CommandId::GitBranches});
  const auto order = rank(candidates, Query::parse(">git"));
  ASSERT_EQ(order.size(), 37U);
  EXPECT_EQ(at(candidates, order.front()), CommandId::GitRevertChange);
  EXPECT_EQ(at(candidates, order.back()), CommandId::GitBranches);
}

TEST(PaletteRank, ScoresThenRecencyThenIndex) {
  auto candidates = table_candidates({CommandId::EditorSplitDown}, {CommandId::EditorSplitRight});
  const auto order = rank(candidates, Query::parse("split"));
  ASSERT_GE(order.size(), 4U);
  // Split Left, Down, Up score alike; the recent one is first; the disabled last.
  EXPECT_EQ(at(candidates, order[0]), CommandId::EditorSplitDown);
  EXPECT_EQ(at(candidates, order[1]), CommandId::EditorSplitLeft);
  EXPECT_EQ(at(candidates, order[2]), CommandId::EditorSplitUp);
  EXPECT_EQ(at(candidates, order.back()), CommandId::EditorSplitRight);
  EXPECT_TRUE(rank(candidates, Query::parse("split zzz")).empty());
}

TEST(PaletteRank, EntriesMatchOnlyTypedWords) {
  const std::vector<RunConfigSummary> configs = {
      {"a", "zebra", RunConfigKind::ShellCommand, RunConfigScope::Local}};
  const auto entries = palette_entries(
      Keymap::defaults(), [](CommandId) { return std::nullopt; }, {}, configs);
  ASSERT_EQ(entries.rows.size(), 282U);
  EXPECT_EQ(entries.rows.back().label, "Run: zebra");
  EXPECT_EQ(entries.rows.back().detail, "Shell Command \u00b7 local");
  const std::size_t entry = entries.candidates.size() - 1;
  EXPECT_TRUE(entries.candidates[entry].searchable.is_entry);
  for (std::string_view typed : {"", ">run"}) {
    const auto order = rank(entries.candidates, Query::parse(typed));
    EXPECT_EQ(std::find(order.begin(), order.end(), entry), order.end()) << typed;
  }
  const auto order = rank(entries.candidates, Query::parse("zebra"));
  ASSERT_EQ(order.size(), 1U);
  EXPECT_EQ(order[0], entry);
}

}  // namespace
}  // namespace vem::workbench::palette

namespace vem::workbench::palette {
namespace {

TEST(PaletteRankingState, ReRanksOnEveryTextAndKnowsWhenNothingIsChosen) {
  PaletteRanking ranking(table_candidates({CommandId::GitPush}));
  EXPECT_TRUE(ranking.unchosen());
  ASSERT_FALSE(ranking.ranked().empty());
  EXPECT_EQ(at(ranking.candidates(), ranking.ranked().front()), CommandId::GitPush);

  ranking.set_text(">git");
  EXPECT_TRUE(ranking.unchosen());
  EXPECT_EQ(ranking.ranked().size(), 37U);

  ranking.set_text("command hist");
  EXPECT_FALSE(ranking.unchosen());
  ASSERT_FALSE(ranking.ranked().empty());
  EXPECT_EQ(at(ranking.candidates(), ranking.ranked().front()),
            CommandId::WorkbenchClearCommandHistory);

  ranking.set_text("zzz");
  EXPECT_TRUE(ranking.ranked().empty());
}

}  // namespace
}  // namespace vem::workbench::palette
