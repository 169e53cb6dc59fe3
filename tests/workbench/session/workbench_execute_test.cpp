// Running commands through the window: a refused command changes nothing,
// a run is counted, and the palette's command history is recorded, capped,
// ordered, cleared and written as its rules say.

#include <thread>

#include <gtest/gtest.h>

#include "core/config/command_history.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"
#include "workbench/app/commands/command_history_rules.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::session {
namespace {

namespace cfg = core::config;
using C = CommandId;

struct WorkbenchExecuteTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  test::FakePlatform platform;
  Instant now = Clock::now();

  void set_history_setting(bool on) {
    ASSERT_TRUE(window->update_settings([on](cfg::Settings& s) { s.command_history = on; }, now));
  }
  // Whether the history file comes to hold `expected` (the "vem-io" worker
  // writes it after every change, in order), within ten seconds.
  bool saved_history_becomes(const std::vector<std::string>& expected) {
    const auto give_up = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < give_up) {
      std::vector<std::string> ids;
      const cfg::CommandHistory saved =
          cfg::ConfigStore(tree.path() / "config").load_command_history();
      for (const cfg::CommandUse& use : saved.entries)
        ids.push_back(use.command);
      if (ids == expected) return true;
      std::this_thread::yield();
    }
    return false;
  }
};

TEST_F(WorkbenchExecuteTest, ARefusedCommandChangesNothingAndIsNotCounted) {
  test::LogCapture capture;
  const cfg::LayoutState before = window->layout();
  for (const C command : {C::EditorClose, C::WorkbenchRenameProject, C::EditorReopenClosedTab,
                          C::NavigationBack, C::WorkbenchClearCommandHistory}) {
    EXPECT_TRUE(window->command_state(command).has_value()) << info(command).id;
    EXPECT_FALSE(window->execute(command, platform, now)) << info(command).id;
  }
  EXPECT_EQ(window->executed_commands(), 0u);
  EXPECT_FALSE(window->last_command().has_value());
  EXPECT_EQ(window->layout(), before);
  EXPECT_TRUE(window->notifications().toasts().empty());
  EXPECT_TRUE(shared.command_history().empty());
  EXPECT_TRUE(capture.contains(
      {"DEBUG", "not available", "editor.close", "No tab is open in the editor."}));
}

TEST_F(WorkbenchExecuteTest, ARunIsCountedAndRemembered) {
  test::LogCapture capture;
  EXPECT_TRUE(window->execute(C::WorkbenchHidePanel, platform, now));
  EXPECT_TRUE(capture.contains({"DEBUG", "execute", "workbench.hidePanel"}));
  EXPECT_TRUE(window->execute(C::WorkbenchAbout, platform, now));
  EXPECT_EQ(window->executed_commands(), 2u);
  EXPECT_EQ(window->last_command(), "workbench.about");
  EXPECT_TRUE(window->pages().about);
  EXPECT_TRUE(shared.command_history().empty()) << "only the palette records";
}

TEST_F(WorkbenchExecuteTest, CommandsWithoutTheirPartYetStillRun) {
  // Their part is not in the window: the run is counted and logged, and
  // nothing else changes.
  window->documents().add_in(documents::testing::open_text("a.rs", "x\n"), 1);
  EXPECT_TRUE(window->execute(C::EditorFind, platform, now));
  EXPECT_EQ(window->executed_commands(), 1u);
}

TEST_F(WorkbenchExecuteTest, PanelAndGroupToggles) {
  ASSERT_TRUE(window->execute(C::WorkbenchMaximizePanel, platform, now));
  EXPECT_TRUE(window->layout().panel_visible);
  EXPECT_TRUE(window->layout().panel_maximized);
  ASSERT_TRUE(window->execute(C::WorkbenchHidePanel, platform, now));
  EXPECT_FALSE(window->layout().panel_visible);
  EXPECT_FALSE(window->layout().panel_maximized);

  ASSERT_TRUE(window->execute(C::WorkbenchKeyboardShortcuts, platform, now));
  EXPECT_EQ(window->pages().settings, 2);
  ASSERT_TRUE(window->execute(C::AgentsExternalAccess, platform, now));
  EXPECT_EQ(window->pages().settings, 3);

  const bool wrap = window->settings().editor_word_wrap;
  ASSERT_TRUE(window->execute(C::EditorToggleWordWrap, platform, now));
  EXPECT_EQ(window->settings().editor_word_wrap, !wrap);
}

TEST_F(WorkbenchExecuteTest, ShowingTheDevicesTwiceKeepsTheAndroidToolShown) {
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(window->execute(C::AndroidShowDevices, platform, now));
    EXPECT_TRUE(window->layout().sidebar_visible);
    EXPECT_EQ(window->layout().active_tool, "android");
  }
}

class CheckCountingUpdater final : public app::Updater {
 public:
  void set_auto_check(bool) override {}
  std::optional<app::PreparedUpdate> prepared() override { return std::nullopt; }
  std::optional<app::UpdateAnnouncement> take_announcement() override { return std::nullopt; }
  void check_now() override { ++checks; }
  int checks = 0;
};

TEST_F(WorkbenchExecuteTest, CheckForUpdatesOpensThePageAndAsksTheUpdater) {
  ASSERT_TRUE(window->execute(C::WorkbenchCheckForUpdates, platform, now));
  EXPECT_TRUE(window->pages().updates) << "also without an updater";
  auto updater = std::make_shared<CheckCountingUpdater>();
  shared.set_updater(updater);
  ASSERT_TRUE(window->execute(C::WorkbenchCheckForUpdates, platform, now));
  EXPECT_EQ(updater->checks, 1);
}

TEST_F(WorkbenchExecuteTest, QuitWithoutAnAppHostRunsTheWindowsOwnQuit) {
  ASSERT_TRUE(window->execute(C::WorkbenchQuit, platform, now));
  EXPECT_TRUE(window->close_confirmed());
  EXPECT_TRUE(shared.take_requests().empty());
}

TEST_F(WorkbenchExecuteTest, NewProjectStartsInTheRecentProjectsFolder) {
  const std::filesystem::path parent = tree.mkdir("work");
  shared.change_state([&](cfg::AppState& state) {
    state.recent_projects = {cfg::RecentProject{(tree.path() / "gone/p").string(), {}, 0, {}},
                             cfg::RecentProject{(parent / "p").string(), {}, 0, {}}};
  });
  ASSERT_TRUE(window->execute(C::WorkbenchNewProject, platform, now));
  const forms::NewProject* form = window->form().get<forms::NewProject>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->location, parent.string());
  EXPECT_EQ(form->name, "");
}

TEST_F(WorkbenchExecuteTest, FoldAllAndFoldLevelOneLeaveTheSameFolds) {
  window->documents().add_in(
      documents::testing::open_text("lib.rs", "fn main() {\n  a();\n  if x {\n    b();\n  }\n}\n"),
      1);
  documents::OpenDocument& document = *window->documents().get_mut("lib.rs");
  ASSERT_TRUE(window->execute(C::FoldAll, platform, now));
  const auto all = document.folds.regions();
  ASSERT_FALSE(all.empty());
  const std::uint64_t generation = document.generation;
  ASSERT_TRUE(window->execute(C::FoldUnfoldAll, platform, now));
  EXPECT_TRUE(document.folds.regions().empty());
  EXPECT_GT(document.generation, generation) << "the views redraw";
  EXPECT_TRUE(window->command_state(C::FoldUnfoldAll).has_value()) << "nothing is folded";
  ASSERT_TRUE(window->execute(C::FoldLevel1, platform, now));
  EXPECT_EQ(document.folds.regions(), all);
  ASSERT_TRUE(window->execute(C::FoldLevel2, platform, now));
  EXPECT_NE(document.folds.regions(), all);
}

struct CommandHistoryCase {
  const char* name;
  bool setting_on;
  std::vector<C> palette_runs;
  std::vector<std::string> expected;  // most recent first
};

TEST_F(WorkbenchExecuteTest, PaletteRunsAreRecordedByTheRules) {
  const std::vector<CommandHistoryCase> cases = {
      {"most recent first",
       true,
       {C::EditorSave, C::WorkbenchAbout},
       {"workbench.about", "editor.save"}},
      {"a repeat moves to the front, once",
       true,
       {C::EditorSave, C::WorkbenchAbout, C::EditorSave},
       {"editor.save", "workbench.about"}},
      {"clearing the history is never recorded",
       true,
       {C::WorkbenchAbout, C::WorkbenchClearCommandHistory},
       {"workbench.about"}},
      {"the setting off records nothing", false, {C::EditorSave, C::WorkbenchAbout}, {}},
  };
  for (const CommandHistoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    shared.clear_command_history();
    set_history_setting(c.setting_on);
    for (const C command : c.palette_runs)
      window->record_command(command);
    EXPECT_EQ(shared.command_history(), c.expected);
  }
  set_history_setting(true);
  window->record_command(C::WorkbenchAbout);
  EXPECT_TRUE(saved_history_becomes({"workbench.about"}))
      << "the last save on the worker leaves the newest history";
}

TEST_F(WorkbenchExecuteTest, TheHistoryKeepsTheFiftyMostRecent) {
  for (std::uint16_t i = 0; i < 55; ++i)
    window->record_command(static_cast<C>(i));
  const std::vector<std::string> history = shared.command_history();
  ASSERT_EQ(history.size(), cfg::CommandHistory::kMostEntries);
  EXPECT_EQ(history.front(), info(static_cast<C>(54)).id);
  EXPECT_EQ(history.back(), info(static_cast<C>(5)).id);
  EXPECT_TRUE(saved_history_becomes(history));
}

TEST_F(WorkbenchExecuteTest, ClearingTheHistoryTellsAndSavesEvenWithTheSettingOff) {
  window->record_command(C::WorkbenchAbout);
  ASSERT_TRUE(saved_history_becomes({"workbench.about"}));
  set_history_setting(false);
  ASSERT_TRUE(window->execute(C::WorkbenchClearCommandHistory, platform, now));
  EXPECT_TRUE(shared.command_history().empty());
  ASSERT_EQ(window->notifications().toasts().size(), 1u);
  EXPECT_EQ(window->notifications().toasts()[0].message, kCommandHistoryCleared);
  EXPECT_EQ(window->notifications().toasts()[0].level, notify::kInfo);
  EXPECT_TRUE(saved_history_becomes({}));
  EXPECT_TRUE(window->command_state(C::WorkbenchClearCommandHistory).has_value())
      << "nothing left to clear";
}

}  // namespace
}  // namespace vem::workbench::session
