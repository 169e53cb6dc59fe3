// "run-approvals.json" and "trusted-projects.json": the eviction bound, the
// re-read before each change, the written order and invalid files.

#include "core/config/run_approvals.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;
using test::files::read_file;
using test::files::write_file;
using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string id_of(int i) {
  return fmt::format("cfg-{:04}", i);
}

RunApprovals with_ids(int count) {
  RunApprovals approvals;
  for (int i = 0; i < count; ++i)
    approvals.projects["/p"][id_of(i)] = "d";
  return approvals;
}

TEST(RunApprovals, ApprovedOnlyWithTheExactDigest) {
  RunApprovals approvals;
  approvals.approve("/p", "build", "abc", [](std::string_view) { return true; });
  EXPECT_TRUE(approvals.approved("/p", "build", "abc"));
  EXPECT_FALSE(approvals.approved("/p", "build", "ABC"));
  EXPECT_FALSE(approvals.approved("/p", "test", "abc"));
  EXPECT_FALSE(approvals.approved("/q", "build", "abc"));
  approvals.approve("/p", "build", "new", [](std::string_view) { return true; });
  EXPECT_FALSE(approvals.approved("/p", "build", "abc"));
  EXPECT_TRUE(approvals.approved("/p", "build", "new"));
  EXPECT_EQ(approvals.projects["/p"].size(), 1u);
}

TEST(RunApprovals, AFullGroupMakesRoomOnlyForANewId) {
  struct Case {
    const char* name;
    int ids;
    std::string approved_id;
    std::set<std::string> gone;  // ids the still-exists test denies
    std::size_t size_after;
    std::vector<std::string> evicted;
  };
  const std::vector<Case> cases = {
      {"999 ids and a new one", 999, "new", {}, 1000, {}},
      {"1000 existing ids", 1000, "new", {}, 1000, {id_of(0)}},
      {"1000 ids of which ten are gone",
       1000,
       "new",
       {id_of(3), id_of(100), id_of(200), id_of(300), id_of(400), id_of(500), id_of(600),
        id_of(700), id_of(800), id_of(999)},
       991,
       {id_of(3), id_of(999)}},
      {"1000 ids and one of them again", 1000, id_of(5), {}, 1000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunApprovals approvals = with_ids(c.ids);
    std::vector<std::string> asked;
    approvals.approve("/p", c.approved_id, "digest", [&](std::string_view id) {
      asked.emplace_back(id);
      return !c.gone.contains(std::string(id));
    });
    EXPECT_EQ(approvals.projects["/p"].size(), c.size_after);
    EXPECT_TRUE(approvals.approved("/p", c.approved_id, "digest"));
    for (const std::string& id : c.evicted)
      EXPECT_FALSE(approvals.projects["/p"].contains(id)) << id;
    EXPECT_TRUE(asked.empty() || std::is_sorted(asked.begin(), asked.end()));
    EXPECT_EQ(asked.size(), c.ids >= 1000 && c.approved_id == "new" ? 1000u : 0u);
  }
}

TEST(RunApprovals, ApproveRunsReReadsAndWritesOnlyWhatIsNew) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  const auto exists = [](std::string_view) { return true; };

  ASSERT_TRUE(store.approve_runs("/p", {}, exists).has_value());
  EXPECT_FALSE(fs::exists(dir / "run-approvals.json"));

  ASSERT_TRUE(store.approve_runs("/p", Pairs{{"build", "d1"}}, exists).has_value());
  // Another process approves something meanwhile.
  RunApprovals elsewhere = store.load_run_approvals();
  elsewhere.approve(std::string(kUserConfigurationsKey), "mine", "d3", exists);
  ASSERT_TRUE(store.save_private("run-approvals.json", elsewhere).has_value());
  const auto inode = test::files::inode_of(dir / "run-approvals.json");

  ASSERT_TRUE(store.approve_runs("/p", Pairs{{"build", "d1"}}, exists).has_value());
  EXPECT_EQ(test::files::inode_of(dir / "run-approvals.json"), inode);

  ASSERT_TRUE(store.approve_runs("/P", Pairs{{"b", "x"}, {"a", "y"}}, exists).has_value());
  EXPECT_EQ(read_file(dir / "run-approvals.json"), R"({
  "projects": {
    "/P": {
      "a": "y",
      "b": "x"
    },
    "/p": {
      "build": "d1"
    },
    "<user configurations>": {
      "mine": "d3"
    }
  }
})");
  EXPECT_EQ(test::files::permissions_of(dir / "run-approvals.json"), 0600u);
}

TEST(TrustedProjects, RoundTripAndInvalidFiles) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  TrustedProjects trusted;
  trusted.language_tools = {"/w/b", "/w/a"};
  ASSERT_TRUE(store.save_trusted_projects(trusted).has_value());
  EXPECT_EQ(read_file(dir / "trusted-projects.json"), R"({
  "languageTools": [
    "/w/b",
    "/w/a"
  ]
})");
  EXPECT_EQ(store.load_trusted_projects(), trusted);

  for (const char* text : {R"({"languageTools": [1]})", R"({"languageTools": "/w"})",
                           R"({"languageTools": [], "languageTools": []})"}) {
    SCOPED_TRACE(text);
    test::LogCapture log;
    write_file(dir / "trusted-projects.json", text);
    EXPECT_EQ(store.load_trusted_projects(), TrustedProjects{});
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
  }
}

TEST(RunApprovals, InvalidFilesGiveNoApprovals) {
  for (const char* text :
       {R"({"projects": {"/p": {"id": 1}}})", R"({"projects": {"/p": []}})", "[]"}) {
    SCOPED_TRACE(text);
    test::TempTree dir;
    test::LogCapture log;
    write_file(dir / "run-approvals.json", text);
    EXPECT_EQ(ConfigStore(dir.path()).load_run_approvals(), RunApprovals{});
    EXPECT_TRUE(log.contains({"config file is invalid; preserved a copy"}));
  }
}

}  // namespace
}  // namespace vem::core::config
