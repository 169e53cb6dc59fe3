// What a finished formatter run means, in the words the user is shown, and
// the positions formatting passes to programs and servers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "workbench/format/format_answer.h"
#include "workbench/format/format_positions.h"
#include "workbench/format/format_run.h"
#include "workbench/language/checked_positions.h"

namespace vem::workbench::format {
namespace {

using core::process::ToolOutput;
using Outcome = core::Result<ToolOutput>;

ToolOutput exited(std::optional<int> code, std::string out, std::string err = {}) {
  return ToolOutput{std::move(out), std::move(err), code};
}

struct OutcomeCase {
  const char* what;
  Outcome ran;
  bool input_blank;
  FormatResult expected;
};

TEST(FormatOutcomeTest, EveryEndOfARunHasItsOwnWords) {
  const std::string long_line(700, 'x');
  const std::vector<OutcomeCase> cases = {
      {"formatted text", exited(0, "FN MAIN() {}\n"), false, result::Text{"FN MAIN() {}\n"}},
      {"a blank output of a blank input", exited(0, ""), true, result::Text{""}},
      {"nothing printed", exited(0, " \n\t\n"), false, result::Failed{"fmtx printed nothing"}},
      {"not UTF-8", exited(0, "a\xff"), false,
       result::Failed{"fmtx printed text that is not UTF-8"}},
      {"exit 1, silent", exited(1, "", " \n"), false,
       result::Failed{"fmtx failed (exit status Some(1))"}},
      {"killed by a signal", exited(std::nullopt, "", ""), false,
       result::Failed{"fmtx failed (exit status None)"}},
      {"the first five lines that say something, untrimmed",
       exited(2, "", "\n  one\r\n\ntwo\nthree\r\n \nfour\nfive\nsix\n"), false,
       result::Failed{"fmtx failed:   one\ntwo\nthree\nfour\nfive"}},
      {"a lone carriage return stays in its line", exited(2, "", "a\rb\n"), false,
       result::Failed{"fmtx failed: a\rb"}},
      {"cut to 600 characters", exited(3, "", long_line), false,
       result::Failed{"fmtx failed: " + std::string(600, 'x')}},
      {"invalid bytes on standard error are replaced", exited(3, "", "bad \xff"), false,
       result::Failed{"fmtx failed: bad \xEF\xBF\xBD"}},
      {"not installed", std::unexpected(core::CoreError::ToolMissing{"/x/fmtx"}), false,
       result::Failed{"fmtx is not installed"}},
      {"time-out", std::unexpected(core::CoreError::Timeout{7}), false,
       result::Failed{"fmtx did not finish within 7 seconds and was stopped"}},
      {"cancelled", std::unexpected(core::CoreError::Cancelled{}), false,
       result::Failed{"cancelled"}},
      {"any other failure", std::unexpected(core::CoreError::io_message("broken pipe")), false,
       result::Failed{"fmtx could not be run: I/O error: broken pipe"}},
  };
  for (const OutcomeCase& each : cases) {
    EXPECT_EQ(run_outcome("fmtx", each.ran, each.input_blank), each.expected) << each.what;
  }
}

TEST(FormatOutcomeTest, AServerAnswerIsEditsAnErrorOrUnreadable) {
  const auto value = [](std::string_view text) { return core::json::parse(text).value(); };
  using Answer = std::variant<core::json::Value, std::string>;
  EXPECT_EQ(answer_result(Answer{std::string("boom")}, core::lsp::PositionEncoding::Utf8),
            FormatResult(result::Failed{"boom"}));
  EXPECT_EQ(answer_result(Answer{core::json::Value()}, core::lsp::PositionEncoding::Utf8),
            FormatResult(result::Edits{{}, core::lsp::PositionEncoding::Utf8}));
  const FormatResult edits = answer_result(
      Answer{value(R"([{"range":{"start":{"line":0,"character":1},"end":{"line":0,"character":2}},)"
                   R"("newText":"X"}])")},
      core::lsp::PositionEncoding::Utf32);
  ASSERT_TRUE(std::holds_alternative<result::Edits>(edits));
  EXPECT_EQ(std::get<result::Edits>(edits).edits.size(), 1U);
  EXPECT_EQ(std::get<result::Edits>(edits).encoding, core::lsp::PositionEncoding::Utf32);
  EXPECT_EQ(answer_result(Answer{value(R"({"edits":[]})")}, core::lsp::PositionEncoding::Utf16),
            FormatResult(result::Failed{"it sent an edit that cannot be read"}));
}

TEST(FormatPositionsTest, ASelectionGivesLinesAndUtf16Offsets) {
  // "a😀b\n" then "cd\n" then "ef": the emoji is two UTF-16 units.
  const editor::text::Rope text(
      "a\xF0\x9F\x98\x80"
      "b\ncd\nef");
  // Inside one line: equal lines.
  const core::format::FormatRange inside = range_info(text, 1, 3);
  EXPECT_EQ(inside.start_line, 1U);
  EXPECT_EQ(inside.end_line, 1U);
  EXPECT_EQ(inside.start_offset, 1U);
  EXPECT_EQ(inside.end_offset, 4U);
  // Ending at the start of line 3 takes in lines 1 and 2 only.
  const core::format::FormatRange to_line_start = range_info(text, 0, 7);
  EXPECT_EQ(to_line_start.start_line, 1U);
  EXPECT_EQ(to_line_start.end_line, 2U);
  EXPECT_EQ(to_line_start.end_offset, 8U);
  // One character into line 3 takes it in.
  EXPECT_EQ(range_info(text, 0, 8).end_line, 3U);
  // A caret at a line start is not moved back before its own line.
  EXPECT_EQ(range_info(text, 4, 4).end_line, 2U);
}

TEST(FormatPositionsTest, ServerPositionsCountTheServersUnit) {
  const editor::text::Rope text(
      "a\xF0\x9F\x98\x80"
      "b\nx");
  const auto at = [&](std::size_t index, core::lsp::PositionEncoding encoding) {
    const core::json::Value position = language::server_position(text, index, encoding);
    return std::pair{position.if_object()->find("line")->if_int64().value(),
                     position.if_object()->find("character")->if_int64().value()};
  };
  EXPECT_EQ(at(2, core::lsp::PositionEncoding::Utf16),
            (std::pair<std::int64_t, std::int64_t>{0, 3}));
  EXPECT_EQ(at(2, core::lsp::PositionEncoding::Utf8),
            (std::pair<std::int64_t, std::int64_t>{0, 5}));
  EXPECT_EQ(at(2, core::lsp::PositionEncoding::Utf32),
            (std::pair<std::int64_t, std::int64_t>{0, 2}));
  // Past the end: the end.
  EXPECT_EQ(at(99, core::lsp::PositionEncoding::Utf16),
            (std::pair<std::int64_t, std::int64_t>{1, 1}));
}

TEST(FormatPositionsTest, CheckedIndicesRefuseWhatIsNotInTheText) {
  using core::lsp::PositionEncoding;
  // Three lines: "a😀b", "cd", "".
  const editor::text::Rope text(
      "a\xF0\x9F\x98\x80"
      "b\ncd\n");
  struct Case {
    std::uint32_t line;
    std::uint32_t column;
    PositionEncoding encoding;
    std::optional<std::size_t> expected;
  };
  const std::vector<Case> cases = {
      {0, 1, PositionEncoding::Utf16, 1},
      {0, 2, PositionEncoding::Utf16, std::nullopt},  // inside the surrogate pair
      {0, 3, PositionEncoding::Utf16, 2},
      {0, 3, PositionEncoding::Utf8, std::nullopt},  // inside the four bytes
      {0, 5, PositionEncoding::Utf8, 2},
      {0, 2, PositionEncoding::Utf32, 2},
      {1, 1000, PositionEncoding::Utf16, 6},  // past the line's end: its end
      {3, 0, PositionEncoding::Utf16, 7},     // the end of the text
      {3, 1, PositionEncoding::Utf16, std::nullopt},
      {4, 0, PositionEncoding::Utf16, std::nullopt},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(language::checked_char_of(text, each.line, each.column, each.encoding), each.expected)
        << each.line << ":" << each.column;
  }
}

TEST(FormatPositionsTest, OneBadEditRefusesTheWholeList) {
  const editor::text::Rope text("abc\ndef");
  const auto edit = [](std::uint32_t l1, std::uint32_t c1, std::uint32_t l2, std::uint32_t c2) {
    return core::lsp::types::TextEdit{{{l1, c1}, {l2, c2}}, "X"};
  };
  const std::optional<std::vector<editor::document::Repl>> good = language::checked_char_edits(
      text, {edit(1, 0, 1, 1), edit(0, 1, 0, 2)}, core::lsp::PositionEncoding::Utf16);
  ASSERT_TRUE(good.has_value());
  ASSERT_EQ(good->size(), 2U);
  // The given order is kept.
  EXPECT_EQ((*good)[0].start, 4U);
  EXPECT_EQ((*good)[1].end, 2U);
  EXPECT_FALSE(language::checked_char_edits(text, {edit(0, 0, 0, 1), edit(9, 0, 9, 1)},
                                            core::lsp::PositionEncoding::Utf16));
  EXPECT_FALSE(
      language::checked_char_edits(text, {edit(1, 2, 0, 1)}, core::lsp::PositionEncoding::Utf16));
}

}  // namespace
}  // namespace vem::workbench::format
