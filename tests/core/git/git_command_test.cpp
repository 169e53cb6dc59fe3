#include "core/git/git_command.h"

#include <chrono>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/git/git_dir_file.h"
#include "core/git/git_test_repo.h"
#include "core/git/ops_advice.h"

namespace vem::core::git {
namespace {

using namespace std::chrono_literals;
using test::await_task;
using test::GitRepo;

using Env = std::vector<std::pair<std::string, std::string>>;

bool has_env(const ToolCommand& command, const std::string& name, const std::string& value) {
  for (const auto& [n, v] : command.environment()) {
    if (n == name && v == value) return true;
  }
  return false;
}

TEST(GitCommand, ReadingCommandPutsItsOptionsBeforeTheSubcommand) {
  const ToolCommand command = git("/repo").args({"status", "-z"});
  EXPECT_EQ(
      command.arguments(),
      (std::vector<std::string>{"--no-pager", "-c", "core.quotepath=off", "-c", "color.ui=false",
                                "-c", "core.fsmonitor=false", "status", "-z"}));
  EXPECT_EQ(command.working_dir(), std::filesystem::path("/repo"));
  EXPECT_EQ(command.timeout_limit(), 30s);
  EXPECT_EQ(command.environment(), (Env{{"GIT_OPTIONAL_LOCKS", "0"}, {"LC_ALL", "C"}}));
}

TEST(GitCommand, ChangingCommandsAddTheirEnvironmentAndTimeOut) {
  const ToolCommand op = git_op("/repo");
  EXPECT_EQ(op.timeout_limit(), 600s);
  EXPECT_TRUE(has_env(op, "GIT_TERMINAL_PROMPT", "0"));
  EXPECT_TRUE(has_env(op, "GIT_MERGE_AUTOEDIT", "no"));
  EXPECT_TRUE(has_env(op, "GIT_OPTIONAL_LOCKS", "0"));

  const ToolCommand literal = stage::literal("/repo");
  EXPECT_TRUE(has_env(literal, "GIT_LITERAL_PATHSPECS", "1"));
  EXPECT_EQ(literal.timeout_limit(), 600s);

  const ToolCommand seq = ops::seq_op("/repo").arg(std::string("merge"));
  EXPECT_TRUE(has_env(seq, "GIT_EDITOR", "true"));
  EXPECT_EQ(seq.arguments(), (std::vector<std::string>{
                                 "--no-pager", "-c", "core.quotepath=off", "-c", "color.ui=false",
                                 "-c", "core.fsmonitor=false", "-c", "advice.mergeConflict=false",
                                 "-c", "advice.resolveConflict=false", "merge"}));
  const ToolCommand diff = stage::diff_cmd("/repo");
  EXPECT_EQ(std::vector<std::string>(diff.arguments().end() - 6, diff.arguments().end()),
            (std::vector<std::string>{"-c", "diff.noprefix=false", "-c",
                                      "diff.mnemonicPrefix=false", "-c", "core.safecrlf=false"}));
}

TEST(GitCommand, RunOpKeepsBothStreamsInItsError) {
  GitRepo repo;
  struct Case {
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases{
      {"echo oops >&2; echo out; exit 1", "oops\nout"},
      {"exit 128", "exited with status Some(128)"},
      {"echo \"fatal: Unable to create '/r/.git/index.lock': File exists.\" >&2; exit 128",
       "Another Git process is using the repository (/r/.git/index.lock exists). Wait for it to "
       "finish. If no Git process is running, a Git command was interrupted: remove "
       "/r/.git/index.lock yourself once you are sure. vemi never removes it."},
  };
  for (const Case& c : cases) {
    // An alias that runs a shell lets the test choose what "git" prints.
    auto result =
        await_task(run_op(git_op(repo.root()).args({"-c", "alias.fake=!" + c.script, "fake"})));
    ASSERT_FALSE(result.has_value()) << c.script;
    const auto* failed = result.error().get<CoreError::ToolFailed>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->tool, "git");
    EXPECT_EQ(failed->detail, c.message);
  }
  auto ok = await_task(run_op(git_op(repo.root()).args({"status"})));
  EXPECT_TRUE(ok.has_value());
}

TEST(GitCommand, RemoteAdvice) {
  const std::string rejected =
      " ! [rejected]        main -> main (fetch first)\nerror: failed to push some refs\n";
  auto advice = ops::explain_remote_error(rejected);
  ASSERT_TRUE(advice.has_value());
  EXPECT_EQ(*advice,
            "The remote has commits this branch does not have. Pull (or fetch and merge or rebase) "
            "first, then push again.\n\nGit said: ! [rejected]        main -> main (fetch "
            "first)\nerror: failed to push some refs");
  advice = ops::explain_remote_error("git@host: Permission denied (publickey).");
  ASSERT_TRUE(advice.has_value());
  EXPECT_TRUE(advice->starts_with("The SSH key was refused"));
  // The order of the table decides, not the order in the text.
  advice = ops::explain_remote_error("unable to access x: Authentication failed");
  ASSERT_TRUE(advice.has_value());
  EXPECT_TRUE(advice->starts_with("Git could not sign in"));
  EXPECT_FALSE(ops::explain_remote_error("fatal: something else").has_value());

  const CoreError plain = ops::remote_error(CoreError::ToolFailed{"git", "no luck"});
  EXPECT_EQ(plain.to_string(), "git failed: no luck");
  const CoreError advised =
      ops::remote_error(CoreError::ToolFailed{"git", "Could not resolve host: x"});
  EXPECT_TRUE(advised.get<CoreError::ToolFailed>()->detail.starts_with("The remote could not"));
  const CoreError other = ops::remote_error(CoreError::Timeout{5});
  EXPECT_TRUE(other.is<CoreError::Timeout>());
  EXPECT_EQ(ops::invalid("Git is not in the middle of anything.").to_string(),
            "invalid argument: Git is not in the middle of anything.");
}

TEST(GitCommand, LockExplanation) {
  EXPECT_FALSE(ops::explain_lock("fatal: index.lock is fine").has_value());
  auto text = ops::explain_lock("x\nfatal: Unable to create index.lock here\n");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("(index.lock exists)"), std::string::npos);
}

TEST(GitDirFile, NamesCountUpAndTheFileGoesWithTheValue) {
  test::TempTree dir;
  std::filesystem::path first_path;
  {
    const std::vector<std::string> paths{"a", "b c"};
    auto first = GitDirFile::paths(dir.path(), paths);
    auto second = GitDirFile::paths(dir.path(), paths);
    ASSERT_TRUE(first && second);
    const std::string prefix = "vemi-paths-" + std::to_string(::getpid()) + "-";
    const std::string a = first->path().filename().string();
    const std::string b = second->path().filename().string();
    ASSERT_TRUE(a.starts_with(prefix) && b.starts_with(prefix));
    EXPECT_EQ(std::stoull(b.substr(prefix.size())), std::stoull(a.substr(prefix.size())) + 1);
    EXPECT_EQ(test::TempTree::read(first->path()), std::string("a\0b c\0", 6));
    EXPECT_EQ(first->pathspec_args(),
              (std::vector<std::string>{"--pathspec-from-file=" + first->path().string(),
                                        "--pathspec-file-nul"}));
    first_path = first->path();
    GitDirFile moved = std::move(*first);
    EXPECT_TRUE(std::filesystem::exists(first_path));
  }
  EXPECT_FALSE(std::filesystem::exists(first_path));
  auto empty = GitDirFile::paths(dir.path(), std::vector<std::string>{});
  ASSERT_TRUE(empty);
  EXPECT_EQ(test::TempTree::read(empty->path()), "");
  auto missing = GitDirFile::write(dir / "absent", "message", "x");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().is<CoreError::Io>());
}

TEST(GitCommand, Queries) {
  GitRepo repo;
  EXPECT_EQ(await_task(git_dir(repo.root())).value(), repo.root() / ".git");
  repo.write("sub/x", "");
  EXPECT_EQ(await_task(repo_root(repo.root() / "sub")).value(), repo.root());
  EXPECT_EQ(await_task(repo_root(repo.tree().path().parent_path())).value(), std::nullopt);

  repo.commit_file("a.txt", "hello\n", "one");
  repo.commit_file("bin", std::string("\xff\xfe", 2), "two");
  repo.write("a.txt", "staged\n");
  repo.git({"add", "a.txt"});
  repo.write("only-here", "x");
  EXPECT_EQ(await_task(show_file(repo.root(), "a.txt", false)).value(), "hello\n");
  EXPECT_EQ(await_task(show_file(repo.root(), "a.txt", true)).value(), "staged\n");
  EXPECT_EQ(await_task(show_file(repo.root(), "only-here", true)).value(), std::nullopt);
  auto binary = await_task(show_file(repo.root(), "bin", false));
  ASSERT_FALSE(binary);
  EXPECT_EQ(binary.error().to_string(), "file is not valid UTF-8 text");
  EXPECT_EQ(await_task(show_file_bytes(repo.root(), "bin", false)).value(),
            std::string("\xff\xfe", 2));
  auto refused = await_task(show_file(repo.root(), "../x", false));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "invalid argument: invalid path: ../x");
}

TEST(GitCommand, IsMergingWhileACherryPickWaits) {
  GitRepo repo;
  repo.commit_file("f", "base\n", "base");
  repo.git({"switch", "-q", "-c", "side"});
  const std::string side = repo.commit_file("f", "side\n", "side");
  repo.git({"switch", "-q", "main"});
  repo.commit_file("f", "main\n", "main");
  EXPECT_FALSE(await_task(is_merging(repo.root())).value());
  repo.git({"cherry-pick", side}, 1);
  EXPECT_TRUE(await_task(is_merging(repo.root())).value());
}

}  // namespace
}  // namespace vem::core::git
