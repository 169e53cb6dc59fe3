// The Project Explorer in a window: its listings, the watcher's changes, the
// saved state, the commands and the reveals, on a real temporary project
// whose workers run every job at once on the test's thread.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/project/project.h"
#include "core/support/temp_tree.h"
#include "core/workspace/canonical_path.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/held_threads.h"

namespace vem::workbench::session {
namespace {

namespace wx = workbench::explorer;

struct WindowExplorerTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  test::FakePlatform platform;
  Instant now = Clock::now();
  std::unique_ptr<Workbench> window;

  void SetUp() override {
    tree.write("project/src/a.rs", "fn a() {}\n");
    tree.write("project/src/b.rs", "fn b() {}\n");
    tree.write("project/README.md", "# readme\n");
    tree.write("project/zeta.txt", "z\n");
  }

  void open_window() {
    WorkbenchOptions options;
    options.starter = test::refusing_starter();
    options.parts.watching = nullptr;
    window = Workbench::in_app(shared, test::make_waker(), std::move(options));
    ASSERT_TRUE(window->open_workspace(project, now));
    pump();
  }
  void pump() { (void)window->process(now); }

  wx::Explorer& model() { return *window->explorer(); }
  std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : model().listings.at(folder))
      out.push_back(entry.name);
    return out;
  }
  bool toasted(const std::string& text) const {
    const auto& all = window->notifications().toasts();
    return std::any_of(all.begin(), all.end(),
                       [&](const notify::Toast& toast) { return toast.message == text; });
  }
  void run(CommandId id) { ASSERT_TRUE(window->execute(id, platform, now)); }
};

TEST_F(WindowExplorerTest, OpeningAProjectListsItsRootThroughTheInbox) {
  open_window();
  ASSERT_NE(window->explorer(), nullptr);
  EXPECT_EQ(names(""), (std::vector<std::string>{"src", "README.md", "zeta.txt"}));
  EXPECT_TRUE(model().pending.empty());
  // Closing the project drops the model and the file clipboard.
  window->explorer()->select(std::string("zeta.txt"));
  run(CommandId::ExplorerCut);
  window->close_workspace_now(now);
  EXPECT_EQ(window->explorer(), nullptr);
  EXPECT_FALSE(window->file_clipboard());
}

TEST_F(WindowExplorerTest, TheSavedTreeComesBackAndIsSavedAgain) {
  core::project::ProjectState state;
  state.explorer = core::project::ExplorerState{{"src", "../etc"}, {"src/b.rs"}, "src/b.rs"};
  ASSERT_TRUE(core::project::Project(project).save_state(state));
  open_window();
  EXPECT_TRUE(model().is_expanded("src"));
  EXPECT_FALSE(model().is_expanded("../etc"));
  EXPECT_EQ(names("src"), (std::vector<std::string>{"a.rs", "b.rs"}));
  EXPECT_EQ(model().selected_paths(), std::vector<std::string>{"src/b.rs"});

  window->explorer()->select(std::string("src/a.rs"));
  const std::optional<core::project::ProjectState> snapshot = window->project_snapshot();
  ASSERT_TRUE(snapshot && snapshot->explorer);
  EXPECT_EQ(snapshot->explorer->expanded, std::vector<std::string>{"src"});
  EXPECT_EQ(snapshot->explorer->selected, std::vector<std::string>{"src/a.rs"});
  EXPECT_EQ(snapshot->explorer->focus, "src/a.rs");
}

TEST_F(WindowExplorerTest, AListingOfTheProjectOpenedBeforeIsDropped) {
  const std::filesystem::path other = tree.mkdir("other");
  tree.write("other/only-here.txt", "x\n");
  WorkbenchOptions options;
  options.starter = test::refusing_starter();
  options.parts.watching = nullptr;
  window = Workbench::in_app(shared, test::make_waker(), std::move(options));
  // Both root listings wait in the inbox; only the second project's counts.
  ASSERT_TRUE(window->open_workspace(other, now));
  ASSERT_TRUE(window->open_workspace(project, now));
  pump();
  EXPECT_EQ(names(""), (std::vector<std::string>{"src", "README.md", "zeta.txt"}));
}

TEST_F(WindowExplorerTest, AProjectFolderThatCannotBeListedIsToldAndTheTreeStays) {
  open_window();
  std::filesystem::remove_all(project);
  run(CommandId::ExplorerReload);
  pump();
  const auto& toasts = window->notifications().toasts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_TRUE(toasts.back().message.starts_with("Cannot list the project folder: "));
  EXPECT_EQ(toasts.back().level, notify::kError);
  EXPECT_EQ(names(""), (std::vector<std::string>{"src", "README.md", "zeta.txt"}));
}

TEST_F(WindowExplorerTest, ChangesOfTheWatcherAreListedAgainAfterTheirDelay) {
  open_window();
  tree.write("project/added.txt", "new\n");
  ChangeBatch batch;
  batch.root = window->workspace()->root();
  batch.paths = {"added.txt"};
  window->inbox().send(Message{MessageKind::FilesChanged, 0, std::move(batch)});
  const std::optional<Delay> wait = window->process(now);
  ASSERT_TRUE(wait);
  EXPECT_LE(*wait, wx::kRefreshDelay);
  EXPECT_EQ(names("").size(), 3u);
  now += wx::kRefreshDelay;
  pump();  // the refresh lists the root again
  pump();  // its answer arrives
  EXPECT_EQ(names(""), (std::vector<std::string>{"src", "added.txt", "README.md", "zeta.txt"}));
}

TEST_F(WindowExplorerTest, ChangesOfAnotherFolderOrOfTheProjectsOwnStateAreNotNoted) {
  open_window();
  const std::vector<ChangeBatch> ignored = {
      {tree.path() / "elsewhere", {"x.txt"}, false, false},
      {window->workspace()->root(), {".vemi/workspace.json"}, false, false},
  };
  for (const ChangeBatch& batch : ignored) {
    window->inbox().send(Message{MessageKind::FilesChanged, 0, batch});
    pump();
    EXPECT_FALSE(model().changed_at);
  }
}

TEST_F(WindowExplorerTest, CommandsFollowTheirEnablementAndActOnTheSelection) {
  open_window();
  EXPECT_EQ(window->command_state(CommandId::ExplorerCopyPath),
            "Select files or folders in the Project Explorer first.");
  EXPECT_EQ(window->command_state(CommandId::ExplorerPaste),
            "Copy or cut files in the Project Explorer first.");
  EXPECT_EQ(window->command_state(CommandId::ExplorerUndo), "No file operation to undo.");
  EXPECT_EQ(window->command_state(CommandId::ExplorerCancelOperation),
            "No copy or move is running.");

  window->explorer()->select(std::string("zeta.txt"));
  run(CommandId::ExplorerCopyRelativePath);
  EXPECT_EQ(window->take_clipboard_out(), "zeta.txt");
  EXPECT_FALSE(window->take_clipboard_out());
  run(CommandId::ExplorerCopyPath);
  EXPECT_EQ(window->take_clipboard_out(),
            core::workspace::path_text(window->workspace()->root() / "zeta.txt"));

  run(CommandId::ExplorerCopy);
  ASSERT_TRUE(window->file_clipboard());
  EXPECT_FALSE(window->file_clipboard()->cut);
  EXPECT_EQ(window->command_state(CommandId::ExplorerPaste), std::nullopt);

  run(CommandId::ExplorerRename);
  const forms::RenameEntry* rename = window->form().get<forms::RenameEntry>();
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->path, "zeta.txt");
  EXPECT_EQ(rename->name, "zeta.txt");

  window->explorer()->toggle_selected("README.md");
  EXPECT_EQ(window->command_state(CommandId::ExplorerRename),
            "Select one file or folder to rename.");

  window->explorer()->select(std::string("src"));
  run(CommandId::ExplorerNewFolder);
  const forms::NewEntry* entry = window->form().get<forms::NewEntry>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->folder, "src");
  EXPECT_TRUE(entry->is_folder);
}

TEST_F(WindowExplorerTest, ViewTogglesChangeTheSettingsAndTheModelFollows) {
  open_window();
  run(CommandId::ExplorerFoldersFirst);
  EXPECT_FALSE(window->settings().explorer_folders_first);
  EXPECT_FALSE(model().folders_first);
  EXPECT_EQ(names(""), (std::vector<std::string>{"README.md", "src", "zeta.txt"}));

  run(CommandId::ExplorerFilter);
  EXPECT_TRUE(window->filter_focus_requested());
  EXPECT_TRUE(window->take_filter_focus_request());
  EXPECT_FALSE(window->filter_focus_requested());
}

TEST_F(WindowExplorerTest, ExpandAllListsTheFoldersBelowTheTarget) {
  open_window();
  run(CommandId::ExplorerExpandAll);
  pump();
  EXPECT_TRUE(model().is_expanded("src"));
  EXPECT_EQ(names("src"), (std::vector<std::string>{"a.rs", "b.rs"}));
  run(CommandId::ExplorerCollapseAll);
  EXPECT_FALSE(model().is_expanded("src"));
}

TEST_F(WindowExplorerTest, AnOpenEffectOpensTheFileInTheEditor) {
  open_window();
  window->explorer_effect(model().activate("README.md"));
  pump();
  EXPECT_NE(window->documents().get("README.md"), nullptr);
}

TEST_F(WindowExplorerTest, SelectOpenedFileRevealsTheActiveDocument) {
  open_window();
  window->open_file("src/b.rs");
  pump();
  ASSERT_NE(window->documents().get("src/b.rs"), nullptr);
  run(CommandId::ExplorerSelectOpenedFile);
  EXPECT_EQ(window->last_revealed(), "src/b.rs");
  EXPECT_TRUE(model().is_expanded("src"));
  EXPECT_EQ(model().selected_paths(), std::vector<std::string>{"src/b.rs"});
  pump();
  const std::optional<std::size_t> row = model().take_reveal();
  ASSERT_TRUE(row);
  EXPECT_EQ(model().visible_rows()[*row].path, "src/b.rs");
}

TEST_F(WindowExplorerTest, TheAutomaticRevealShowsEachActivatedFileOnce) {
  open_window();
  core::config::Settings settings = window->settings();
  settings.explorer_auto_reveal = true;
  ASSERT_TRUE(window->apply_settings(settings, now));
  window->open_file("src/a.rs");
  pump();
  pump();
  EXPECT_EQ(window->last_revealed(), "src/a.rs");
  EXPECT_EQ(model().selected_paths(), std::vector<std::string>{"src/a.rs"});
  // Moving the selection afterwards is not undone by the next pass.
  window->explorer()->select(std::string("zeta.txt"));
  pump();
  EXPECT_EQ(model().selected_paths(), std::vector<std::string>{"zeta.txt"});
}

TEST_F(WindowExplorerTest, AFilterBeforeTheFileListExistsIsToldAndBlanksRemoveNothing) {
  open_window();
  window->set_explorer_filter("   ", now);
  EXPECT_TRUE(window->notifications().toasts().empty());
  window->set_explorer_filter("main", now);
  EXPECT_TRUE(toasted("The file list is not ready; try the filter again in a moment."));
  EXPECT_FALSE(model().filter);
}

TEST_F(WindowExplorerTest, RevealInTheFileManagerResolvesInsideTheProject) {
  open_window();
  window->reveal_entry("src/a.rs", platform, now);
  ASSERT_EQ(platform.revealed.size(), 1u);
  EXPECT_EQ(platform.revealed[0], window->workspace()->root() / "src" / "a.rs");
  // Paths the workspace refuses reveal nothing and tell nothing.
  for (const std::string& bad : {std::string("../outside"), std::string("a\0b", 3)}) {
    window->reveal_entry(bad, platform, now);
  }
  EXPECT_EQ(platform.revealed.size(), 1u);
  EXPECT_TRUE(window->notifications().toasts().empty());
}

}  // namespace
}  // namespace vem::workbench::session
