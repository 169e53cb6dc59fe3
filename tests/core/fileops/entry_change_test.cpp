#include "core/fileops/entry_change.h"

#include <regex>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/fileops/fileops_fixture.h"
#include "core/fileops/noreplace_rename.h"
#include "core/fileops/real_entry.h"
#include "core/fileops/sibling_names.h"
#include "core/support/files.h"

namespace vem::core::fileops {
namespace {

namespace fs = std::filesystem;

using EntryTest = FileOpsTest;

TEST_F(EntryTest, RealEntryStaysInsideTheProject) {
  write("src/a.txt", "a");
  tree_.write("outside/secret.txt", "s");
  tree_.link("project/out", tree_ / "outside");
  tree_.link("project/src/link.txt", "a.txt");

  EXPECT_EQ(real_entry(workspace_, "src/a.txt"), at("src/a.txt"));
  EXPECT_EQ(real_entry(workspace_, "src/link.txt"), at("src/link.txt"));
  // A link is the entry; only what lies beyond a link in the middle is
  // judged by where it really is.
  EXPECT_EQ(real_entry(workspace_, "out"), at("out"));

  struct Case {
    std::string path;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", "invalid argument: the project folder itself cannot be changed here"},
      {".", "invalid argument: the project folder itself cannot be changed here"},
      {"src\\a.txt", "invalid argument: src\\a.txt: names with a backslash cannot be changed here"},
      {"../outside/secret.txt", "access denied: ../outside/secret.txt"},
      {"/etc/passwd", "access denied: /etc/passwd"},
      {"out/secret.txt", "access denied: out/secret.txt resolves outside the workspace"},
      {"src/missing.txt", "not found: src/missing.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto real = real_entry(workspace_, c.path);
    ASSERT_FALSE(real.has_value());
    EXPECT_EQ(real.error().to_string(), c.error);
  }

  EXPECT_EQ(real_dir(workspace_, ""), workspace_.root());
  EXPECT_EQ(real_dir(workspace_, "src").value(), at("src"));
  EXPECT_EQ(real_dir(workspace_, "out").error().to_string(),
            "access denied: out resolves outside the workspace");
  EXPECT_EQ(real_dir(workspace_, "src/a.txt").error().to_string(),
            "invalid argument: src/a.txt is not a folder");
}

TEST_F(EntryTest, CreateMakesTheFoldersOnTheWay) {
  const auto created = create(workspace_, "", "docs/guide.md", false);
  ASSERT_TRUE(created.has_value()) << created.error().to_string();
  EXPECT_EQ(*created, (Created{"docs/guide.md", {"docs"}}));
  EXPECT_EQ(test::files::read_file(at("docs/guide.md")), "");

  const auto again = create(workspace_, "/docs/", "guide.md", false);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().to_string(),
            "invalid argument: A file named \"guide.md\" already exists in \"docs\".");
  const auto folder_there = create(workspace_, "", "docs", true);
  EXPECT_EQ(folder_there.error().to_string(),
            "invalid argument: A folder named \"docs\" already exists in the project folder.");

  const auto folder = create(workspace_, "docs", "img", true);
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(*folder, (Created{"docs/img", {}}));
  EXPECT_TRUE(fs::is_directory(at("docs/img")));
}

TEST_F(EntryTest, FailedCreatesLeaveNothingBehind) {
  write("docs", "a file");
  const auto through_file = create(workspace_, "", "docs/guide.md", false);
  ASSERT_FALSE(through_file.has_value());
  EXPECT_EQ(through_file.error().to_string(), "invalid argument: docs is not a folder");

  // A path too long for the system fails after the first folders were made;
  // they go again.
  std::string typed;
  for (int i = 0; i < 20; ++i)
    typed += std::string(250, 'a') + "/";
  typed += "c.txt";
  const auto too_long = create(workspace_, "", typed, false);
  ASSERT_FALSE(too_long.has_value());
  EXPECT_EQ(test::files::names_in(workspace_.root()), (std::vector<std::string>{"docs"}));

  // Names typed by the user never lead out of the project.
  tree_.mkdir("outside");
  tree_.link("project/out", tree_ / "outside");
  EXPECT_EQ(create(workspace_, "", "out/evil.txt", false).error().to_string(),
            "access denied: out resolves outside the workspace");
  EXPECT_EQ(create(workspace_, "..", "evil.txt", false).error().to_string(), "access denied: ..");
  EXPECT_EQ(create(workspace_, "", "/evil.txt", false).error().to_string(),
            "invalid argument: The name must be relative to the folder, not start with a "
            "separator.");
  EXPECT_TRUE(test::files::names_in(tree_ / "outside").empty());
}

TEST_F(EntryTest, RenameNeverReplaces) {
  write("src/a.txt", "a");
  mkdir("src/b.txt");
  const auto inode = test::files::inode_of(at("src/a.txt"));

  EXPECT_EQ(rename(workspace_, "src/a.txt", "a.txt"), "src/a.txt");
  EXPECT_EQ(rename(workspace_, "src/a.txt", "b.txt").error().to_string(),
            "invalid argument: There is already a folder named \"b.txt\" there.");
  EXPECT_EQ(rename(workspace_, "src/a.txt", "x/y").error().to_string(),
            "invalid argument: A name cannot contain a path separator (/ or \\).");
  EXPECT_EQ(rename(workspace_, "src/a.txt", "..").error().to_string(),
            "invalid argument: \"..\" cannot be used as a name.");
  EXPECT_EQ(rename(workspace_, "src/missing", "c.txt").error().to_string(),
            "not found: src/missing");

  const auto renamed = rename(workspace_, "src/a.txt", "A.txt");
  ASSERT_TRUE(renamed.has_value()) << renamed.error().to_string();
  EXPECT_EQ(*renamed, "src/A.txt");
  EXPECT_EQ(test::files::inode_of(at("src/A.txt")), inode);
  EXPECT_EQ(test::files::read_file(at("src/A.txt")), "a");
  EXPECT_TRUE(fs::is_directory(at("src/b.txt")));
}

TEST_F(EntryTest, NoReplaceRenameWithAndWithoutTheFlag) {
  write("one.txt", "1");
  write("two.txt", "2");
  mkdir("dir/inner");
  mkdir("empty");
  tree_.link("project/link", "one.txt");

  const auto refused = rename_noreplace(at("one.txt"), at("two.txt"));
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(is_exists_error(refused.error()));
  EXPECT_EQ(exists_error(refused.error(), "two.txt").to_string(),
            "invalid argument: \"two.txt\" appeared there meanwhile.");

  // Where the file system lacks the flag: a file, a folder and a link onto
  // entries in the way are refused and nothing changes.
  EXPECT_TRUE(is_exists_error(rename_without_flag(at("one.txt"), at("two.txt")).error()));
  EXPECT_TRUE(is_exists_error(rename_without_flag(at("dir"), at("empty")).error()));
  EXPECT_TRUE(is_exists_error(rename_without_flag(at("link"), at("two.txt")).error()));
  EXPECT_EQ(test::files::read_file(at("two.txt")), "2");
  EXPECT_TRUE(fs::is_directory(at("dir/inner")));
  EXPECT_TRUE(fs::is_directory(at("empty")));

  const auto inode = test::files::inode_of(at("one.txt"));
  ASSERT_TRUE(rename_without_flag(at("one.txt"), at("three.txt")).has_value());
  EXPECT_EQ(test::files::inode_of(at("three.txt")), inode);
  EXPECT_FALSE(exists("one.txt"));
  ASSERT_TRUE(rename_without_flag(at("dir"), at("moved")).has_value());
  EXPECT_TRUE(fs::is_directory(at("moved/inner")));
  EXPECT_FALSE(exists("dir"));
  ASSERT_TRUE(rename_without_flag(at("link"), at("link2")).has_value());
  EXPECT_EQ(fs::read_symlink(at("link2")), "one.txt");
}

TEST_F(EntryTest, FreeNamesForCopies) {
  write("report.txt", "");
  write("report copy.txt", "");
  write(".env", "");
  mkdir("release-1.2");
  write("a.tar.gz", "");
  const std::set<std::string> none;
  EXPECT_EQ(free_name(workspace_.root(), "report.txt", false, none), "report copy 2.txt");
  EXPECT_EQ(free_name(workspace_.root(), ".env", false, none), ".env copy");
  EXPECT_EQ(free_name(workspace_.root(), "release-1.2", true, none), "release-1.2 copy");
  EXPECT_EQ(free_name(workspace_.root(), "a.tar.gz", false, none), "a.tar copy.gz");
  EXPECT_EQ(free_name(workspace_.root(), "new.txt", false, none), "new.txt");
  EXPECT_EQ(free_name(workspace_.root(), "new.txt", false, {"new.txt", "new copy.txt"}),
            "new copy 2.txt");

  const std::string name = temp_sibling(at("src/notes.txt"), "copy").filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\.notes\.txt\.vemi-copy-[0-9a-f]{8})"))) << name;
  EXPECT_EQ(temp_sibling(at("src/notes.txt"), "copy").parent_path(), at("src"));
}

}  // namespace
}  // namespace vem::core::fileops
