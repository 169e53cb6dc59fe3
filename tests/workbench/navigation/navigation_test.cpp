#include "workbench/navigation/navigation.h"

#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace vem::workbench::navigation {
namespace {

using groups::TabKind;

class FakeDocument final : public CursorDocument {
 public:
  explicit FakeDocument(std::string_view text)
      : text_(editor::document::Document::from_disk(text)) {}
  editor::document::Document& text() override { return text_; }
  editor::folding::Folds& folds() override { return folds_; }
  bool read_only() const override { return read_only_; }
  std::uint32_t scroll_line() const override { return 3; }
  void reveal_cursor() override { ++reveals; }
  void note_changed() override { ++changes; }

  std::pair<std::size_t, std::size_t> cursor() const {
    return text_.line_col(text_.selection.primary().head);
  }

  editor::document::Document text_;
  editor::folding::Folds folds_;
  bool read_only_ = false;
  int reveals = 0;
  int changes = 0;
};

// The window's documents as navigation sees them: open documents by path, the
// files of the project, and the files asked to open.
class FakeDocuments final : public NavigationDocuments {
 public:
  groups::EditorGroups& groups() override { return groups_; }
  CursorDocument* document(std::string_view path) override {
    const auto found = open_.find(std::string(path));
    return found == open_.end() ? nullptr : found->second.get();
  }
  std::optional<std::string> active_path() const override {
    const std::optional<groups::Tab> tab = groups_.active_tab();
    if (!tab || tab->kind.type != TabKind::Type::Document || !open_.contains(tab->kind.path)) {
      return std::nullopt;
    }
    return tab->kind.path;
  }
  void sync() override { ++syncs; }
  void activate(const std::string& path) override {
    const TabKind kind = TabKind::document(path);
    std::optional<std::uint64_t> view = groups_.view_in(groups_.active_group_id(), kind);
    if (!view) view = groups_.open(groups_.active_group_id(), kind);
    groups_.focus(*view);
  }
  bool is_project_file(const std::string& path) const override { return files.contains(path); }
  void open_file_in(const std::string& path, std::uint64_t group) override {
    opened.emplace_back(path, group);
  }

  // A document opened with a tab in the group, focused.
  FakeDocument& show(const std::string& path, std::uint64_t group, std::string_view text) {
    files.insert(path);
    load(path, text);
    groups_.open(group, TabKind::document(path));
    return *open_[path];
  }
  FakeDocument& load(const std::string& path, std::string_view text) {
    open_[path] = std::make_unique<FakeDocument>(text);
    return *open_[path];
  }
  void close(const std::string& path) {
    open_.erase(path);
    for (std::uint64_t view : groups_.views_of(TabKind::document(path)))
      groups_.remove(view);
  }
  void place(const std::string& path, std::size_t line, std::size_t column) {
    editor::document::Document& text = open_.at(path)->text();
    text.set_cursor(text.pos_at(line, column), false);
  }

  groups::EditorGroups groups_;
  std::map<std::string, std::unique_ptr<FakeDocument>> open_;
  std::set<std::string> files;
  std::vector<std::pair<std::string, std::uint64_t>> opened;
  int syncs = 0;
};

constexpr std::string_view kText =
    "zero\none\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\neleven\n";

TEST(Navigation, ActiveLocationNeedsAnEditableDocumentTab) {
  FakeDocuments docs;
  EXPECT_FALSE(Navigation::active_location(docs));
  FakeDocument& a = docs.show("a.rs", 1, kText);
  docs.place("a.rs", 4, 2);
  EXPECT_EQ(Navigation::active_location(docs), (Location{"a.rs", 4, 2, 1, 3}));
  a.read_only_ = true;
  EXPECT_FALSE(Navigation::active_location(docs));
  a.read_only_ = false;
  docs.groups_.open(1, TabKind::git());
  EXPECT_FALSE(Navigation::active_location(docs));
  docs.groups_.open(1, TabKind::document("loading.rs"));
  EXPECT_FALSE(Navigation::active_location(docs)) << "a tab whose document is not open";
}

TEST(Navigation, PlaceCursorExpandsTheFoldThatHidesTheLine) {
  FakeDocuments docs;
  FakeDocument& a = docs.show("a.rs", 1, kText);
  ASSERT_TRUE(a.folds_.fold(2, 6));
  ASSERT_TRUE(a.folds_.fold(8, 10));
  Navigation::place_cursor(docs, Location{"a.rs", 6, 1, 1, 0});
  EXPECT_EQ(a.cursor(), (std::pair<std::size_t, std::size_t>{6, 1}));
  EXPECT_EQ(a.folds_.regions(), (std::vector<editor::folding::CollapsedRegion>{{8, 10}}));
  EXPECT_EQ(a.reveals, 1);
  EXPECT_EQ(a.changes, 1);
  // The header line of a fold is visible: the fold stays.
  Navigation::place_cursor(docs, Location{"a.rs", 8, 0, 1, 0});
  EXPECT_EQ(a.folds_.regions().size(), 1u);
  // Past the end: the last line, clamped like any position.
  Navigation::place_cursor(docs, Location{"a.rs", 400, 9, 1, 0});
  EXPECT_EQ(a.cursor(), (std::pair<std::size_t, std::size_t>{12, 0}));
  // Another file than the active one: nothing.
  docs.load("b.rs", kText);
  Navigation::place_cursor(docs, Location{"b.rs", 3, 0, 1, 0});
  EXPECT_EQ(docs.document("b.rs")->text().selection.primary().head, 0u);
}

TEST(Navigation, BackThenForwardReturnsToWhereBackStarted) {
  FakeDocuments docs;
  Navigation nav;
  docs.show("a.rs", 1, kText);
  docs.place("a.rs", 2, 0);
  nav.history().record(*Navigation::active_location(docs));
  docs.show("b.rs", 1, kText);
  docs.place("b.rs", 7, 3);
  nav.navigate_back(docs);
  EXPECT_EQ(docs.active_path(), "a.rs");
  EXPECT_EQ(static_cast<FakeDocument*>(docs.document("a.rs"))->cursor(),
            (std::pair<std::size_t, std::size_t>{2, 0}));
  EXPECT_EQ(docs.syncs, 1);
  nav.navigate_forward(docs);
  EXPECT_EQ(docs.active_path(), "b.rs");
  EXPECT_EQ(static_cast<FakeDocument*>(docs.document("b.rs"))->cursor(),
            (std::pair<std::size_t, std::size_t>{7, 3}));
  EXPECT_TRUE(nav.history().forward_entries().empty());
  ASSERT_EQ(nav.history().back_entries().size(), 1u);
}

TEST(Navigation, BackFromAViewTabGoesToTheNewestEntryAndLeavesForwardEmpty) {
  FakeDocuments docs;
  Navigation nav;
  docs.show("a.rs", 1, kText);
  nav.history().record(Location{"a.rs", 5, 0, 1, 0});
  docs.groups_.open(1, TabKind::git());
  nav.navigate_back(docs);
  EXPECT_EQ(docs.active_path(), "a.rs");
  EXPECT_TRUE(nav.history().forward_entries().empty());
}

TEST(Navigation, GoingToATabPrefersTheLocationsGroup) {
  FakeDocuments docs;
  Navigation nav;
  docs.show("a.rs", 1, kText);
  const std::uint64_t two = *docs.groups_.split(1, groups::SplitDirection::Right);
  docs.groups_.open(two, TabKind::document("a.rs"));
  const std::uint64_t three = *docs.groups_.split(two, groups::SplitDirection::Right);
  docs.groups_.open(three, TabKind::document("c.rs"));
  docs.load("c.rs", kText);
  docs.groups_.set_maximized(three);
  nav.go_to_location(docs, Location{"a.rs", 1, 0, 1, 0});
  EXPECT_EQ(docs.groups_.active_group_id(), 1u);
  EXPECT_FALSE(docs.groups_.maximized()) << "another group was maximized";
  nav.go_to_location(docs, Location{"a.rs", 1, 0, 77, 0});
  EXPECT_EQ(docs.groups_.active_group_id(), 1u) << "the active group has a tab of it";
  docs.groups_.focus(*docs.groups_.view_in(three, TabKind::document("c.rs")));
  nav.go_to_location(docs, Location{"a.rs", 1, 0, 77, 0});
  EXPECT_EQ(docs.groups_.active_group_id(), 1u) << "the first tab of it anywhere";
  // An open document without any tab is shown in the active group.
  docs.load("d.rs", kText);
  nav.go_to_location(docs, Location{"d.rs", 4, 0, 1, 0});
  EXPECT_EQ(docs.active_path(), "d.rs");
  EXPECT_EQ(static_cast<FakeDocument*>(docs.document("d.rs"))->cursor().first, 4u);
}

TEST(Navigation, AFileThatIsNotOpenIsOpenedAndPlacedOnceLoaded) {
  FakeDocuments docs;
  Navigation nav;
  docs.show("a.rs", 1, kText);
  const std::uint64_t two = *docs.groups_.split(1, groups::SplitDirection::Right);
  docs.groups_.open(two, TabKind::document("a.rs"));
  docs.files.insert("b.rs");
  nav.go_to_location(docs, Location{"b.rs", 9, 2, two, 0});
  nav.go_to_location(docs, Location{"b.rs", 5, 1, 42, 0});
  EXPECT_EQ(docs.opened, (std::vector<std::pair<std::string, std::uint64_t>>{
                             {"b.rs", two}, {"b.rs", docs.groups_.active_group_id()}}))
      << "a group that is gone gives way to the active group";
  ASSERT_TRUE(nav.pending());
  EXPECT_EQ(nav.pending()->line, 5u) << "the newer place replaces the pending one";

  nav.place_pending(docs, "other.rs");
  EXPECT_TRUE(nav.pending());
  FakeDocument& b = docs.load("b.rs", kText);
  nav.place_pending(docs, "b.rs");
  EXPECT_FALSE(nav.pending());
  EXPECT_EQ(docs.active_path(), "b.rs");
  EXPECT_EQ(b.cursor(), (std::pair<std::size_t, std::size_t>{5, 1}));
}

TEST(Navigation, GoingBackToADeletedFileForgetsItAndStays) {
  FakeDocuments docs;
  Navigation nav;
  docs.show("gone.rs", 1, kText);
  nav.history().record(Location{"gone.rs", 1, 0, 1, 0});
  nav.history().record(Location{"gone.rs", 8, 0, 1, 0});
  nav.history().set_last_edit(Location{"gone.rs", 8, 0, 1, 0});
  docs.close("gone.rs");
  docs.files.erase("gone.rs");
  FakeDocument& a = docs.show("a.rs", 1, kText);
  docs.place("a.rs", 3, 0);
  nav.history().record(Location{"a.rs", 10, 0, 1, 0});
  nav.history().record(Location{"gone.rs", 2, 0, 1, 0});
  nav.navigate_back(docs);
  EXPECT_EQ(docs.active_path(), "a.rs");
  EXPECT_EQ(a.cursor().first, 3u) << "the cursor stays";
  ASSERT_EQ(nav.history().back_entries().size(), 1u);
  EXPECT_EQ(nav.history().back_entries()[0].path, "a.rs");
  ASSERT_EQ(nav.history().forward_entries().size(), 1u);
  EXPECT_EQ(nav.history().forward_entries()[0].path, "a.rs");
  EXPECT_FALSE(nav.history().last_edit());
  EXPECT_TRUE(docs.opened.empty());
}

TEST(Navigation, LastEditLocation) {
  FakeDocuments docs;
  Navigation nav;
  nav.go_to_last_edit(docs);  // no last edit: nothing
  EXPECT_TRUE(nav.history().back_entries().empty());
  FakeDocument& a = docs.show("a.rs", 1, kText);
  nav.history().set_last_edit(Location{"a.rs", 6, 2, 1, 0});
  docs.place("a.rs", 6, 1);
  nav.go_to_last_edit(docs);
  EXPECT_TRUE(nav.history().back_entries().empty()) << "already on that line: nothing recorded";
  EXPECT_EQ(a.cursor(), (std::pair<std::size_t, std::size_t>{6, 1}));

  docs.show("b.rs", 1, kText);
  docs.place("b.rs", 1, 1);
  nav.go_to_last_edit(docs);
  EXPECT_EQ(docs.active_path(), "a.rs");
  EXPECT_EQ(a.cursor(), (std::pair<std::size_t, std::size_t>{6, 2}));
  ASSERT_EQ(nav.history().back_entries().size(), 1u);
  EXPECT_EQ(nav.history().back_entries()[0].path, "b.rs");
  EXPECT_TRUE(nav.history().last_edit()) << "the last edit stays";
}

}  // namespace
}  // namespace vem::workbench::navigation
