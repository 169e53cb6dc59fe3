// Reformat with real formatter programs: the text they print becomes one undo
// step of line edits, a selection reaches the program as range arguments,
// every way a run can fail is told and leaves the text alone, an edit made
// while the program runs wins, and the reasons a job does not start.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "core/lsp/servers.h"
#include "workbench/format/format_fixture.h"
#include "workbench/support/fake_platform.h"

namespace vem::workbench::format {
namespace {

using editor::selection::Range;
using testing::FormatWindowTest;

using FormattingTest = FormatWindowTest;

TEST_F(FormattingTest, ReformatAppliesTheProgramsTextAsOneUndoStep) {
  start_formatting(formatter(upper()));
  ASSERT_NE(open("a.rs", "fn main() {}\n\nlet x;\n"), nullptr);
  window->reformat(now);
  ASSERT_TRUE(window->is_formatting("a.rs"));
  EXPECT_EQ(window->format_jobs().begin()->second.label, "upper");
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(text("a.rs"), "FN MAIN() {}\n\nLET X;\n");
  EXPECT_TRUE(doc("a.rs")->dirty());
  EXPECT_TRUE(toasts().empty());
  // Nothing is written without a save.
  EXPECT_EQ(disk("a.rs"), "fn main() {}\n\nlet x;\n");
  // The unchanged middle line stays as it was, and one undo takes it all back.
  ASSERT_TRUE(doc("a.rs")->doc.undo());
  EXPECT_EQ(text("a.rs"), "fn main() {}\n\nlet x;\n");
}

TEST_F(FormattingTest, ATextAlreadyFormattedMakesNoUndoStep) {
  start_formatting(formatter(upper()));
  ASSERT_NE(open("a.rs", "FN X;\n"), nullptr);
  const std::uint64_t version = doc("a.rs")->doc.edit_count;
  window->reformat(now);
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(doc("a.rs")->doc.edit_count, version);
  EXPECT_FALSE(doc("a.rs")->doc.undo());
}

TEST_F(FormattingTest, TheProgramsCrlfTextKeepsTheDocumentsLineBreaks) {
  start_formatting(formatter(script("crlf", "printf 'A\\r\\nB\\r\\n'\n")));
  ASSERT_NE(open("a.rs", "a\r\nb\r\n"), nullptr);
  window->reformat(now);
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(text("a.rs"), "A\nB\n");
  EXPECT_TRUE(doc("a.rs")->doc.crlf);
}

TEST_F(FormattingTest, OneSelectionReachesTheProgramAsItsRangeArguments) {
  const std::filesystem::path args = tree.path() / "args";
  core::format::FormatterConfig config = formatter(
      script("ranged", "printf '%s\\n' \"$@\" > '" + args.string() + "'\nexec tr a-z A-Z\n"));
  config.args = std::vector<std::string>{"--file={file}"};
  config.range_args =
      std::vector<std::string>{"--lines={start_line}:{end_line}", "{start_offset}-{end_offset}"};
  start_formatting(config);
  ASSERT_NE(open("a.rs", "one\ntwo\nthree\n"), nullptr);
  const std::string file = "--file=" + (project / "a.rs").string() + "\n";
  // Backwards, from the start of line 3 to the "w" of line 2.
  select("a.rs", {Range::span(8, 5)});
  window->reformat(now);
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(test::TempTree::read(args), file + "--lines=2:2\n5-8\n");
  // A caret, or two selections, format the whole document.
  select("a.rs", {Range::span(1, 1)});
  window->reformat(now);
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(test::TempTree::read(args), file);
  select("a.rs", {Range::span(0, 1), Range::span(4, 5)});
  window->reformat(now);
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(test::TempTree::read(args), file);
}

TEST_F(FormattingTest, AFailedRunIsToldAndLeavesTheText) {
  struct Case {
    std::string program;
    std::optional<std::uint64_t> timeout;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {script("noisy", "echo 'error: expected item' >&2\necho ' at 1:1' >&2\nexit 2\n"),
       {},
       "a.rs was not formatted. noisy failed: error: expected item\n at 1:1"},
      {script("mute", "exit 1\n"), {}, "a.rs was not formatted. mute failed (exit status Some(1))"},
      {script("empty", "cat > /dev/null\n"), {}, "a.rs was not formatted. empty printed nothing"},
      {script("latin", "cat > /dev/null\nprintf 'caf\\351\\n'\n"),
       {},
       "a.rs was not formatted. latin printed text that is not UTF-8"},
      {script("slow", "exec sleep 30\n"), 1,
       "a.rs was not formatted. slow did not finish within 1 seconds and was stopped"},
  };
  start_formatting(std::nullopt);
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  for (const Case& each : cases) {
    ASSERT_TRUE(window->update_settings(
        [&](core::config::Settings& settings) {
          settings.formatters["rust"] = formatter(each.program);
          settings.formatters["rust"].timeout_seconds = each.timeout;
        },
        now));
    window->reformat(now);
    ASSERT_TRUE(finished("a.rs")) << each.notice;
    EXPECT_TRUE(toasted(each.notice)) << each.notice;
    EXPECT_EQ(window->notifications().toasts().back().level, notify::kWarning);
    EXPECT_EQ(text("a.rs"), "fn main() {}\n");
  }
}

TEST_F(FormattingTest, ABlankDocumentMayComeBackBlank) {
  start_formatting(formatter(script("empty", "cat > /dev/null\n")));
  ASSERT_NE(open("a.rs", "\n\n"), nullptr);
  window->reformat(now);
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(text("a.rs"), "");
  EXPECT_TRUE(toasts().empty());
}

TEST_F(FormattingTest, TypingWhileTheProgramRunsCancelsItAndKeepsTheTypedText) {
  start_formatting(formatter(gated()));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  window->reformat(now);
  ASSERT_TRUE(window->is_formatting("a.rs"));
  ASSERT_TRUE(tick_until([&] { return !test::TempTree::read(pid_file).empty(); }));
  const pid_t pid = std::stoi(test::TempTree::read(pid_file));
  type("a.rs", "// typed\n");
  // The next tick ends the program, which never sees the gate.
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(toasts(), std::vector<std::string>{
                          "a.rs changed while it was being formatted; it was left as it is."});
  EXPECT_EQ(text("a.rs"), "// typed\nfn main() {}\n");
}

TEST_F(FormattingTest, ClosingTheDocumentEndsItsJobSilently) {
  start_formatting(formatter(gated()));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  window->reformat(now);
  ASSERT_EQ(window->format_jobs().size(), 1U);
  const std::optional<documents::ViewId> view = window->documents().active_view();
  ASSERT_TRUE(view.has_value());
  window->close_views_now({*view});
  ASSERT_EQ(window->documents().get("a.rs"), nullptr);
  (void)window->process(now);
  EXPECT_TRUE(window->format_jobs().empty());
  // The cancelled run's outcome finds no job and tells nothing.
  for (int i = 0; i < 20; ++i) {
    (void)window->process(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(toasts().empty());
}

TEST_F(FormattingTest, ARunOfAnEarlierProjectOpeningIsDropped) {
  start_formatting(formatter(gated()));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  window->reformat(now);
  const std::uint64_t id = doc("a.rs")->id;
  const std::uint64_t version = window->format_jobs().at(id).version;
  const auto finished_message = [&](std::uint64_t epoch) {
    auto payload = std::make_unique<FormatFinished>();
    payload->document = id;
    payload->version = version;
    payload->result = result::Text{"stale\n"};
    return session::Message::seam(session::MessageKind::FormatFinished, epoch, std::move(payload));
  };
  window->handle(finished_message(window->epoch() + 1), now);
  EXPECT_TRUE(window->is_formatting("a.rs"));
  EXPECT_EQ(text("a.rs"), "fn main() {}\n");
  // The same result of this opening is applied; the program's own result,
  // once it comes, finds no job.
  window->handle(finished_message(window->epoch()), now);
  EXPECT_FALSE(window->is_formatting("a.rs"));
  EXPECT_EQ(text("a.rs"), "stale\n");
  tree.write("go", "");
  for (int i = 0; i < 20; ++i) {
    (void)window->process(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(text("a.rs"), "stale\n");
}

TEST_F(FormattingTest, AJobIsStartedOnceAndTheSaveWaitsForIt) {
  start_formatting(formatter(gated()));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  window->reformat(now);
  window->reformat(now);
  EXPECT_EQ(toasts(), std::vector<std::string>{"a.rs is being formatted already."});
  // Autosave leaves the document alone; a save is left to the job.
  window->autosave("a.rs");
  EXPECT_FALSE(doc("a.rs")->saving);
  EXPECT_EQ(window->save("a.rs", false), session::WriteStart::Queued);
  EXPECT_FALSE(doc("a.rs")->saving);
  EXPECT_TRUE(window->format_jobs().begin()->second.save_after);
  tree.write("go", "");
  ASSERT_TRUE(written("a.rs"));
  EXPECT_EQ(disk("a.rs"), "FN MAIN() {}\n");
  EXPECT_FALSE(doc("a.rs")->dirty());
}

TEST_F(FormattingTest, TheReasonsAJobDoesNotStartAreTold) {
  start_formatting(formatter(upper()));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  ASSERT_NE(open("notes.txt", "plain\n"), nullptr);
  struct Case {
    std::string file;
    std::optional<std::string> command;  // the Rust formatter
    std::optional<Range> selection;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"notes.txt", {}, {}, "No formatter is known for notes.txt."},
      {"a.rs", "none", {}, "Formatting is turned off for rust files."},
      {"a.rs", "language-server", {}, "No formatter or language server formats a.rs."},
      {"a.rs", "language-server", Range::span(0, 2),
       "No formatter or language server formats a selection of a.rs."},
      {"a.rs",
       "/nonexistent/fmtx",
       {},
       "a.rs was not formatted: /nonexistent/fmtx is not installed, and no language server "
       "formats it."},
      {"a.rs", upper(), Range::span(0, 2),
       "a.rs was not formatted: upper cannot format a selection, and no language server formats "
       "a selection of it."},
  };
  for (const Case& each : cases) {
    ASSERT_TRUE(window->update_settings(
        [&](core::config::Settings& settings) {
          if (each.command) settings.formatters["rust"] = formatter(*each.command);
        },
        now));
    window->documents().activate(each.file);
    select(each.file, {each.selection.value_or(Range::span(0, 0))});
    window->reformat(now);
    EXPECT_FALSE(window->is_formatting(each.file)) << each.notice;
    EXPECT_EQ(toasts().back(), each.notice);
    EXPECT_EQ(window->notifications().toasts().back().level, notify::kInfo);
  }
  ASSERT_TRUE(window->update_settings(
      [](core::config::Settings& settings) { settings.language_tools = false; }, now));
  window->documents().activate("a.rs");
  window->reformat(now);
  EXPECT_EQ(toasts().back(), "Language tools are turned off in the settings.");
}

TEST_F(FormattingTest, AProjectChoiceOfNoFormattingIsRespected) {
  start_formatting(std::nullopt);
  tree.write("project/.vemi/project.json", R"({"version": 1, "formatters": {"rust": "none"}})");
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  window->reformat(now);
  EXPECT_EQ(toasts().back(), "Formatting is turned off for rust files.");
}

TEST_F(FormattingTest, AnUntrustedProjectRunsNothingAndAsksOnce) {
  start_window_with(settings_with(formatter(upper())));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  window->reformat(now);
  EXPECT_FALSE(window->is_formatting("a.rs"));
  ASSERT_TRUE(window->question().has_value());
  EXPECT_NE(window->question()->first.message.find("upper"), std::string::npos);
  EXPECT_TRUE(toasts().empty());
  // "Not Now": the next Reformat only tells.
  (void)window->take_question();
  window->decline_language_tools();
  window->reformat(now);
  EXPECT_FALSE(window->is_formatting("a.rs"));
  EXPECT_EQ(toasts(), std::vector<std::string>{
                          "Language tools have not been allowed for this project (Restart "
                          "Language Servers asks again)."});
  EXPECT_EQ(text("a.rs"), "fn main() {}\n");
}

TEST_F(FormattingTest, TheCommandFormatsTheActiveDocument) {
  start_formatting(formatter(upper()));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  test::FakePlatform platform;
  ASSERT_TRUE(window->execute(CommandId::EditorReformat, platform, now));
  ASSERT_TRUE(finished("a.rs"));
  EXPECT_EQ(text("a.rs"), "FN MAIN() {}\n");
}

TEST_F(FormattingTest, RustfmtFromTheBuiltInTableFormatsARustFile) {
  if (!core::lsp::servers::ServerLookup::system().on_path("rustfmt")) {
    GTEST_SKIP() << "rustfmt is not installed";
  }
  start_formatting(std::nullopt);
  ASSERT_NE(open("main.rs", "fn main(){let x=1;\n  println!(\"{}\",x);}\n"), nullptr);
  window->reformat(now);
  ASSERT_TRUE(finished("main.rs"));
  EXPECT_EQ(toasts(), std::vector<std::string>{});
  EXPECT_EQ(text("main.rs"), "fn main() {\n    let x = 1;\n    println!(\"{}\", x);\n}\n");
}

}  // namespace
}  // namespace vem::workbench::format
