#include "workbench/shell/shell_texts.h"

#include <gtest/gtest.h>

#include "workbench/app/commands/keys/user_keymap.h"
#include "workbench/shell/shell_facts.h"

namespace vem::workbench::shell {
namespace {

namespace cfg = core::config;

TEST(ShellTexts, FolderNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/home/ann/demo-app", "demo-app"},
      {"/home/ann/demo-app/", "demo-app"},
      {"/", "/"},
      {"", ""},
      {"/home/ann/..", "/home/ann/.."},
      {"/srv/caf\xC3\xA9", "caf\xC3\xA9"},
      {"/srv/bad\xFF", "bad\xEF\xBF\xBD"},
  };
  for (const auto& [path, name] : cases)
    EXPECT_EQ(folder_name(path), name) << path;
}

TEST(ShellTexts, ElideMiddleCountsCharacters) {
  const std::string eighty(80, 'x');
  const std::string shown = elide_middle(eighty, 50);
  EXPECT_EQ(shown, std::string(24, 'x') + "\u2026" + std::string(25, 'x'));
  EXPECT_EQ(elide_middle(std::string(50, 'y'), 50), std::string(50, 'y'));
  EXPECT_EQ(elide_middle("abcdefgh", 4), "abcdefgh");
  // Multi-byte characters are never cut.
  EXPECT_EQ(elide_middle("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5),
            "\xC3\xA9\xC3\xA9\u2026\xC3\xA9\xC3\xA9");
}

TEST(ShellTexts, ProjectLabelsAndTheRecentSection) {
  std::vector<cfg::RecentProject> recent;
  for (int i = 0; i < 20; ++i)
    recent.push_back(cfg::RecentProject{"/p/" + std::to_string(i), {}, 0, {}});
  recent[3].name = "Named";
  EXPECT_EQ(project_label(recent, "/p/3"), "Named \u2014 /p/3");
  EXPECT_EQ(project_label(recent, "/p/4"), "4 \u2014 /p/4");
  EXPECT_EQ(project_label({}, "/q/x"), "x \u2014 /q/x");

  const std::vector<app::WindowEntry> windows = {{app::WindowId{1}, std::filesystem::path("/p/0")},
                                                 {app::WindowId{2}, std::nullopt},
                                                 {app::WindowId{3}, std::filesystem::path("/p/5")}};
  const std::vector<std::string> candidates = recent_candidates(windows, recent);
  ASSERT_EQ(candidates.size(), 12u);
  EXPECT_EQ(candidates.front(), "/p/1");
  EXPECT_EQ(candidates[4], "/p/6") << "an open project is never listed";
}

TEST(ShellTexts, WelcomeRowsMatchNameOrPathWithoutCase) {
  const std::vector<cfg::RecentProject> recent = {
      cfg::RecentProject{"/work/demo-app", {}, 0, {}},
      cfg::RecentProject{"/srv/Demo/tool", std::string("Tool"), 0, {}},
      cfg::RecentProject{"/srv/other", {}, 0, {}},
  };
  const auto exists = [](const std::string& path) { return path != "/srv/other"; };
  const std::vector<WelcomeRow> rows = welcome_rows(recent, "  Demo ", exists);
  EXPECT_EQ(rows, (std::vector<WelcomeRow>{{"demo-app", "/work/demo-app", true},
                                           {"Tool", "/srv/Demo/tool", true}}));
  const std::vector<WelcomeRow> all = welcome_rows(recent, "", exists);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FALSE(all[2].exists);
  EXPECT_TRUE(welcome_rows(recent, "nothing", exists).empty());
}

TEST(ShellTexts, ChordsComeFromTheUsersKeymap) {
  EXPECT_EQ(chord_text(Keymap::defaults(), CommandId::WorkbenchSettings), "Ctrl+Alt+S");
  EXPECT_EQ(with_chord_always("Settings", Keymap::defaults(), CommandId::WorkbenchSettings),
            "Settings (Ctrl+Alt+S)");
  UserKeymap user;
  user.write(CommandId::WorkbenchSettings, {});
  user.write(CommandId::EditorSave, {Chord{ChordKey::function(3), false, true, false}});
  const Keymap keymap = Keymap::with_user(user).keymap;
  EXPECT_EQ(with_chord_always("Settings", keymap, CommandId::WorkbenchSettings), "Settings ()");
  EXPECT_EQ(with_chord("Settings", keymap, CommandId::WorkbenchSettings), "Settings");
  EXPECT_EQ(chord_text(keymap, CommandId::EditorSave), "Alt+F3");
  EXPECT_EQ(window_title(std::nullopt), "vemi");
  EXPECT_EQ(window_title(std::string("demo")), "demo \u2014 vemi");
}

TEST(ShellTexts, BranchTexts) {
  BranchFacts facts;
  facts.branch = "main";
  EXPECT_EQ(branch_label(facts), "main");
  facts.ahead = 3;
  EXPECT_EQ(branch_label(facts), "main  \u21913 \u21930");
  EXPECT_EQ(branch_tooltip(facts, std::nullopt, ""), "Branch main\nBranches ()");
  facts.upstream = "origin/main";
  EXPECT_EQ(branch_tooltip(facts, std::string("Pulling"), "Ctrl+B"),
            "Branch main \u2192 origin/main\nPulling\u2026");

  BranchFacts detached;
  detached.commit = "1a2b3c4";
  EXPECT_EQ(branch_label(detached), "detached 1a2b3c4");
  EXPECT_EQ(branch_tooltip(detached, std::nullopt, "Ctrl+B"),
            "Branch (detached)\nBranches (Ctrl+B)");
  EXPECT_EQ(status_git_text(detached), "detached");
  facts.changes = 1;
  EXPECT_EQ(status_git_text(facts), "main \u00b7 1 change");
  facts.changes = 3;
  EXPECT_EQ(status_git_text(facts), "main \u00b7 3 changes");
}

}  // namespace
}  // namespace vem::workbench::shell
