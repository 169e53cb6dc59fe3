#pragma once

// A git repository in a fresh temporary folder, with helpers that run git
// directly (not through the code under test) to shape it.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/process/process_test_support.h"
#include "core/process/tool_command.h"
#include "core/support/temp_tree.h"

namespace vem::test {

// Runs git in `dir` without the user's configuration; fails
// the test when git exits with another status than `expect`.
inline std::string git_in(const std::filesystem::path& dir, std::vector<std::string> args,
                          int expect = 0) {
  auto command = core::process::ToolCommand("git")
                     .current_dir(dir)
                     .env("GIT_CONFIG_NOSYSTEM", "1")
                     .env("GIT_CONFIG_GLOBAL", "/dev/null")
                     .env("GIT_EDITOR", "true")
                     .args(std::move(args));
  auto output = await_task(std::move(command).output());
  EXPECT_TRUE(output.has_value()) << output.error().to_string();
  if (!output) return {};
  EXPECT_EQ(output->code, expect) << output->stderr_bytes << output->stdout_bytes;
  return output->stdout_bytes;
}

class GitRepo {
 public:
  GitRepo() : GitRepo(std::filesystem::path()) {}
  // A repository in the folder `sub` of the temporary tree (the tree itself
  // when empty).
  explicit GitRepo(const std::filesystem::path& sub) {
    root_ = sub.empty() ? tree_.path() : tree_.mkdir(sub.string());
    git({"init", "-q", "-b", "main"});
    git({"config", "user.name", "Ada"});
    git({"config", "user.email", "ada@example.com"});
    git({"config", "commit.gpgsign", "false"});
  }

  const std::filesystem::path& root() const { return root_; }
  const TempTree& tree() const { return tree_; }

  std::string git(std::vector<std::string> args, int expect = 0) const {
    return git_in(root_, std::move(args), expect);
  }
  std::filesystem::path write(std::string_view relative, std::string_view content) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
  }
  std::string read(std::string_view relative) const { return TempTree::read(root_ / relative); }
  // Writes, stages and commits one file; gives the new commit's id.
  std::string commit_file(std::string_view relative, std::string_view content,
                          const std::string& message) const {
    write(relative, content);
    git({"add", "--", std::string(relative)});
    git({"commit", "-q", "-m", message});
    return head();
  }
  std::string head() const {
    std::string id = git({"rev-parse", "HEAD"});
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
      id.pop_back();
    return id;
  }

 private:
  TempTree tree_;
  std::filesystem::path root_;
};

}  // namespace vem::test
