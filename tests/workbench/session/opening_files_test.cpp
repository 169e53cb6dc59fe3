// Opening files of a real project: the size limit and the large-file view,
// the binary rule, failures, one read per path, placements and moves.

#include <string>

#include <gtest/gtest.h>

#include "core/project/project.h"
#include "core/workspace/workspace.h"
#include "workbench/session/document_io_fixture.h"

namespace vem::workbench::session {
namespace {

using testing::DocumentIoTest;
using Type = groups::TabKind::Type;

// Text lines of exactly `size` bytes.
std::string text_of_size(std::uint64_t size) {
  std::string text(size, 'a');
  for (std::uint64_t at = 63; at < size; at += 64)
    text[at] = '\n';
  return text;
}

std::vector<groups::Tab> all_tabs(const Workbench& window) {
  std::vector<groups::Tab> tabs;
  for (const auto& [group, tab] : window.documents().groups().tabs())
    tabs.push_back(tab);
  return tabs;
}

using OpeningFilesTest = DocumentIoTest;

TEST_F(OpeningFilesTest, AFileAtTheSizeLimitOpensAsTextAndOneByteMoreInTheLargeFileView) {
  write("limit.txt", text_of_size(core::workspace::kSizeLimit));
  write("over.txt", text_of_size(core::workspace::kSizeLimit + 1));

  documents::OpenDocument* limit = open("limit.txt");
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->doc.text.len_bytes(), core::workspace::kSizeLimit);

  window->open_file("over.txt");
  pump();
  EXPECT_EQ(doc("over.txt"), nullptr);
  const std::vector<groups::Tab> tabs = all_tabs(*window);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[1].kind, groups::TabKind::large("over.txt"));
  EXPECT_EQ(window->documents().groups().active_tab()->kind.type, Type::Large);
  EXPECT_TRUE(toasts().empty());
  EXPECT_FALSE(window->is_loading("over.txt"));
}

TEST_F(OpeningFilesTest, AZeroByteWithinTheFirst8000BytesMakesAFileBinary) {
  struct Case {
    std::size_t nul_at;
    bool opens;
  };
  for (const Case& c : {Case{7999, false}, Case{8000, true}}) {
    SCOPED_TRACE(c.nul_at);
    const std::string name = "nul-" + std::to_string(c.nul_at) + ".txt";
    std::string bytes(9000, 'x');
    bytes[c.nul_at] = '\0';
    write(name, bytes);
    const bool opened = open(name) != nullptr;
    EXPECT_EQ(opened, c.opens);
    if (!c.opens) {
      EXPECT_TRUE(toasted("Cannot open " + name + ": file appears to be binary"));
      EXPECT_EQ(last_level(), notify::kWarning);
    }
  }
}

TEST_F(OpeningFilesTest, AFileThatCannotBeReadIsAnErrorAndItsWaitingTabsGo) {
  // A tab of the saved layout waits for a file that no longer exists.
  const std::uint64_t group = window->documents().groups().active_group_id();
  window->documents().groups().open(group, groups::TabKind::document("gone.txt"));
  window->open_file("gone.txt");
  pump();
  EXPECT_TRUE(all_tabs(*window).empty());
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_TRUE(toasts()[0].starts_with("Cannot open gone.txt: "));
  EXPECT_EQ(last_level(), notify::kError);
}

TEST_F(OpeningFilesTest, OpeningAFileTwiceBeforeItLoadsReadsItOnceAndGivesOneTab) {
  write("a.txt", "alpha\n");
  window->open_file("a.txt");
  EXPECT_TRUE(window->is_loading("a.txt"));
  window->open_file("a.txt");
  pump();
  EXPECT_EQ(window->documents().docs().size(), 1u);
  EXPECT_EQ(all_tabs(*window).size(), 1u);
  EXPECT_FALSE(window->is_loading("a.txt"));
  // Once open, opening it again only shows it.
  window->open_file("a.txt");
  pump();
  EXPECT_EQ(all_tabs(*window).size(), 1u);
}

TEST_F(OpeningFilesTest, AFileKeepsItsEncodingItsByteOrderMarkAndItsVersion) {
  write("bom.txt", "\xEF\xBB\xBFhello\n");
  write("latin.txt", "caf\xE9\n");
  const documents::OpenDocument* bom = open("bom.txt");
  ASSERT_NE(bom, nullptr);
  EXPECT_TRUE(bom->bom);
  EXPECT_EQ(bom->doc.text.to_string(), "hello\n");
  EXPECT_EQ(bom->version.hash, core::workspace::content_hash("\xEF\xBB\xBFhello\n"));
  const documents::OpenDocument* latin = open("latin.txt");
  ASSERT_NE(latin, nullptr);
  EXPECT_TRUE(latin->fallback);
  EXPECT_EQ(latin->encoding, core::encoding::TextEncoding::Windows1252);
  EXPECT_EQ(latin->doc.text.to_string(), "caf\xC3\xA9\n");
}

TEST_F(OpeningFilesTest, APlacementPutsTheTabInItsGroupAtItsIndexPinned) {
  write("a.txt", "a\n");
  write("b.txt", "b\n");
  groups::EditorGroups& groups = window->documents().groups();
  open("a.txt");
  const std::uint64_t first = groups.active_group_id();
  window->set_placement("b.txt", Placement{first, 0, true});
  open("b.txt");
  const groups::Group* group = groups.group(first);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->tabs.size(), 2u);
  EXPECT_EQ(group->tabs[0].kind, groups::TabKind::document("b.txt"));
  EXPECT_TRUE(group->tabs[0].pinned);
}

TEST_F(OpeningFilesTest, AFileMovedWhileItWasReadOpensUnderItsNewPath) {
  write("old.txt", "moving\n");
  window->open_file("old.txt");
  window->moved_while_loading("old.txt", "new.txt");
  pump();
  EXPECT_EQ(doc("old.txt"), nullptr);
  ASSERT_NE(doc("new.txt"), nullptr);
  EXPECT_FALSE(window->is_loading("old.txt"));
}

TEST_F(OpeningFilesTest, AnImageOpensInAnImageTabAtOnce) {
  write("logo.png", "not really a png");
  window->open_file("logo.png");
  const std::vector<groups::Tab> tabs = all_tabs(*window);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].kind, groups::TabKind::image("logo.png"));
  window->open_file("logo.png");
  EXPECT_EQ(all_tabs(*window).size(), 1u);
  EXPECT_FALSE(window->is_loading("logo.png"));
}

TEST_F(OpeningFilesTest, ResultsOfAClosedProjectAreDropped) {
  write("a.txt", "a\n");
  window->open_file("a.txt");
  window->close_workspace_now(now);
  ASSERT_TRUE(window->open_workspace(project, now));
  pump();
  EXPECT_EQ(doc("a.txt"), nullptr);
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

using BackgroundParseTest = testing::DocumentIoTest;

TEST_F(BackgroundParseTest, AnEditedDocumentIsParsedAgainOnTheParseWorker) {
  // Past the size that parses on the spot.
  std::string text;
  for (int i = 0; text.size() <= 300 * 1024; ++i)
    text += "fn f" + std::to_string(i) + "() {}\n";
  write("a.rs", text);
  ASSERT_NE(open("a.rs"), nullptr);
  ASSERT_TRUE(doc("a.rs")->syntax().has_value());
  type("a.rs", "fn before() {}\n");
  ASSERT_TRUE(doc("a.rs")->needs_parse());
  pump();  // queued: its answer waits in the inbox
  EXPECT_TRUE(doc("a.rs")->parsing());
  pump();
  EXPECT_FALSE(doc("a.rs")->parsing());
  EXPECT_FALSE(doc("a.rs")->needs_parse());
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

using RestoredTabsTest = testing::DocumentIoTest;

TEST_F(RestoredTabsTest, TheFilesOfRestoredTabsLoadIntoThem) {
  write("a.txt", "a\n");
  write("b.txt", "b\nb\nb\n");
  window->close_workspace_now(now);
  core::project::ProjectState saved;
  core::project::EditorLayoutState editor;
  core::project::GroupState group;
  for (const char* name : {"a.txt", "b.txt"}) {
    core::project::ViewState view;
    view.path = name;
    view.line = 2;
    group.tabs.push_back(view);
  }
  group.active = 1;
  editor.groups = {group};
  editor.split = core::project::SplitState{core::project::SplitState::Group{0}};
  saved.editor = editor;
  ASSERT_TRUE(core::project::Project(project).save_state(saved).has_value());
  ASSERT_TRUE(window->open_workspace(project, now));
  EXPECT_TRUE(window->is_loading("a.txt"));
  pump();
  ASSERT_NE(doc("a.txt"), nullptr);
  ASSERT_NE(doc("b.txt"), nullptr);
  EXPECT_EQ(window->documents().groups().tabs().size(), 2u);
  EXPECT_EQ(window->documents().active_document()->path, "b.txt");
  EXPECT_EQ(doc("b.txt")->doc.line_col(doc("b.txt")->doc.selection.primary().head).first, 2u);
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

using OpenAtTest = testing::DocumentIoTest;

std::pair<std::size_t, std::size_t> caret_of(const documents::OpenDocument& document) {
  return document.doc.line_col(document.doc.selection.primary().head);
}

TEST_F(OpenAtTest, TheCaretGoesToThePositionOnceTheFileIsOpen) {
  write("a.txt", "zero\none\ntwo\nthree\n");
  write("b.txt", "b\n");
  struct Case {
    std::uint32_t line;
    std::optional<std::uint32_t> column;
    std::pair<std::size_t, std::size_t> caret;
  };
  const std::vector<Case> cases = {
      {3, 2, {2, 1}},             // 1-based in, 0-based kept
      {0, std::nullopt, {0, 0}},  // line 0 counts as 1
      {99, 1, {4, 0}},            // clamped to the last line
  };
  for (const Case& c : cases) {
    window->open_file_at("a.txt", std::make_pair(c.line, c.column));
    pump();
    ASSERT_NE(doc("a.txt"), nullptr);
    EXPECT_EQ(caret_of(*doc("a.txt")), c.caret) << c.line;
    EXPECT_TRUE(doc("a.txt")->reveal);
  }
  // No position drops the placement still waiting for another file.
  window->documents().remove("a.txt");
  window->open_file_at("a.txt", std::make_pair(3u, std::optional<std::uint32_t>()));
  window->open_file_at("b.txt", std::nullopt);
  pump();
  ASSERT_NE(doc("a.txt"), nullptr);
  EXPECT_EQ(caret_of(*doc("a.txt")), (std::pair<std::size_t, std::size_t>{0, 0}));
}

}  // namespace
}  // namespace vem::workbench::session
