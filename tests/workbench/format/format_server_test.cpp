// Formatting by a language server: the scripted fake server, a real child
// process, answers "textDocument/formatting" and "textDocument/rangeFormatting"
// with edits, errors, unreadable or impossible edits, or not at all.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "workbench/format/format_fixture.h"

namespace vem::workbench::format {
namespace {

using editor::selection::Range;
using testing::FormatWindowTest;

using FormatServerTest = FormatWindowTest;

const core::json::Value& member_of(const core::json::Value& value, std::string_view key) {
  static const core::json::Value kFormatNull;
  const core::json::Object* object = value.if_object();
  const core::json::Value* found = object != nullptr ? object->find(key) : nullptr;
  return found != nullptr ? *found : kFormatNull;
}

TEST_F(FormatServerTest, TheServerFormatsTheWholeDocument) {
  start_with_server({"--format"}, formatter("language-server"));
  ASSERT_NE(open_served("a.rs", "fn main() {}\nlet x;\n"), nullptr);
  window->reformat(now);
  ASSERT_TRUE(window->is_formatting("a.rs"));
  EXPECT_EQ(window->format_jobs().begin()->second.label, "The language server");
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(text("a.rs"), "FN MAIN() {}\nLET X;\n");
  EXPECT_TRUE(toasts().empty());
  const std::vector<core::json::Value> asked = received("textDocument/formatting");
  ASSERT_EQ(asked.size(), 1U);
  const core::json::Value& options = member_of(member_of(asked[0], "params"), "options");
  EXPECT_EQ(member_of(options, "tabSize").if_int64(), 4);
  ASSERT_NE(member_of(options, "insertSpaces").if_bool(), nullptr);
  EXPECT_TRUE(*member_of(options, "insertSpaces").if_bool());
}

TEST_F(FormatServerTest, AProgramWithoutRangeArgumentsLeavesASelectionToTheServer) {
  // The formatter program would upper-case everything; the server only the range.
  start_with_server({"--format"}, formatter(upper()));
  ASSERT_NE(open_served("a.rs", "one\ntwo\nthree\n"), nullptr);
  select("a.rs", {Range::span(4, 7)});
  window->reformat(now);
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(text("a.rs"), "one\nTWO\nthree\n");
  const std::vector<core::json::Value> asked = received("textDocument/rangeFormatting");
  ASSERT_EQ(asked.size(), 1U);
  const core::json::Value& range = member_of(member_of(asked[0], "params"), "range");
  EXPECT_EQ(member_of(member_of(range, "start"), "line").if_int64(), 1);
  EXPECT_EQ(member_of(member_of(range, "end"), "character").if_int64(), 3);
}

TEST_F(FormatServerTest, AFormatterThatIsNotInstalledLeavesTheDocumentToTheServer) {
  start_with_server({"--format"}, formatter("/nonexistent/fmtx"));
  ASSERT_NE(open_served("a.rs", "fn main() {}\n"), nullptr);
  window->reformat(now);
  ASSERT_TRUE(window->is_formatting("a.rs"));
  EXPECT_EQ(window->format_jobs().begin()->second.label, "The language server");
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(text("a.rs"), "FN MAIN() {}\n");
}

TEST_F(FormatServerTest, AnswersThatCannotBeAppliedAreToldAndChangeNothing) {
  struct Case {
    std::string mode;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"error", "a.rs was not formatted. cannot format"},
      {"unreadable", "a.rs was not formatted. it sent an edit that cannot be read"},
      {"outside",
       "a.rs was not formatted: The language server sent edits for places that are not in the "
       "text."},
      {"overlap", "a.rs was not formatted: The language server sent edits that overlap."},
  };
  for (const Case& each : cases) {
    if (window) window->shutdown(now);
    window.reset();
    std::filesystem::remove(server_log);
    start_with_server({"--format=" + each.mode}, formatter("language-server"));
    // A file of its own per window: the next window restores the tabs the
    // last one left, and a restored file must not meet this one's writing.
    const std::string name = each.mode + ".rs";
    ASSERT_NE(open_served(name, "fn main() {}\n"), nullptr) << each.mode;
    window->reformat(now);
    ASSERT_TRUE(finished(name)) << each.mode;
    std::string notice = each.notice;
    notice.replace(0, 4, name);
    EXPECT_EQ(toasts(), std::vector<std::string>{notice}) << each.mode;
    ASSERT_FALSE(window->notifications().toasts().empty());
    EXPECT_EQ(window->notifications().toasts().back().level, notify::kWarning);
    EXPECT_EQ(text(name), "fn main() {}\n") << each.mode;
  }
}

TEST_F(FormatServerTest, AServerThatDoesNotAnswerIsGivenFifteenSeconds) {
  start_with_server({"--format=silent"}, formatter("language-server"));
  ASSERT_NE(open_served("a.rs", "fn main() {}\n"), nullptr);
  window->reformat(now);
  ASSERT_TRUE(window->is_formatting("a.rs"));
  // The tick wakes the window for the deadline.
  const std::optional<session::Delay> wait = window->process(now);
  ASSERT_TRUE(wait.has_value());
  EXPECT_LE(*wait, std::chrono::seconds(15));
  now += std::chrono::seconds(14);
  (void)window->process(now);
  EXPECT_TRUE(window->is_formatting("a.rs"));
  now += std::chrono::seconds(2);
  (void)window->process(now);
  EXPECT_FALSE(window->is_formatting("a.rs"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"a.rs was not formatted: The language server did "
                                               "not answer within 15 seconds."});
  // An answer that comes after that finds no job.
  window->finish_format(doc("a.rs")->id, doc("a.rs")->doc.edit_count, result::Text{"late\n"}, now);
  EXPECT_EQ(text("a.rs"), "fn main() {}\n");
}

TEST_F(FormatServerTest, AFormatOnSaveThatTimesOutStillWrites) {
  start_with_server({"--format=silent"}, formatter("language-server"));
  ASSERT_TRUE(window->update_settings(
      [](core::config::Settings& settings) { settings.format_on_save = true; }, now));
  ASSERT_NE(open_served("a.rs", "fn main() {}\n"), nullptr);
  type("a.rs", "x");
  window->save("a.rs", false);
  ASSERT_TRUE(window->is_formatting("a.rs"));
  // Well past the deadline, whatever the clock read when the save began.
  now += std::chrono::seconds(60);
  ASSERT_TRUE(written("a.rs"));
  EXPECT_EQ(disk("a.rs"), "xfn main() {}\n");
}

}  // namespace
}  // namespace vem::workbench::format
