#include "core/git/clone.h"

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/support/log_capture.h"

namespace vem::core::git::clone {
namespace {

using test::await_task;
using test::GitRepo;
using test::TempTree;

TEST(ValidateUrl, Table) {
  struct Case {
    std::string url;
    std::string result;  // the accepted URL, or the refusal
  };
  const std::string not_url = "This is not a repository URL.";
  const std::string no_host = "The URL has no host.";
  const std::string schemes = "Use an https, ssh, git or file URL.";
  const std::string forms = "Use an https or ssh URL, user@host:path, or a local path.";
  const std::string helper = "Git remote helpers (transport::address) are not supported.";
  const std::vector<Case> cases{
      {"  https://example.com/a.git \n", "https://example.com/a.git"},
      {"", "Enter the repository's URL."},
      {"   ", "Enter the repository's URL."},
      {"https://", no_host},
      {"ssh:///x", no_host},
      {"file:///srv/repo.git", "file:///srv/repo.git"},
      {"HTTPS://example.com/x", schemes},
      {"foo://x", schemes},
      {"git@github.com:o/r.git", "git@github.com:o/r.git"},
      {"relative/path", forms},
      {"./relative", forms},
      {"/abs/path", "/abs/path"},
      {"-uhttps://x", not_url},
      {"--upload-pack=touch /tmp/x", not_url},
      {"https://a b", not_url},
      {std::string(2049, 'a'), not_url},
      {"https://x/\x01", not_url},
      {"ext::sh -c touch% /tmp/pwned", not_url},
      {"ext::sh", helper},
      {"fd::7", helper},
      {"https://x/a::b", helper},
  };
  for (const Case& c : cases) {
    auto result = validate_url(c.url);
    if (result) {
      EXPECT_EQ(*result, c.result) << c.url;
    } else {
      EXPECT_EQ(result.error().to_string(), "invalid argument: " + c.result) << c.url;
    }
  }
}

TEST(ValidRepo, Table) {
  EXPECT_TRUE(valid_repo("a/b"));
  EXPECT_TRUE(valid_repo("owner-1/repo.name_x"));
  for (const std::string& bad :
       std::vector<std::string>{"a/b/c", "-a/b", "a/.", "a/..", std::string(40, 'a') + "/b", "ab",
                                "a/-b", "a_b/c", "/b", "a/"}) {
    EXPECT_FALSE(valid_repo(bad)) << bad;
  }
}

TEST(FolderName, Table) {
  EXPECT_EQ(folder_name("git@host:team/project.git"), "project");
  EXPECT_EQ(folder_name("https://example.com/a/b/"), "b");
  EXPECT_EQ(folder_name("C:\\work\\repo.git"), "repo");
  EXPECT_EQ(folder_name("https://example.com/.git"), std::nullopt);
  EXPECT_EQ(folder_name("https://example.com/.."), std::nullopt);
  EXPECT_EQ(folder_name(""), std::nullopt);
}

TEST(Target, Checks) {
  TempTree tree;
  tree.mkdir("empty");
  tree.write("full/x", "");
  tree.write("file", "");
  EXPECT_EQ(target(tree.path(), " new ").value().path, tree.path() / "new");
  EXPECT_FALSE(target(tree.path(), "new").value().existed_empty);
  EXPECT_TRUE(target(tree.path(), "empty").value().existed_empty);
  for (const std::string& name : std::vector<std::string>{"full", "file"}) {
    EXPECT_EQ(target(tree.path(), name).error().to_string(),
              "invalid argument: " + (tree.path() / name).string() + " already exists.");
  }
  for (const std::string& name : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", "a\x01"}) {
    EXPECT_EQ(target(tree.path(), name).error().to_string(),
              "invalid argument: \"" + name + "\" cannot be a folder name.");
  }
  EXPECT_EQ(target(tree / "file", "x").error().to_string(),
            "invalid argument: " + (tree / "file").string() + " is not a folder.");
}

TEST(ParseProgress, Lines) {
  EXPECT_EQ(parse_progress("remote: Counting objects: 100% (3/3), done."),
            (Progress{"Counting objects", 100}));
  EXPECT_EQ(parse_progress("Receiving objects:  007% (1/14)"), (Progress{"Receiving objects", 7}));
  for (const std::string& bad : std::vector<std::string>{
           "Receiving objects: 101%", "Receiving objects: -1%", "Phase 2: 50%", "Done, now: 50%",
           "Cloning into 'x'...", ": 5%", "Resolving: %", "Resolving: 5"}) {
    EXPECT_EQ(parse_progress(bad), std::nullopt) << bad;
  }
}

TEST(ParseRepos, List) {
  const std::string json =
      R"([{"nameWithOwner":"o/a","description":"d","isPrivate":true,"updatedAt":"2024","x":1},)"
      R"({"nameWithOwner":"not a repo"},)"
      R"({"nameWithOwner":"o/b","description":"\u0001\u0002","isFork":true},)"
      R"({"nameWithOwner":"o/c","description":")" +
      std::string(130, 'x') + R"("}])" + "\n ";
  auto repos = parse_repos(json);
  ASSERT_TRUE(repos) << repos.error().to_string();
  ASSERT_EQ(repos->size(), 3u);
  EXPECT_EQ(repos->at(0), (GhRepo{"o/a", "d", true, false, "2024"}));
  EXPECT_EQ(repos->at(1), (GhRepo{"o/b", std::nullopt, false, true, ""}));
  EXPECT_EQ(repos->at(2).description, std::string(120, 'x'));
  EXPECT_TRUE(parse_repos("[]").value().empty());
  for (const std::string& bad :
       std::vector<std::string>{R"([{"description":"x"}])", "[] x", "{}", ""}) {
    auto refused = parse_repos(bad);
    ASSERT_FALSE(refused) << bad;
    EXPECT_TRUE(refused.error().to_string().starts_with("unexpected gh output: ")) << bad;
  }
}

class CloneSource : public ::testing::Test {
 protected:
  CloneSource() : source_("src") {
    source_.commit_file("f", "1\n", "one");
    bare_ = source_.tree().path() / "bare.git";
    source_.git({"clone", "-q", "--bare", source_.root().string(), bare_.string()});
  }
  GitRepo source_;
  std::filesystem::path bare_;
  TempTree parent_;
};

TEST_F(CloneSource, ClonesByPathAndFileUrl) {
  std::vector<Progress> seen;
  for (const std::string& url :
       std::vector<std::string>{bare_.string(), "file://" + bare_.string()}) {
    const std::string name = url.starts_with("file") ? "by-url" : "by-path";
    auto cloned = await_task(clone_url(parent_.path(), name, url, process::Cancel{},
                                       [&](const Progress& p) { seen.push_back(p); }));
    ASSERT_TRUE(cloned) << cloned.error().to_string();
    EXPECT_EQ(*cloned, parent_.path() / name);
    EXPECT_EQ(TempTree::read(*cloned / "f"), "1\n");
  }
  parent_.mkdir("empty");
  auto into_empty = await_task(clone_url(parent_.path(), "empty", bare_.string(), process::Cancel{},
                                         [](const Progress&) {}));
  ASSERT_TRUE(into_empty) << into_empty.error().to_string();
}

TEST_F(CloneSource, RefusalsRunNothing) {
  for (const std::string& url :
       std::vector<std::string>{"ext::sh -c 'touch x'", "-u" + bare_.string(),
                                "--upload-pack=touch", "file::" + bare_.string()}) {
    auto refused =
        await_task(clone_url(parent_.path(), "x", url, process::Cancel{}, [](const Progress&) {}));
    ASSERT_FALSE(refused) << url;
    EXPECT_TRUE(refused.error().is<CoreError::InvalidArgument>()) << url;
  }
  EXPECT_TRUE(std::filesystem::is_empty(parent_.path()));
  auto repo = await_task(
      clone_github(parent_.path(), "x", "--help/x", {}, process::Cancel{}, [](const Progress&) {}));
  EXPECT_EQ(repo.error().to_string(), "invalid argument: not a GitHub repository: --help/x");
}

TEST_F(CloneSource, FailedClonesLeaveNothingBehind) {
  auto failed = await_task(clone_url(parent_.path(), "new", "file:///nonexistent/repo.git",
                                     process::Cancel{}, [](const Progress&) {}));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().is<CoreError::ToolFailed>());
  EXPECT_FALSE(std::filesystem::exists(parent_ / "new"));

  parent_.mkdir("kept");
  failed = await_task(clone_url(parent_.path(), "kept", "file:///nonexistent/repo.git",
                                process::Cancel{}, [](const Progress&) {}));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(std::filesystem::is_directory(parent_ / "kept"));
  EXPECT_TRUE(std::filesystem::is_empty(parent_ / "kept"));

  process::Cancel cancel;
  cancel.cancel();
  failed = await_task(
      clone_url(parent_.path(), "cancelled", bare_.string(), cancel, [](const Progress&) {}));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().is<CoreError::Cancelled>());
  EXPECT_FALSE(std::filesystem::exists(parent_ / "cancelled"));
}

TEST_F(CloneSource, WhatAppearsAtTheTargetLaterIsNotRemoved) {
  // A clone child that fails after someone else put a folder of their own
  // where the clone was to go.
  const auto where = parent_ / "late";
  auto cloned = await_task(
      run_clone(process::ToolCommand("/bin/sh").args(
                    {"-c", "rmdir \"$0\" && mkdir \"$0\" && echo mine > \"$0/user-file\"; exit 1",
                     where.string()}),
                Target{where, false}, process::Cancel{}, [](const Progress&) {}));
  ASSERT_FALSE(cloned);
  EXPECT_EQ(TempTree::read(where / "user-file"), "mine\n");
}

TEST(CloneLog, TokensNeverReachTheLog) {
  test::LogCapture capture;
  TempTree parent;
  const std::string token = "ghp_secret_token_value";
  process::Cancel cancel;
  cancel.cancel();
  AccountEnv account;
  account.emplace_back("GH_TOKEN", process::Secret(token));
  (void)await_task(
      clone_github(parent.path(), "x", "o/r", std::move(account), cancel, [](const Progress&) {}));
  for (const std::string& line : capture.lines()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vem::core::git::clone
