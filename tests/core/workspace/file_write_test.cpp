// Versioned, confined, atomic writes of project files, on real files.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/support/temp_tree.h"
#include "core/support/workspace_fixture.h"
#include "core/workspace/atomic_write.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// Names in the folder that look like a temporary file of atomic_write.
std::vector<std::string> temporaries(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".vemi-") != std::string::npos) found.push_back(name);
  }
  return found;
}

class WorkspaceWrite : public test::WorkspaceOnTree {
 protected:
  void SetUp() override {
    project_ = tree_.mkdir("project");
    open_on(project_);
  }
  fs::path project_;
};

TEST_F(WorkspaceWrite, ModesRefuseStaleWrites) {
  const std::string old_hash = content_hash("old");
  struct Case {
    std::string name;
    std::optional<std::string> on_disk;  // none: no file
    WriteMode mode;
    std::string error;  // empty: written
  };
  const std::vector<Case> cases = {
      {"if-unchanged, same", "old", IfUnchanged{old_hash}, ""},
      {"if-unchanged, changed", "changed", IfUnchanged{old_hash},
       "the file changed on disk since it was loaded"},
      {"if-unchanged, deleted", std::nullopt, IfUnchanged{old_hash}, ""},
      {"existing, same", "old", ExistingUnchanged{old_hash}, ""},
      {"existing, changed", "changed", ExistingUnchanged{old_hash},
       "the file changed on disk since it was loaded"},
      {"existing, deleted", std::nullopt, ExistingUnchanged{old_hash}, "not found: sub/file.txt"},
      {"create, absent", std::nullopt, CreateNew{}, ""},
      {"create, present", "old", CreateNew{}, "the file changed on disk since it was loaded"},
      {"overwrite, changed", "changed", Overwrite{}, ""},
      {"overwrite, absent", std::nullopt, Overwrite{}, ""},
  };
  for (const Case& c : cases) {
    const fs::path file = project_ / "sub/file.txt";
    fs::remove(file);
    if (c.on_disk) tree_.write("project/sub/file.txt", *c.on_disk);

    const Result<FileVersion> written = workspace_->write_bytes("sub/file.txt", "new", c.mode);
    if (c.error.empty()) {
      ASSERT_TRUE(written.has_value()) << c.name << ": " << written.error().to_string();
      EXPECT_EQ(TempTree::read(file), "new") << c.name;
      EXPECT_EQ(written->hash, content_hash("new")) << c.name;
      // What the write reports is what a following look at the file sees.
      EXPECT_EQ(workspace_->file_version("sub/file.txt")->value(), *written) << c.name;
    } else {
      ASSERT_FALSE(written.has_value()) << c.name;
      EXPECT_EQ(written.error().to_string(), c.error) << c.name;
      EXPECT_EQ(fs::exists(file), c.on_disk.has_value()) << c.name;
      if (c.on_disk) {
        EXPECT_EQ(TempTree::read(file), *c.on_disk) << c.name;
      }
    }
    EXPECT_TRUE(temporaries(project_ / "sub").empty()) << c.name;
  }
}

TEST_F(WorkspaceWrite, WritesThroughALinkInsideTheRoot) {
  tree_.write("project/real.txt", "before");
  tree_.link("project/alias.txt", "real.txt");
  const Result<FileVersion> written =
      workspace_->write_bytes("alias.txt", "after", IfUnchanged{content_hash("before")});
  ASSERT_TRUE(written.has_value()) << written.error().to_string();
  EXPECT_TRUE(fs::is_symlink(project_ / "alias.txt"));
  EXPECT_EQ(TempTree::read(project_ / "real.txt"), "after");
  EXPECT_EQ(TempTree::read(project_ / "alias.txt"), "after");
}

TEST_F(WorkspaceWrite, RefusesARealTargetOutsideTheRoot) {
  tree_.write("outside.txt", "theirs");
  tree_.mkdir("elsewhere");
  tree_.link("project/out.txt", tree_ / "outside.txt");
  tree_.link("project/out-dir", "../elsewhere");
  tree_.link("project/dangling", tree_ / "nowhere.txt");

  // Reads follow the link, as an editor should.
  EXPECT_EQ(workspace_->read_file("out.txt")->text, "theirs");

  for (const std::string relative : {"out.txt", "out-dir/new.txt"}) {
    const Result<FileVersion> written = workspace_->write_bytes(relative, "mine", Overwrite{});
    ASSERT_FALSE(written.has_value()) << relative;
    EXPECT_EQ(written.error().to_string(),
              "access denied: " + relative + " resolves outside the workspace");
  }
  EXPECT_EQ(TempTree::read(tree_ / "outside.txt"), "theirs");
  EXPECT_FALSE(fs::exists(tree_ / "elsewhere/new.txt"));

  // A link whose target is missing cannot be made canonical.
  const Result<FileVersion> dangling = workspace_->write_bytes("dangling", "x", Overwrite{});
  ASSERT_FALSE(dangling.has_value());
  EXPECT_TRUE(dangling.error().is<CoreError::Io>());
  EXPECT_FALSE(fs::exists(tree_ / "nowhere.txt"));
}

TEST_F(WorkspaceWrite, FailedWriteCreatesNothing) {
  const Result<FileVersion> written =
      workspace_->write_bytes("no/such/dir/f.txt", "x", Overwrite{});
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().to_string(), "I/O error: No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(project_ / "no"));

  const Result<FileVersion> root = workspace_->write_bytes("", "x", Overwrite{});
  ASSERT_FALSE(root.has_value());
  EXPECT_TRUE(root.error().is<CoreError::Io>());  // reading a folder's content fails
}

TEST_F(WorkspaceWrite, KeepsThePermissionBitsOfTheReplacedFile) {
  const fs::path script = tree_.write("project/run.sh", "#!/bin/sh\n");
  fs::permissions(script, fs::perms(0750));
  ASSERT_TRUE(workspace_->write_bytes("run.sh", "#!/bin/sh\necho\n", Overwrite{}).has_value());
  EXPECT_EQ(fs::status(script).permissions() & fs::perms::mask, fs::perms(0750));
}

TEST(AtomicWrite, ReplacesWholeAndLeavesNoTemporaryFile) {
  TempTree tree;
  const fs::path file = tree.write("data.json", "old content");
  ASSERT_TRUE(atomic_write(file, "new").has_value());
  EXPECT_EQ(TempTree::read(file), "new");
  ASSERT_TRUE(atomic_write(tree / "fresh.txt", "").has_value());
  EXPECT_EQ(TempTree::read(tree / "fresh.txt"), "");
  EXPECT_TRUE(temporaries(tree.path()).empty());
}

TEST(AtomicWrite, FailedRenameRemovesTheTemporaryFile) {
  TempTree tree;
  // A non-empty folder in the target's place: the rename over it fails.
  tree.write("target/inside.txt", "x");
  const Status status = atomic_write(tree / "target", "bytes");
  ASSERT_FALSE(status.has_value());
  EXPECT_TRUE(status.error().is<CoreError::Io>());
  EXPECT_TRUE(temporaries(tree.path()).empty());
  EXPECT_TRUE(fs::is_directory(tree / "target"));
}

TEST(AtomicWrite, PathWithoutParentIsRefused) {
  for (const fs::path& path : {fs::path(), fs::path("/")}) {
    const Status status = atomic_write(path, "x");
    ASSERT_FALSE(status.has_value());
    EXPECT_EQ(status.error().to_string(), "invalid argument: " + path.string());
  }
}

}  // namespace
}  // namespace vem::core::workspace
