// The rows, question and notices of the window's Runtime Resources commands.

#include "core/runtime/resources_picker.h"

#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/support/runtime_fixture.h"

namespace vem::core::runtime {
namespace {

namespace fs = std::filesystem;
using sweep::Finding;
using sweep::FindingKind;
using sweep::FindingState;

Finding finding(const std::string& path, FindingKind kind, FindingState state,
                std::string reason = "why") {
  Finding f;
  f.path = path;
  f.kind = kind;
  f.state = state;
  f.reason = std::move(reason);
  f.owner = "someone";
  return f;
}

sweep::Report report_with(std::vector<Finding> findings) {
  sweep::Report report;
  report.location = Location::at("/run/user/1000", BaseSource::XdgRuntimeDir);
  report.findings = std::move(findings);
  report.elapsed_ms = 4;
  return report;
}

TEST(ResourcesPicker, RowsWithoutAnInstance) {
  sweep::Report report = report_with(
      {finding("/run/user/1000/vemi/0000000000000000", FindingKind::Instance, FindingState::Own),
       finding("/run/user/1000/vemi/x", FindingKind::Unknown, FindingState::Ambiguous,
               "not an vemi instance directory")});
  report.root_problem = "it is a symbolic link";
  WindowSummary window;
  window.window = 2;
  window.live_terminals = {{"zsh", 100, std::nullopt}, {"claude", std::nullopt, "a\"1"}};
  window.claude_sessions = 1;
  window.mcp = WindowSummary::Mcp::Running;
  window.mcp_grants = 1;
  window.hooks = WindowSummary::Hooks::Listening;
  window.runs_active = 3;
  window.language_servers_running = 2;

  const std::vector<ResourceRow> rows = resource_rows(nullptr, window, report);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].label, "This vemi has made no runtime directory yet");
  EXPECT_EQ(rows[0].detail, "/run/user/1000/vemi");
  EXPECT_EQ(rows[1].label, "This window (window 2)");
  EXPECT_EQ(rows[1].detail,
            "2 terminals, 1 Claude Code sessions; MCP server running, 1 terminal grants; status "
            "hooks listening; 3 runs active; 2 language servers running");
  EXPECT_EQ(rows[2].label, "    terminal \u201czsh\u201d \u2014 pid 100");
  EXPECT_EQ(rows[2].detail, "Shell");
  EXPECT_EQ(rows[3].label, "    terminal \u201cclaude\u201d \u2014 pid unknown");
  EXPECT_EQ(rows[3].detail, "Agent { agent_id: \"a\\\"1\" }");
  EXPECT_EQ(rows[4].label, "Runtime directory: 0 stale, 0 active, 1 ambiguous, 0 foreign");
  EXPECT_EQ(rows[4].detail,
            "/run/user/1000 (root not scanned: it is a symbolic link); scanned in 4 ms");
  EXPECT_EQ(rows[5].label, "    ambiguous \u2014 unknown entry: not an vemi instance directory");
  EXPECT_EQ(rows[5].detail, "/run/user/1000/vemi/x (someone)");
}

TEST(ResourcesPicker, RowsOfTheInstanceAndItsFolders) {
  test::TempTree temp;
  auto made = Instance::create(Location::at(temp.path(), BaseSource::Override), kMaxResources);
  ASSERT_TRUE(made.has_value());
  const std::shared_ptr<Instance>& instance = *made;
  auto hooks = Instance::create_dir(instance, ResourceKind::Hooks, "window 1");
  auto orch = Instance::create_dir(instance, ResourceKind::Orch, "application");
  ASSERT_TRUE(hooks.has_value() && orch.has_value());

  WindowSummary window;
  window.window = 1;
  window.mcp = WindowSummary::Mcp::Unavailable;
  window.mcp_error = "address in use";
  const auto rows = resource_rows(instance.get(), window, report_with({}));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].label, fmt::format("This vemi: instance {}\u2026, pid {}",
                                       instance->id().substr(0, 8), instance->owner().pid));
  EXPECT_EQ(rows[0].detail, instance->dir().string());
  EXPECT_EQ(rows[1].label, "    status-hook socket \u2014 window 1");
  EXPECT_EQ(rows[1].detail, hooks->path().string());
  EXPECT_EQ(rows[2].label, "    orchestration endpoint \u2014 application");
  EXPECT_EQ(rows[3].detail,
            "0 terminals, 0 Claude Code sessions; MCP server unavailable: address in use; status "
            "hooks not started; 0 runs active; 0 language servers running");
  EXPECT_EQ(rows[4].label, "Runtime directory: 0 stale, 0 active, 0 ambiguous, 0 foreign");
}

TEST(ResourcesPicker, AtMost300FindingRows) {
  for (const std::size_t count : {300u, 301u}) {
    std::vector<Finding> findings = {
        finding("/run/user/1000/vemi/own", FindingKind::Instance, FindingState::Own)};
    for (std::size_t i = 0; i < count; ++i) {
      findings.push_back(finding(fmt::format("/run/user/1000/vemi/{:04}", i), FindingKind::Unknown,
                                 FindingState::Ambiguous));
    }
    const auto rows = resource_rows(nullptr, WindowSummary{}, report_with(findings));
    // The instance row, the window row, the directory row, then the findings.
    EXPECT_EQ(rows.size(), 3 + 300 + (count - 300)) << count;
    if (count == 301) {
      EXPECT_EQ(rows.back().label, "    \u2026 1 more");
      EXPECT_EQ(rows.back().detail, "Preview Stale Resource Cleanup counts them all");
    } else {
      EXPECT_NE(rows.back().label.find("ambiguous"), std::string::npos);
    }
  }
}

TEST(ResourcesPicker, NothingStaleGivesOnlyANotice) {
  const auto prompt =
      cleanup_prompt(report_with({finding("/a", FindingKind::Instance, FindingState::Active),
                                  finding("/b", FindingKind::Unknown, FindingState::Ambiguous),
                                  finding("/c", FindingKind::Instance, FindingState::Own)}));
  ASSERT_TRUE(std::holds_alternative<Notice>(prompt));
  const Notice& notice = std::get<Notice>(prompt);
  EXPECT_EQ(notice.level, 0);
  EXPECT_EQ(notice.seconds, 6);
  EXPECT_EQ(notice.text, "No runtime resource is verified stale (3 kept: 1 active, 1 ambiguous).");
}

TEST(ResourcesPicker, TheQuestionCountsAllAndShowsEight) {
  std::vector<Finding> findings;
  for (int i = 0; i < 10; ++i) {
    findings.push_back(finding(fmt::format("/run/user/1000/vemi/{:02}", i), FindingKind::Instance,
                               FindingState::Stale, "gone"));
  }
  findings.push_back(finding("/run/user/1000/vemi-mcp-1-0000000a", FindingKind::LegacyMcp,
                             FindingState::Stale, "no one"));
  findings.push_back(finding("/run/user/1000/vemi-env-1-0000000b", FindingKind::LegacyEnv,
                             FindingState::Stale, "no one"));
  findings.push_back(
      finding("/run/user/1000/vemi/zz", FindingKind::Unknown, FindingState::Ambiguous));
  const auto prompt = cleanup_prompt(report_with(findings));
  ASSERT_TRUE(std::holds_alternative<CleanupQuestion>(prompt));
  const CleanupQuestion& question = std::get<CleanupQuestion>(prompt);
  EXPECT_EQ(question.title, "Clean Verified Stale Resources");
  std::string expected =
      "12 entries in /run/user/1000 belong to vemi processes that are verified gone:\n"
      "\n  10 \u00d7 instance directory"
      "\n  1 \u00d7 legacy MCP directory"
      "\n  1 \u00d7 legacy environment apply directory"
      "\n\nFor example:";
  for (int i = 0; i < 8; ++i)
    expected += fmt::format("\n  /run/user/1000/vemi/{:02} \u2014 gone", i);
  expected +=
      "\n\n1 other entries are kept (running, ambiguous or not vemi's). Each entry is checked "
      "again right before it is removed; one that is no longer verified stale is kept.";
  EXPECT_EQ(question.text, expected);
  ASSERT_EQ(question.candidates.size(), 12u);
  EXPECT_EQ(question.candidates[11], fs::path("/run/user/1000/vemi-env-1-0000000b"));
}

TEST(ResourcesPicker, TheCleanupNoticeCountsOutcomes) {
  std::vector<Finding> findings = {finding("/a", FindingKind::Instance, FindingState::Stale),
                                   finding("/b", FindingKind::Instance, FindingState::Stale),
                                   finding("/c", FindingKind::Instance, FindingState::Active)};
  findings[0].outcome = "removed";
  CleanupResult result = cleanup_result(report_with(findings));
  EXPECT_EQ(result.removed, 1u);
  EXPECT_EQ(result.failed, 0u);
  EXPECT_EQ(result.notice.level, 0);
  EXPECT_EQ(result.notice.text, "Removed 1 stale runtime entries.");

  findings[1].outcome = "not removed: busy";
  result = cleanup_result(report_with(findings));
  EXPECT_EQ(result.failed, 1u);
  EXPECT_EQ(result.notice.level, 1);
  EXPECT_EQ(result.notice.seconds, 9);
  EXPECT_EQ(result.notice.text,
            "Removed 1 stale runtime entries; 1 could not be removed (see Show Runtime "
            "Resources).");
}

TEST(ResourcesPicker, FourCommandsTwoOfThemCleanUp) {
  const auto commands = runtime_commands();
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].id, "runtime.showResources");
  EXPECT_FALSE(commands[1].cleanup);
  EXPECT_TRUE(commands[2].cleanup);
  EXPECT_EQ(commands[3].title, "Clean Verified Stale Resources\u2026");
  EXPECT_EQ(commands[3].search_words.size(), 5u);
}

}  // namespace
}  // namespace vem::core::runtime
