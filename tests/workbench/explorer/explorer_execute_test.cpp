#include "workbench/explorer/explorer_execute.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using test::file;
using test::folder;
using Paths = std::vector<std::string>;

class Execute : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.write("src/a.rs", "a");
    tree_.write("b.rs", "b");
    auto opened = core::workspace::Workspace::open(tree_.path());
    ASSERT_TRUE(opened.has_value());
    workspace_.emplace(std::move(*opened));
    test::list(explorer_, "", {folder("src"), file("b.rs")});
    explorer_.set_expanded("src", true);
    test::list(explorer_, "src", {file("src/a.rs")});
    context_ = {&explorer_, &*workspace_, &clipboard_, &settings_};
  }

  template <typename A>
  A run(CommandId command) {
    ExplorerAction result = explorer_execute(command, context_);
    EXPECT_TRUE(std::holds_alternative<A>(result)) << "action index " << result.index();
    return std::holds_alternative<A>(result) ? std::get<A>(std::move(result)) : A{};
  }

  vem::test::TempTree tree_;
  std::optional<core::workspace::Workspace> workspace_;
  Explorer explorer_;
  std::optional<FileClipboard> clipboard_;
  core::config::Settings settings_;
  ExplorerCommandContext context_;
};

TEST_F(Execute, NewEntryFormsOpenInTheTargetFolder) {
  EXPECT_EQ(run<action::OpenNewEntry>(CommandId::ExplorerNewFile).form.folder, "");
  explorer_.select(std::string("src/a.rs"));
  const auto form = run<action::OpenNewEntry>(CommandId::ExplorerNewFolder).form;
  EXPECT_EQ(form.folder, "src");
  EXPECT_TRUE(form.is_folder);
}

TEST_F(Execute, CutThenPasteMovesIntoTheFocusFolder) {
  explorer_.select(std::string("src"));
  explorer_.toggle_selected("src/a.rs");  // inside src: one target
  const auto text = run<action::ClipboardText>(CommandId::ExplorerCut).text;
  EXPECT_EQ(text, (tree_ / "src").string());
  ASSERT_TRUE(clipboard_);
  EXPECT_EQ(clipboard_->paths, (Paths{"src"}));
  explorer_.select(std::string("b.rs"));
  EXPECT_EQ(run<action::Transfer>(CommandId::ExplorerPaste).request,
            (TransferRequest{{"src"}, "", TransferKind::Move, TransferOrigin::Paste}));
  EXPECT_TRUE(clipboard_);  // Paste leaves the clipboard in place
}

TEST_F(Execute, DuplicateAcrossFoldersIsANotice) {
  explorer_.select(std::string("src/a.rs"));
  explorer_.toggle_selected("b.rs");
  EXPECT_EQ(run<action::Notice>(CommandId::ExplorerDuplicate).text, kDuplicateOneFolder);
  explorer_.select(std::string("b.rs"));
  EXPECT_EQ(run<action::Transfer>(CommandId::ExplorerDuplicate).request.origin,
            TransferOrigin::Duplicate);
}

TEST_F(Execute, CopyPathsOfTwoEntriesWithoutATrailingNewline) {
  explorer_.select(std::string("src/a.rs"));
  explorer_.toggle_selected("b.rs");
  EXPECT_EQ(run<action::ClipboardText>(CommandId::ExplorerCopyRelativePath).text, "src/a.rs\nb.rs");
  EXPECT_EQ(run<action::ClipboardText>(CommandId::ExplorerCopyPath).text,
            (tree_ / "src/a.rs").string() + "\n" + (tree_ / "b.rs").string());
  EXPECT_FALSE(clipboard_);  // the file clipboard is not touched
}

TEST_F(Execute, RenameMoveDeleteAndTheModelCommands) {
  explorer_.select(std::string("src"));
  EXPECT_EQ(run<action::OpenRename>(CommandId::ExplorerRename).form.name, "src");
  explorer_.toggle_selected("b.rs");
  run<action::None>(CommandId::ExplorerRename);
  EXPECT_EQ(run<action::OpenMove>(CommandId::ExplorerMove).form.sources, (Paths{"src", "b.rs"}));
  EXPECT_EQ(run<action::DeleteEntries>(CommandId::ExplorerDelete).targets.size(), 2u);

  run<action::None>(CommandId::ExplorerSelectAll);
  EXPECT_EQ(explorer_.selected.size(), 3u);
  run<action::None>(CommandId::ExplorerCollapseAll);
  EXPECT_FALSE(explorer_.is_expanded("src"));
  auto reload = run<action::CarryOut>(CommandId::ExplorerReload).effect;
  std::sort(reload.folders.begin(), reload.folders.end());
  EXPECT_EQ(reload.folders, (Paths{"", "src"}));
}

TEST_F(Execute, TogglesChangeACopyOfTheSettings) {
  const auto change = run<action::ChangeSettings>(CommandId::ExplorerAutoReveal);
  EXPECT_TRUE(change.settings.explorer_auto_reveal);
  EXPECT_TRUE(change.reveal_if_auto_reveal);
  EXPECT_FALSE(settings_.explorer_auto_reveal);
  EXPECT_FALSE(
      run<action::ChangeSettings>(CommandId::ExplorerShowHidden).settings.explorer_show_hidden);
  run<action::FocusFilter>(CommandId::ExplorerFilter);
  run<action::RevealActiveFile>(CommandId::ExplorerSelectOpenedFile);
  run<action::CancelFileOperation>(CommandId::ExplorerCancelOperation);
  run<action::UndoFileOperation>(CommandId::ExplorerUndo);
}

TEST_F(Execute, NothingWithoutAProject) {
  ExplorerCommandContext none{nullptr, nullptr, &clipboard_, &settings_};
  for (CommandId command :
       {CommandId::ExplorerNewFile, CommandId::ExplorerCut, CommandId::ExplorerCopyPath,
        CommandId::ExplorerDelete, CommandId::ExplorerReload, CommandId::ExplorerExpandAll}) {
    EXPECT_TRUE(std::holds_alternative<action::None>(explorer_execute(command, none)));
  }
}

}  // namespace
}  // namespace vem::workbench::explorer
