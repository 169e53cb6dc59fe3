#include "workbench/explorer/explorer_commands.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/explorer/explorer_settings.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using Paths = std::vector<std::string>;

TEST(ExplorerCommandState, ReasonsInOrder) {
  ExplorerCommandFacts busy;
  busy.file_op_busy = true;
  busy.has_explorer = true;
  busy.selected_count = 2;
  EXPECT_EQ(explorer_command_state(CommandId::ExplorerRename, busy),
            std::optional<std::string>("A file operation is running; wait for it to finish."));
  EXPECT_EQ(explorer_command_state(CommandId::ExplorerCopy, busy), std::nullopt);

  ExplorerCommandFacts idle;
  idle.has_explorer = true;
  idle.selected_count = 2;
  EXPECT_EQ(explorer_command_state(CommandId::ExplorerRename, idle),
            std::optional<std::string>("Select one file or folder to rename."));
  idle.selected_count = 1;
  EXPECT_EQ(explorer_command_state(CommandId::ExplorerRename, idle), std::nullopt);
  EXPECT_EQ(explorer_command_state(CommandId::ExplorerPaste, idle),
            std::optional<std::string>("Copy or cut files in the Project Explorer first."));
  EXPECT_EQ(explorer_command_state(CommandId::ExplorerUndo, idle),
            std::optional<std::string>("No file operation to undo."));
  EXPECT_EQ(explorer_command_state(CommandId::ExplorerCancelOperation, idle),
            std::optional<std::string>("No copy or move is running."));
  EXPECT_EQ(explorer_command_state(CommandId::ExplorerReload, idle), std::nullopt);
}

class ClipboardOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.write("src/a.rs", "a");
    tree_.write("b.rs", "b");
    auto opened = core::workspace::Workspace::open(tree_.path());
    ASSERT_TRUE(opened.has_value());
    workspace_.emplace(std::move(*opened));
  }
  vem::test::TempTree tree_;
  std::optional<core::workspace::Workspace> workspace_;
};

TEST_F(ClipboardOnDisk, CutHoldsThePathsAndTheirAbsolutePathsAsText) {
  const auto clipboard = make_file_clipboard({"src", "b.rs"}, *workspace_, true);
  ASSERT_TRUE(clipboard);
  EXPECT_EQ(clipboard->paths, (Paths{"src", "b.rs"}));
  EXPECT_EQ(clipboard->text, (tree_ / "src").string() + "\n" + (tree_ / "b.rs").string());
  EXPECT_TRUE(clipboard->cut);
  EXPECT_FALSE(make_file_clipboard({}, *workspace_, false));
}

TEST_F(ClipboardOnDisk, CopyPathsLeaveOutWhatDoesNotResolve) {
  const Paths targets = {"b.rs", "../outside", "src/a.rs"};
  EXPECT_EQ(target_paths_text(targets, *workspace_, false),
            (tree_ / "b.rs").string() + "\n" + (tree_ / "src/a.rs").string());
  EXPECT_EQ(target_paths_text(targets, *workspace_, true), "b.rs\n../outside\nsrc/a.rs");
}

TEST(FileClipboardPruning, TrashedAndPastedEntriesLeaveAndAnEmptyClipboardGoes) {
  std::optional<FileClipboard> clipboard = FileClipboard{{"src", "srcx", "b"}, "t", true};
  const Paths trashed = {"src"};
  prune_clipboard_below(clipboard, trashed);
  ASSERT_TRUE(clipboard);
  EXPECT_EQ(clipboard->paths, (Paths{"srcx", "b"}));
  const Paths moved = {"b", "srcx"};
  prune_clipboard_exact(clipboard, moved);
  EXPECT_FALSE(clipboard);
}

TEST(Requests, PasteDuplicateDropAndForms) {
  const std::optional<FileClipboard> cut = FileClipboard{{"a"}, "t", true};
  EXPECT_EQ(paste_request(cut, "dst"),
            (TransferRequest{{"a"}, "dst", TransferKind::Move, TransferOrigin::Paste}));
  EXPECT_FALSE(paste_request(std::nullopt, "dst"));

  const Paths mixed = {"src/a.rs", "b.rs"};
  const auto notice = duplicate_request(mixed);
  ASSERT_TRUE(notice);
  EXPECT_EQ(std::get<std::string>(*notice), kDuplicateOneFolder);
  const Paths top = {"a.rs", "b.rs"};
  EXPECT_EQ(std::get<TransferRequest>(*duplicate_request(top)),
            (TransferRequest{top, "", TransferKind::Copy, TransferOrigin::Duplicate}));

  const Paths dragged = {"src/a.rs"};
  EXPECT_FALSE(drop_request(dragged, "src", false));
  EXPECT_EQ(drop_request(dragged, "src", true),
            (TransferRequest{dragged, "src", TransferKind::Copy, TransferOrigin::Drop}));

  const std::vector<FilterMatch> one = {{"src/lib", true}};
  const auto rename = rename_form(one);
  ASSERT_TRUE(rename);
  EXPECT_EQ(rename->name, "lib");
  EXPECT_TRUE(rename->is_folder);
  const std::vector<FilterMatch> two = {{"src/a", false}, {"b", false}};
  EXPECT_FALSE(rename_form(two));
  EXPECT_EQ(move_form(two)->destination, "src");
}

TEST(ExplorerSettings, ChangesReachTheModel) {
  core::config::Settings settings;
  settings.explorer_show_hidden = false;
  Explorer explorer = explorer_for(settings);
  EXPECT_FALSE(explorer.show_hidden);
  test::list(explorer, "", {test::folder("a")});
  test::list(explorer, "a", {});

  auto toggled = toggled_settings(settings, CommandId::ExplorerCompactFolders);
  ASSERT_TRUE(toggled);
  EXPECT_TRUE(use_settings(explorer, settings, *toggled).empty());
  EXPECT_TRUE(explorer.compact_folders);

  core::config::Settings excluded = *toggled;
  excluded.explorer_exclude.push_back("target");
  auto relist = use_settings(explorer, *toggled, excluded);
  std::sort(relist.begin(), relist.end());
  EXPECT_EQ(relist, (Paths{"", "a"}));
  EXPECT_TRUE(explorer.pending.contains("a"));
  EXPECT_FALSE(toggled_settings(settings, CommandId::ExplorerReload));
}

}  // namespace
}  // namespace vem::workbench::explorer
