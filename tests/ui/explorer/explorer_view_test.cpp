// The explorer panel drawn in real frames over a window with a real project:
// what pointer and keys make it record, and what the recorded requests do to
// the model once applied after the pass.

#include "ui/explorer/explorer_view.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "ui/explorer/explorer_rows.h"
#include "ui/explorer/file_colours.h"
#include "ui/shell/theme.h"
#include "ui/support/imgui_frame.h"
#include "workbench/app/commands/keys/user_keymap.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/held_threads.h"

namespace vem::ui::explorer {
namespace {

using test_support::ImGuiFrame;
using workbench::session::Clock;

constexpr ImVec2 kPanel(320, 400);
// Rows start below the 31-point header; each row is 25 points high.
constexpr float kTreeTop = 31.0f;

ImVec2 row_point(std::size_t row, float x = 100) {
  return ImVec2(x, kTreeTop + 25.0f * static_cast<float>(row) + 12.0f);
}

struct ExplorerViewTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window;
  ImGuiFrame f{kPanel};
  ExplorerView view;
  workbench::Keymap keymap = workbench::Keymap::defaults();
  test::FakePlatform platform;
  Instant now = Clock::now();

  void SetUp() override {
    tree.write("project/src/a.rs", "a\n");
    tree.write("project/src/b.rs", "b\n");
    tree.write("project/README.md", "r\n");
    tree.write("project/zeta.txt", "z\n");
    workbench::session::WorkbenchOptions options;
    options.starter = test::refusing_starter();
    options.parts.watching = nullptr;
    window = Workbench::in_app(shared, test::make_waker(), std::move(options));
    ASSERT_TRUE(window->open_workspace(project, now));
    (void)window->process(now);
  }

  // Draws and records only.
  std::function<void()> drawing = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kPanel);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar();
    view.ui(ImRect(ImVec2(0, 0), kPanel), *window, keymap, now);
    ImGui::End();
  };
  // A whole pass: rows brought up to date, drawing, the requests applied and
  // the window's answers taken in.
  std::function<void()> whole = [this] {
    view.before_pass(*window);
    drawing();
    view.after_pass(*window, now);
    (void)window->process(now);
  };

  workbench::explorer::Explorer& model() { return *window->explorer(); }
  std::vector<std::string> row_paths() {
    std::vector<std::string> out;
    for (const auto& row : model().visible_rows())
      out.push_back(row.path);
    return out;
  }
  // The tree has the keyboard: a click on the empty area below the rows.
  void focus_tree() {
    f.frame(whole);
    f.click(ImVec2(100, 380), whole);
    f.frame(whole);
    ASSERT_EQ(GImGui->NavId, tree_focus_id());
  }
};

TEST_F(ExplorerViewTest, ClickingAFolderSelectsAndOpensItAndAFileOnlySelects) {
  f.frame(whole);
  ASSERT_EQ(row_paths(), (std::vector<std::string>{"src", "README.md", "zeta.txt"}));
  f.click(row_point(0), whole);
  f.frame(whole);
  EXPECT_TRUE(model().is_expanded("src"));
  EXPECT_EQ(row_paths(),
            (std::vector<std::string>{"src", "src/a.rs", "src/b.rs", "README.md", "zeta.txt"}));
  f.click(row_point(4), whole);
  EXPECT_EQ(model().selected_paths(), std::vector<std::string>{"zeta.txt"});
  EXPECT_EQ(window->documents().get("zeta.txt"), nullptr);
  // A double click opens the file in the editor.
  f.multi_click(row_point(4), 2, whole);
  f.frame(whole);
  EXPECT_NE(window->documents().get("zeta.txt"), nullptr);
}

TEST_F(ExplorerViewTest, CtrlClickAddsToTheSelectionWithoutOpeningFolders) {
  f.frame(whole);
  f.click(row_point(1), whole);
  f.click(row_point(0), ImGuiMod_Ctrl, whole);
  EXPECT_EQ(model().selected_paths(), (std::vector<std::string>{"README.md", "src"}));
  EXPECT_FALSE(model().is_expanded("src"));
}

TEST_F(ExplorerViewTest, KeysMoveTheSelectionAndClipboardKeysQueueCommands) {
  focus_tree();
  f.press(ImGuiKey_Home, ImGuiMod_None, whole);
  f.press(ImGuiKey_DownArrow, ImGuiMod_None, whole);
  EXPECT_EQ(model().selected_paths(), std::vector<std::string>{"README.md"});
  f.press(ImGuiKey_DownArrow, ImGuiMod_Shift, whole);
  EXPECT_EQ(model().selected_paths(), (std::vector<std::string>{"README.md", "zeta.txt"}));
  // Ctrl+Down is not the tree's.
  f.press(ImGuiKey_UpArrow, ImGuiMod_Ctrl, whole);
  EXPECT_EQ(model().selected_paths(), (std::vector<std::string>{"README.md", "zeta.txt"}));

  view.commands.clear();
  f.press(ImGuiKey_C, ImGuiMod_Ctrl, drawing);
  f.press(ImGuiKey_X, ImGuiMod_Ctrl, drawing);
  f.press(ImGuiKey_Delete, ImGuiMod_None, drawing);
  f.press(ImGuiKey_Z, ImGuiMod_Ctrl | ImGuiMod_Shift, drawing);
  EXPECT_EQ(view.commands, (std::vector<CommandId>{CommandId::ExplorerCopy, CommandId::ExplorerCut,
                                                   CommandId::ExplorerDelete}));
}

TEST_F(ExplorerViewTest, TypedLettersFindTheNextRowByName) {
  focus_tree();
  f.type_text("z");
  f.frame(whole);
  EXPECT_EQ(model().selected_paths(), std::vector<std::string>{"zeta.txt"});
}

TEST_F(ExplorerViewTest, APasteOnlyCountsWhenItIsTheFileClipboardsText) {
  focus_tree();
  model().select(std::string("zeta.txt"));
  workbench::session::FileClipboard clipboard;
  clipboard.paths = {"zeta.txt"};
  clipboard.text = "/somewhere/zeta.txt";
  clipboard.cut = true;
  window->file_clipboard() = clipboard;
  const struct {
    const char* pasted;
    bool queued;
  } cases[] = {{"/somewhere/zeta.txt\n", true}, {"other text", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    ImGui::SetCurrentContext(f.context());
    ImGui::SetClipboardText(c.pasted);
    view.commands.clear();
    f.press(ImGuiKey_V, ImGuiMod_Ctrl, drawing);
    EXPECT_EQ(view.commands == std::vector<CommandId>{CommandId::ExplorerPaste}, c.queued);
  }
  // Escape without a drag clears a cut.
  f.press(ImGuiKey_Escape, ImGuiMod_None, whole);
  EXPECT_FALSE(window->file_clipboard());
}

TEST_F(ExplorerViewTest, HeaderButtonsQueueTheirCommandsAndTheFilterButtonOpensTheRow) {
  f.frame(whole);
  // Button i spans x from right - 148 + 24 i; the header's centre line is 15.5.
  const auto button = [](int i) { return ImVec2(320 - 148 + 24.0f * i + 12, 15.5f); };
  view.commands.clear();
  f.click(button(0), drawing);
  f.click(button(3), drawing);
  f.click(button(5), drawing);
  EXPECT_EQ(view.commands,
            (std::vector<CommandId>{CommandId::ExplorerNewFile, CommandId::ExplorerCollapseAll,
                                    CommandId::ExplorerReload}));
  f.click(button(1), whole);
  EXPECT_TRUE(view.filter_open);
  f.frame(whole);  // the field takes the keyboard
  f.type_text("rs");
  f.frame(whole);
  EXPECT_EQ(view.applied_filter, "rs");
  // Without a file list the filter is refused with a notice.
  ASSERT_FALSE(window->notifications().toasts().empty());
  EXPECT_EQ(window->notifications().toasts().back().message,
            "The file list is not ready; try the filter again in a moment.");
  f.click(button(1), whole);
  EXPECT_FALSE(view.filter_open);
  EXPECT_EQ(view.filter_text, "");
}

TEST_F(ExplorerViewTest, TheFilterButtonsHoverTextNamesTheKeymapsChord) {
  f.frame(whole);
  const ImVec2 filter_button(320 - 148 + 24 + 12, 15.5f);
  EXPECT_NE(f.texts_at_rest(filter_button, drawing).find("Filter Files (Ctrl+F in the tree)"),
            std::string::npos);
  const struct {
    core::json::Value chord;
    const char* tip;
  } cases[] = {{core::json::Value("Alt+F"), "Filter Files (Alt+F in the tree)"},
               {core::json::Value(nullptr), "Filter Files"}};
  for (const auto& c : cases) {
    keymap =
        workbench::Keymap::with_user(workbench::UserKeymap({{"explorer.filter", c.chord}})).keymap;
    const std::string texts = f.texts_at_rest(filter_button, drawing);
    EXPECT_NE(texts.find(c.tip), std::string::npos) << texts;
    EXPECT_EQ(texts.find("Ctrl+F"), std::string::npos) << texts;
  }
}

TEST_F(ExplorerViewTest, TheFilterCommandOpensAndFocusesTheRowOnce) {
  ASSERT_TRUE(window->execute(CommandId::ExplorerFilter, platform, now));
  f.frame(whole);
  EXPECT_TRUE(view.filter_open);
  EXPECT_FALSE(window->filter_focus_requested());
  f.frame(whole);
  f.frame(whole);
  // The field holds the keyboard.
  EXPECT_TRUE(ImGui::GetIO().WantTextInput);
}

TEST_F(ExplorerViewTest, ARightClickSelectsTheRowAndItsMenuOffersRowItems) {
  f.frame(whole);
  f.click(row_point(2), ImGuiMod_None, whole, ImGuiMouseButton_Right);
  f.frame(whole);
  EXPECT_EQ(view.menu_target, "zeta.txt");
  EXPECT_EQ(model().selected_paths(), std::vector<std::string>{"zeta.txt"});
  EXPECT_EQ(view.menu_files, 1u);
  EXPECT_EQ(view.menu_folders, 0u);
  EXPECT_EQ(GImGui->OpenPopupStack.Size, 1);
}

TEST_F(ExplorerViewTest, DraggingARowOntoAFolderAsksForAMove) {
  f.frame(whole);
  std::vector<std::string> dropped;
  // The drop is recorded as a request; look at it before it is applied.
  const auto recording = [this, &dropped] {
    view.before_pass(*window);
    drawing();
    for (const Request& r : view.requests) {
      if (const auto* drop = std::get_if<request::Drop>(&r)) {
        EXPECT_EQ(drop->transfer.sources, std::vector<std::string>{"zeta.txt"});
        EXPECT_EQ(drop->transfer.folder, "src");
        EXPECT_EQ(drop->transfer.kind, workbench::explorer::TransferKind::Move);
        EXPECT_EQ(drop->transfer.origin, workbench::explorer::TransferOrigin::Drop);
        dropped.push_back(drop->transfer.folder);
      }
    }
    view.after_pass(*window, now);
    (void)window->process(now);
  };
  f.drag(row_point(2), row_point(0), ImGuiMod_None, recording, 6);
  f.frame(recording);
  EXPECT_EQ(dropped, std::vector<std::string>{"src"});
  EXPECT_FALSE(view.drag);
}

TEST(ExplorerShortcut, FirstBindingElseTheToolkitKeyFallback) {
  const workbench::Keymap keymap = workbench::Keymap::defaults();
  EXPECT_EQ(shortcut(keymap.bindings(), CommandId::ExplorerCut), "Ctrl+X");
  EXPECT_EQ(shortcut(keymap.bindings(), CommandId::ExplorerDelete), "Delete");
  EXPECT_EQ(shortcut(keymap.bindings(), CommandId::ExplorerNewFolder), "");
  EXPECT_EQ(shortcut(keymap.bindings(), CommandId::ExplorerDuplicate), "Ctrl+D");
}

TEST(ExplorerRowsCut, ACutFolderHoldsItsEntriesOnly) {
  const std::vector<std::string> cut = {"src"};
  EXPECT_TRUE(is_cut(cut, "src"));
  EXPECT_TRUE(is_cut(cut, "src/a.ts"));
  EXPECT_FALSE(is_cut(cut, "srcx"));
  EXPECT_TRUE(is_cut({""}, "anything"));
}

TEST(ExplorerFileColours, FollowTheActiveThemeAndHalveEachComponent) {
  EXPECT_EQ(scaled(IM_COL32(200, 101, 0, 255), 0.5f), IM_COL32(100, 51, 0, 128));
  for (const shell::ThemeId id : shell::kThemeIds) {
    shell::set_current(shell::theme_of(id));
    EXPECT_EQ(file_color("lib.rs"), shell::theme_of(id).u32(shell::Slot::file_type_rust));
    const auto badge = file_badge("main.ts");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->colour, shell::theme_of(id).u32(shell::Slot::file_type_typescript));
  }
  shell::set_current(shell::theme_of(shell::ThemeId::HighContrastDark));
}

TEST(ExplorerGitColours, EachMarkTakesItsStatusColourAndChangedFoldersTheModifiedOne) {
  using workbench::git::Mark;
  workbench::git::Decorations git;
  git.marks = {{"m", Mark::Modified}, {"a", Mark::Added},     {"d", Mark::Deleted},
               {"r", Mark::Renamed},  {"u", Mark::Untracked}, {"c", Mark::Conflicted}};
  git.dirs = {"src"};
  for (const shell::ThemeId id : shell::kThemeIds) {
    shell::set_current(shell::theme_of(id));
    const auto slot = [&](shell::Slot s) { return shell::theme_of(id).u32(s); };
    EXPECT_EQ(git_colour(git, "m", false), slot(shell::Slot::file_status_modified));
    EXPECT_EQ(git_colour(git, "a", false), slot(shell::Slot::file_status_added));
    EXPECT_EQ(git_colour(git, "d", false), slot(shell::Slot::file_status_deleted));
    EXPECT_EQ(git_colour(git, "r", false), slot(shell::Slot::file_status_modified));
    EXPECT_EQ(git_colour(git, "u", false), slot(shell::Slot::file_status_untracked));
    EXPECT_EQ(git_colour(git, "c", false), slot(shell::Slot::file_status_conflict));
    EXPECT_EQ(git_colour(git, "src", true), slot(shell::Slot::file_status_modified));
  }
  shell::set_current(shell::theme_of(shell::ThemeId::HighContrastDark));
  // A folder is coloured by the folder set alone, a file by its mark alone.
  EXPECT_FALSE(git_colour(git, "m", true));
  EXPECT_FALSE(git_colour(git, "src", false));
  EXPECT_FALSE(git_colour(git, "other", false));
}

TEST_F(ExplorerViewTest, ReplaceInDirectoryFromTheMenuOpensTheSearchPanelOnTheRowsFolder) {
  view.requests.push_back(request::RunMenu{MenuAction::ReplaceInDirectory, "src/a.rs", "src"});
  view.after_pass(*window, now);
  const workbench::search::Panel& panel = window->search().panel();
  EXPECT_EQ(panel.scope, workbench::search::Scope::in_directory("src"));
  EXPECT_TRUE(panel.show_replace);
  EXPECT_EQ(window->layout().active_tool, "search");
}

}  // namespace
}  // namespace vem::ui::explorer
