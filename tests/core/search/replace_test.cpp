// Planning, checking, writing and reverting Replace in Files on real files in
// a temporary project.

#include "core/search/replace.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/search/ignore_fixture.h"

namespace vem::core::search::replace {
namespace {

using fixtures::TempTree;

matcher::Matcher replace_matcher(std::string pattern, bool regex = false, bool whole_word = false) {
  SearchOptions options;
  options.pattern = std::move(pattern);
  options.regex = regex;
  options.whole_word = whole_word;
  options.case_mode = CaseMode::Sensitive;
  auto made = matcher::Matcher::create(options);
  EXPECT_TRUE(made.has_value());
  return *made;
}

std::string replace_read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

workspace::Workspace replace_workspace(const TempTree& tree) {
  auto opened = workspace::Workspace::open(tree.root());
  EXPECT_TRUE(opened.has_value());
  return std::move(*opened);
}

TEST(ReplaceEdits, FindsEveryChangeWithItsPlace) {
  const std::vector<Edit> edits =
      edits_in("one foo\nfoo foo\n\nbar foo", replace_matcher("foo"), "baz");
  ASSERT_EQ(edits.size(), 4U);
  EXPECT_EQ(edits[0], (Edit{"one foo", "foo", "baz", 4, 7, 1, 4, 7}));
  EXPECT_EQ(edits[1], (Edit{"foo foo", "foo", "baz", 8, 11, 2, 0, 3}));
  EXPECT_EQ(edits[2], (Edit{"foo foo", "foo", "baz", 12, 15, 2, 4, 7}));
  EXPECT_EQ(edits[3], (Edit{"bar foo", "foo", "baz", 21, 24, 4, 4, 7}));
}

TEST(ReplaceEdits, Cases) {
  struct Case {
    const char* name;
    std::string text;
    std::string pattern;
    bool regex;
    bool whole_word;
    std::string replacement;
    std::vector<std::pair<std::string, std::string>> changes;  // old, new
  };
  const Case cases[] = {
      {"same text makes no edit", "foo foo", "foo", false, false, "foo", {}},
      {"captures expand",
       "a=1, b=22",
       R"((\w)=(\d+))",
       true,
       false,
       "$2:$1",
       {{"a=1", "1:a"}, {"b=22", "22:b"}}},
      {"whole words only",
       "cat concat cat_x cat",
       "cat",
       false,
       true,
       "dog",
       {{"cat", "dog"}, {"cat", "dog"}}},
      {"no match across lines", "ab\ncd", "b\\nc", true, false, "X", {}},
      {"crlf lines keep their ending",
       "x1\r\nx2\r\n",
       "x",
       false,
       false,
       "y",
       {{"x", "y"}, {"x", "y"}}},
      {"literal dollar stays", "cost", "cost", false, false, "$1", {{"cost", "$1"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> changes;
    for (const Edit& edit :
         edits_in(c.text, replace_matcher(c.pattern, c.regex, c.whole_word), c.replacement)) {
      changes.emplace_back(edit.old_text, edit.new_text);
    }
    EXPECT_EQ(changes, c.changes) << c.name;
  }
}

TEST(ReplacePlan, RefusesWhatCannotBeReplaced) {
  TempTree tree;
  tree.write("exact.txt", std::string(99, 'a') + "x");
  tree.write("over.txt", std::string(100, 'a') + "x");
  tree.write("zero.txt", "x" + std::string(50, 'a') + std::string(1, '\0'));
  tree.write("latin.txt", "x \xe9t\xe9");
  tree.write("none.txt", "nothing here");
  tree.mkdir("folder.txt");
  const workspace::Workspace ws = replace_workspace(tree);
  const matcher::Matcher find_x = replace_matcher("x");
  const auto refusal = [&](std::string_view path) {
    Planned planned = plan_file(ws, path, find_x, "y", 100);
    if (auto* text = std::get_if<std::string>(&planned)) return *text;
    return std::holds_alternative<NothingToChange>(planned) ? std::string("(nothing)")
                                                            : std::string("(planned)");
  };
  EXPECT_EQ(refusal("exact.txt"), "(planned)");
  EXPECT_EQ(refusal("over.txt"), "larger than the limit (100 bytes)");
  EXPECT_EQ(refusal("zero.txt"), "binary");
  EXPECT_EQ(refusal("latin.txt"), "not UTF-8 text");
  EXPECT_EQ(refusal("none.txt"), "(nothing)");
  EXPECT_EQ(refusal("folder.txt"), "not a file");
  EXPECT_EQ(refusal("gone.txt"), "no longer exists");
  EXPECT_EQ(refusal("../outside.txt"), "resolves outside the project");
}

TEST(ReplacePlan, ByteOrderMarkIsKeptOutOfTheOffsets) {
  TempTree tree;
  tree.write("bom.txt", "\xEF\xBB\xBFkey=old\n");
  const workspace::Workspace ws = replace_workspace(tree);
  Planned planned = plan_file(ws, "bom.txt", replace_matcher("old"), "new", 1 << 20);
  ASSERT_TRUE(std::holds_alternative<FilePlan>(planned));
  const FilePlan& plan = std::get<FilePlan>(planned);
  EXPECT_TRUE(plan.bom);
  EXPECT_EQ(plan.edits.at(0).start, 4U);
  EXPECT_EQ(plan.hash, workspace::content_hash("\xEF\xBB\xBFkey=old\n"));
  EXPECT_EQ(check(ws, plan), std::nullopt);
}

TEST(ReplaceCheck, NoticesEveryChangeAfterPlanning) {
  TempTree tree;
  tree.write("a.txt", "old\n");
  tree.write("b.txt", "old\n");
  tree.write("target1.txt", "old\n");
  tree.write("target2.txt", "old\n");
  std::filesystem::create_symlink("target1.txt", tree / "link.txt");
  const workspace::Workspace ws = replace_workspace(tree);
  const auto plan_of = [&](std::string_view path) {
    return std::get<FilePlan>(plan_file(ws, path, replace_matcher("old"), "new", 1 << 20));
  };
  const FilePlan a = plan_of("a.txt");
  const FilePlan b = plan_of("b.txt");
  const FilePlan link = plan_of("link.txt");
  tree.write("a.txt", "old!\n");
  std::filesystem::remove(tree / "b.txt");
  std::filesystem::remove(tree / "link.txt");
  std::filesystem::create_symlink("target2.txt", tree / "link.txt");
  EXPECT_EQ(check(ws, a), "changed since the preview");
  EXPECT_EQ(check(ws, b), "no longer exists");
  EXPECT_EQ(check(ws, link), "its path now leads elsewhere (a symbolic link changed)");
}

TEST(ReplaceRevert, PutsBackOnlyWhatTheReplaceLeft) {
  TempTree tree;
  tree.write("kept.txt", "new\n");
  tree.write("edited.txt", "new\n");
  tree.write("deleted.txt", "new\n");
  ::chmod((tree / "kept.txt").c_str(), 0750);
  const workspace::Workspace ws = replace_workspace(tree);
  const auto record = [&](std::string path) {
    return Applied{workspace::version_of("new\n", std::nullopt), std::move(path), "old\n", 1};
  };
  tree.write("edited.txt", "newer\n");
  std::filesystem::remove(tree / "deleted.txt");
  const ApplyReport report =
      revert(ws, {record("kept.txt"), record("edited.txt"), record("deleted.txt")});
  ASSERT_EQ(report.applied.size(), 1U);
  EXPECT_EQ(report.applied[0].path, "kept.txt");
  EXPECT_TRUE(report.applied[0].previous.empty());
  EXPECT_EQ(report.refused, (std::vector<Refused>{{"edited.txt", "changed since the replacement"},
                                                  {"deleted.txt", "no longer exists"}}));
  EXPECT_EQ(replace_read(tree / "kept.txt"), "old\n");
  EXPECT_EQ(replace_read(tree / "edited.txt"), "newer\n");
  // The rewrite keeps the file's mode.
  struct stat status {};
  ASSERT_EQ(::stat((tree / "kept.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0750U);
}

TEST(ReplaceReason, Texts) {
  EXPECT_EQ(reason(CoreError::ChangedOnDisk{}), "changed since the preview");
  EXPECT_EQ(reason(CoreError::from_errno(ENOENT)), "no longer exists");
  EXPECT_EQ(reason(CoreError::from_errno(EACCES)), "permission denied");
  EXPECT_EQ(reason(CoreError::Binary{}), CoreError(CoreError::Binary{}).to_string());
}

}  // namespace
}  // namespace vem::core::search::replace
