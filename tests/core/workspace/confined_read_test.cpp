// The read for agent-facing callers: whatever links a path passes through,
// the file it reaches must lie inside the root. The ordinary read follows the
// same links wherever they lead.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "core/support/workspace_fixture.h"
#include "core/workspace/confined_open.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

class ConfinedRead : public test::WorkspaceOnTree {
 protected:
  void SetUp() override {
    tree_.write("secret.txt", "outside");
    tree_.write("elsewhere/key.txt", "outside too");
    tree_.write("project/src/main.c", "int main;");
    project_ = tree_ / "project";
    tree_.link("project/abs-out", tree_ / "secret.txt");
    tree_.link("project/rel-out", "../secret.txt");
    tree_.link("project/dir-out", "../elsewhere");
    tree_.link("project/src/up-out", "../../secret.txt");
    tree_.link("project/abs-in", project_ / "src/main.c");
    tree_.link("project/rel-in", "src/main.c");
    tree_.link("project/src/up-in", "../rel-in");
    tree_.link("project/dangling", "missing.txt");
    open_on(project_);
  }

  fs::path project_;
};

TEST_F(ConfinedRead, RefusesLinksOutOfTheRootThatTheOrdinaryReadFollows) {
  for (const std::string relative : {"abs-out", "rel-out", "dir-out/key.txt", "src/up-out"}) {
    const Result<FileContent> ordinary = workspace_->read_file(relative);
    ASSERT_TRUE(ordinary.has_value()) << relative << ": " << ordinary.error().to_string();
    EXPECT_TRUE(ordinary->text.starts_with("outside")) << relative;

    const Result<FileContent> confined = workspace_->read_confined(relative);
    ASSERT_FALSE(confined.has_value()) << relative;
    EXPECT_TRUE(confined.error().is<CoreError::AccessDenied>()) << relative;
    EXPECT_EQ(confined.error().to_string(),
              "access denied: " + relative + " resolves outside the workspace");
  }
}

TEST_F(ConfinedRead, FollowsLinksThatStayInside) {
  for (const std::string relative : {"src/main.c", "abs-in", "rel-in", "src/up-in"}) {
    const Result<FileContent> confined = workspace_->read_confined(relative);
    ASSERT_TRUE(confined.has_value()) << relative << ": " << confined.error().to_string();
    EXPECT_EQ(confined->text, "int main;") << relative;
    EXPECT_EQ(confined->path, relative);
    EXPECT_EQ(confined->version, workspace_->read_file(relative)->version);
  }
}

TEST_F(ConfinedRead, KeepsTheChecksOfTheOrdinaryRead) {
  tree_.write("project/big.txt", std::string(kSizeLimit + 1, 'x'));
  tree_.write("project/bin", std::string("a\0b", 3));
  EXPECT_EQ(workspace_->read_confined("../secret.txt").error().to_string(),
            "access denied: ../secret.txt");
  EXPECT_EQ(workspace_->read_confined("src").error().to_string(),
            "invalid argument: src is not a file");
  EXPECT_TRUE(workspace_->read_confined("big.txt").error().is<CoreError::TooLarge>());
  EXPECT_TRUE(workspace_->read_confined("bin").error().is<CoreError::Binary>());
  EXPECT_TRUE(workspace_->read_confined("dangling").error().is<CoreError::Io>());
  EXPECT_TRUE(workspace_->read_confined("missing").error().is<CoreError::Io>());
}

TEST_F(ConfinedRead, RealpathFallbackDecidesTheSame) {
  const fs::path& root = workspace_->root();
  for (const std::string relative : {"abs-out", "rel-out", "dir-out/key.txt", "src/up-out"}) {
    const Result<os::UniqueFd> fd =
        open_confined_by_realpath(root, workspace_->resolve(relative).value(), relative);
    ASSERT_FALSE(fd.has_value()) << relative;
    EXPECT_TRUE(fd.error().is<CoreError::AccessDenied>()) << relative;
  }
  for (const std::string relative : {"src/main.c", "abs-in", "rel-in", "src/up-in"}) {
    const Result<os::UniqueFd> fd =
        open_confined_by_realpath(root, workspace_->resolve(relative).value(), relative);
    EXPECT_TRUE(fd.has_value()) << relative;
  }
}

}  // namespace
}  // namespace vem::core::workspace
