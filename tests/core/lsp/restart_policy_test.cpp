#include "core/lsp/restart_policy.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "core/json/write.h"
#include "core/lsp/document_sync.h"

namespace vem::core::lsp {
namespace {

using namespace std::chrono_literals;

TEST(CrashHistory, RestartsWithBackOffThenStops) {
  const Instant start{};
  CrashHistory history;
  for (const auto& [at, delay] : {std::pair{0s, 1s}, {10s, 2s}, {20s, 4s}}) {
    const auto decision = history.record(start + at, "taplo", 1, std::nullopt, "");
    ASSERT_TRUE(decision.restart_at);
    EXPECT_EQ(*decision.restart_at, start + at + delay);
    EXPECT_EQ(decision.notification, "taplo stopped unexpectedly and is started again.");
    EXPECT_EQ(decision.level, 1);
    EXPECT_EQ(decision.seconds, 9u);
  }
  const auto stopped = history.record(start + 30s, "taplo", 1, std::nullopt, "a\nlast words\n");
  EXPECT_FALSE(stopped.restart_at);
  EXPECT_EQ(stopped.stop_reason, "last words");
  EXPECT_EQ(stopped.level, 2);
  EXPECT_EQ(stopped.seconds, 12u);
  EXPECT_EQ(stopped.notification,
            "taplo stopped 4 times in a row and is not started again (last words). Restart "
            "Language Servers tries once more.");
}

TEST(CrashHistory, OnlyExitsOfTheLast180SecondsCount) {
  const Instant start{};
  CrashHistory history;
  history.record(start, "s", 1, std::nullopt, "");
  history.record(start + 30s, "s", 1, std::nullopt, "");
  history.record(start + 60s, "s", 1, std::nullopt, "");
  const auto decision = history.record(start + 200s, "s", 1, std::nullopt, "");
  ASSERT_TRUE(decision.restart_at);
  EXPECT_EQ(*decision.restart_at, start + 200s + 4s);
}

TEST(CrashHistory, StopReasonsWithoutText) {
  const Instant start{};
  CrashHistory coded;
  CrashHistory signalled;
  for (int i = 0; i < 3; ++i) {
    coded.record(start, "s", 2, std::nullopt, "");
    signalled.record(start, "s", std::nullopt, SIGSEGV, "");
  }
  EXPECT_EQ(coded.record(start, "s", 2, std::nullopt, "").stop_reason, "exit code 2");
  // A server ended by a signal has no exit code: the reason names the signal.
  const auto decision = signalled.record(start, "s", std::nullopt, SIGSEGV, "");
  EXPECT_EQ(decision.stop_reason, "exit code none: ended by signal SIGSEGV");
  EXPECT_EQ(decision.notification,
            "s stopped 4 times in a row and is not started again. Restart Language Servers tries "
            "once more.");
  EXPECT_EQ(exit_detail(std::string(300, 'x')).size(), kExitDetailChars);
}

TEST(DocumentSync, NotificationParams) {
  const auto compact = [](const json::Value& value) {
    return *json::write(value, {.layout = json::Layout::Compact});
  };
  const LoggedEdit typed{"a", {1, {4, 4, 4}}, {1, {4, 4, 4}}};
  EXPECT_EQ(
      compact(did_change_params("file:///a", 2, {&typed, 1}, PositionEncoding::Utf16)),
      R"({"contentChanges":[{"range":{"end":{"character":4,"line":1},"start":{"character":4,"line":1}},"text":"a"}],"textDocument":{"uri":"file:///a","version":2}})");
  const LoggedPoint after_emoji{0, {5, 3, 2}};
  EXPECT_EQ(compact(sync_position(after_emoji, PositionEncoding::Utf8)),
            R"({"character":5,"line":0})");
  EXPECT_EQ(compact(sync_position(after_emoji, PositionEncoding::Utf16)),
            R"({"character":3,"line":0})");
  EXPECT_EQ(compact(sync_position(after_emoji, PositionEncoding::Utf32)),
            R"({"character":2,"line":0})");
  EXPECT_EQ(compact(did_open_params("file:///a", "rust", "")),
            R"({"textDocument":{"languageId":"rust","text":"","uri":"file:///a","version":1}})");
  EXPECT_EQ(compact(did_save_params("file:///a", std::nullopt)),
            R"({"textDocument":{"uri":"file:///a"}})");
  EXPECT_EQ(compact(did_save_params("file:///a", "t")),
            R"({"text":"t","textDocument":{"uri":"file:///a"}})");
  EXPECT_EQ(compact(did_close_params("file:///a")), R"({"textDocument":{"uri":"file:///a"}})");
}

}  // namespace
}  // namespace vem::core::lsp
