// The reader of `rg --json` output: on what the installed ripgrep really
// writes for a fixture tree, and on hand-made lines for the cases ripgrep
// rarely or never produces.

#include "core/search/rg_json_reader.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/rg_message.h"
#include "core/search/search_fixture.h"

namespace vem::core::search::rg {
namespace {

using Kind = JsonReader::Result::Kind;
using fixtures::TempTree;

struct Read {
  std::vector<FileMatches> files;
  int unusable = 0;
};

Read read_all(const std::vector<std::string>& lines) {
  JsonReader reader;
  Read read;
  for (const std::string& line : lines) {
    JsonReader::Result result = reader.line(line);
    if (result.kind == Kind::Completed) read.files.push_back(std::move(result.file));
    if (result.kind == Kind::Unusable) ++read.unusable;
  }
  return read;
}

TEST(RgJsonReader, ReadsWhatRipgrepWrites) {
  TempTree tree;
  tree.write("a.txt", "hello world\nnothing\nhello again hello\n");
  tree.write("sub/b.txt", "x\xffhello\n");
  tree.write("n\xe9.txt", "say hello\n");
  tree.write("crlf.txt", "one\r\nhello\r\n");
  std::string late = "hello\n";
  for (int i = 0; i < 200000; ++i)
    late += "x\n";
  late += std::string("hello\0\n", 7);
  tree.write("late.bin", late);
  tree.write("long.txt", std::string(1000, 'a') + "hello" + std::string(1000, 'b') + "\n");

  const auto rg = fixtures::run_rg(tree.root(), {"--json", "--no-config", "--crlf", "hello"});
  ASSERT_EQ(rg.status, 0) << rg.err;
  const Read read = read_all(fixtures::split_lines(rg.out));
  EXPECT_EQ(read.unusable, 0);

  std::map<std::string, FileMatches> by_path;
  for (const FileMatches& file : read.files)
    by_path[file.path] = file;
  // The binary file had a match before its zero byte, and is still left out.
  ASSERT_EQ(by_path.size(), 5u) << rg.out;
  EXPECT_FALSE(by_path.contains("late.bin"));

  const FileMatches& a = by_path.at("a.txt");
  EXPECT_TRUE(a.path_exact);
  EXPECT_TRUE(a.text_exact);
  ASSERT_EQ(a.lines.size(), 2u);
  EXPECT_EQ(a.lines[0], LineMatch::build(1, "hello world", {{0, 5}}));
  EXPECT_EQ(a.lines[1].line, 3u);
  EXPECT_EQ(a.lines[1].ranges, (std::vector<MatchRange>{{0, 5}, {12, 17}}));

  const FileMatches& b = by_path.at("sub/b.txt");
  EXPECT_FALSE(b.text_exact);
  ASSERT_EQ(b.lines.size(), 1u);
  EXPECT_EQ(b.lines[0].text, "x\xEF\xBF\xBDhello");
  EXPECT_EQ(b.lines[0].ranges, (std::vector<MatchRange>{{2, 7}}));

  const FileMatches& name = by_path.at("n\xEF\xBF\xBD.txt");
  EXPECT_FALSE(name.path_exact);
  EXPECT_TRUE(name.text_exact);

  const FileMatches& crlf = by_path.at("crlf.txt");
  ASSERT_EQ(crlf.lines.size(), 1u);
  EXPECT_EQ(crlf.lines[0].line, 2u);
  EXPECT_EQ(crlf.lines[0].text, "hello");

  const LineMatch& long_line = by_path.at("long.txt").lines.at(0);
  EXPECT_EQ(long_line.offset, 900u);
  EXPECT_TRUE(long_line.truncated);
  EXPECT_EQ(long_line.matched, "hello");
}

TEST(RgJsonReader, ContextAndSummaryLinesReportNothing) {
  TempTree tree;
  tree.write("a.txt", "before\nhello\nafter\n");
  const auto rg =
      fixtures::run_rg(tree.root(), {"--json", "--no-config", "--context=1", "hello", "./a.txt"});
  ASSERT_EQ(rg.status, 0) << rg.err;
  const Read read = read_all(fixtures::split_lines(rg.out));
  EXPECT_EQ(read.unusable, 0);
  ASSERT_EQ(read.files.size(), 1u);
  // ripgrep was given "./a.txt" and says so; the path loses its "./".
  EXPECT_EQ(read.files[0].path, "a.txt");
  EXPECT_EQ(read.files[0].lines.size(), 1u);
}

std::string begin(std::string_view path) {
  return R"({"type":"begin","data":{"path":{"text":")" + std::string(path) + R"("}}})";
}
std::string end(std::string_view path, std::string_view binary = "null") {
  return R"({"type":"end","data":{"path":{"text":")" + std::string(path) +
         R"("},"binary_offset":)" + std::string(binary) + "}}";
}
std::string match(std::string_view path, std::string_view lines, std::string_view number,
                  std::string_view submatches) {
  return R"({"type":"match","data":{"path":{"text":")" + std::string(path) +
         R"("},"lines":{"text":")" + std::string(lines) + R"("},"line_number":)" +
         std::string(number) + R"(,"submatches":)" + std::string(submatches) + "}}";
}
const std::string kOne = R"([{"start":0,"end":1}])";

struct LinesCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> reported;  // paths of the completed files, in order
  std::vector<std::size_t> line_counts;
  int unusable;
};

class ReaderCases : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReaderCases, ReportsFilesOnlyThroughTheirEnd) {
  const LinesCase& c = GetParam();
  const Read read = read_all(c.lines);
  std::vector<std::string> paths;
  std::vector<std::size_t> counts;
  for (const FileMatches& file : read.files) {
    paths.push_back(file.path);
    counts.push_back(file.lines.size());
  }
  EXPECT_EQ(paths, c.reported);
  EXPECT_EQ(counts, c.line_counts);
  EXPECT_EQ(read.unusable, c.unusable);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReaderCases,
    ::testing::Values(
        LinesCase{"begin_without_end_is_dropped",
                  {begin("a"), match("a", "x\\n", "1", kOne), begin("b"),
                   match("b", "x\\n", "2", kOne), end("b")},
                  {"b"},
                  {1},
                  0},
        LinesCase{"match_without_begin_opens_the_file",
                  {match("a", "x\\n", "1", kOne), end("a")},
                  {"a"},
                  {1},
                  0},
        LinesCase{"end_of_another_path_drops_the_open_file",
                  {begin("a"), match("a", "x\\n", "1", kOne), end("b"),
                   match("a", "x\\n", "2", kOne), end("a")},
                  {"a"},
                  {1},
                  0},
        LinesCase{"binary_end_drops_the_file",
                  {begin("a"), match("a", "x\\n", "1", kOne), end("a", "12")},
                  {},
                  {},
                  0},
        LinesCase{"all_matches_unusable_reports_nothing",
                  {begin("a"), match("a", "x\\n", "null", kOne), end("a")},
                  {},
                  {},
                  1},
        LinesCase{"null_line_number_keeps_a_file_it_opened",
                  {match("a", "x\\n", "null", kOne), match("a", "y\\n", "2", kOne), end("a")},
                  {"a"},
                  {1},
                  1},
        LinesCase{"empty_submatches_keep_the_line",
                  {match("a", "x\\n", "1", "[]"), end("a")},
                  {"a"},
                  {1},
                  0},
        LinesCase{
            "submatch_past_the_line_is_dropped",
            {match("a", "abc\\n", "1", R"([{"start":1,"end":4}])"),
             match("a", "abc\\n", "2", R"([{"start":1,"end":4},{"start":3,"end":3}])"), end("a")},
            {"a"},
            {1},
            1},
        LinesCase{"match_for_another_path_is_unusable",
                  {begin("a"), match("b", "x\\n", "1", kOne), end("a")},
                  {},
                  {},
                  1},
        LinesCase{"leading_dot_slash_and_backslashes",
                  {begin(R"(./src\\x.rs)"), match("src/x.rs", "x\\n", "1", kOne), end("src/x.rs")},
                  {"src/x.rs"},
                  {1},
                  0},
        LinesCase{"context_and_summary_with_any_data",
                  {R"({"type":"context","data":[1,2,{"x":null}]})", R"({"type":"summary"})",
                   R"({"data":"whatever","type":"summary"})"},
                  {},
                  {},
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RgJsonReader, UnusableLines) {
  const std::vector<std::string> lines = {
      "",
      "not json",
      "[1,2]",
      R"({"type":"other","data":{}})",
      R"({"type":"begin"})",
      R"({"type":"begin","data":{"path":{}}})",
      R"({"type":"begin","data":{"path":"a"}})",
      R"({"type":"begin","data":{"path":{"text":"a"}}} x)",
      R"({"type":"begin","type":"begin","data":{"path":{"text":"a"}}})",
      R"({"type":"begin","data":{"path":{"text":"a"}},"data":{"path":{"text":"a"}}})",
      R"({"type":"begin","data":{"path":{"text":"a","text":"b"}}})",
      R"({"type":"begin","data":{"path":{"bytes":"YQ"}}})",
      R"({"type":"begin","data":{"path":{"bytes":"YR=="}}})",
      R"({"type":"begin","data":{"path":{"bytes":"Y@=="}}})",
      R"({"type":"begin","data":{"path":{"text":7}}})",
      R"({"type":"match","data":{"path":{"text":"a"},"lines":{"text":"x"},"submatches":[]}})",
      R"({"type":"match","data":{"path":{"text":"a"},"lines":{"text":"x"},"line_number":-1,"submatches":[]}})",
      R"({"type":"match","data":{"path":{"text":"a"},"lines":{"text":"x"},"line_number":1.0,"submatches":[]}})",
      R"({"type":"match","data":{"path":{"text":"a"},"lines":{"text":"x"},"line_number":1}})",
      R"({"type":"match","data":{"path":{"text":"a"},"lines":{"text":"x"},"line_number":1,"submatches":[{"start":0}]}})",
      R"({"type":"end","data":{"path":{"text":"a"},"binary_offset":"x"}})",
  };
  for (const std::string& line : lines) {
    JsonReader reader;
    EXPECT_EQ(reader.line(line).kind, Kind::Unusable) << line;
  }
  // Keys the reader does not use, and white space around the object, do no harm.
  JsonReader reader;
  EXPECT_EQ(reader
                .line(R"(  {"extra":[1],"data":{"path":{"text":"a"},"z":1},"type":"begin"} )"
                      "\t\r\n")
                .kind,
            Kind::Nothing);
}

TEST(RgJsonReader, InexactPathsMatchByTheirBytes) {
  // "n\xe9.txt" in base64, as ripgrep writes a name that is not UTF-8.
  const std::string path = R"({"bytes":"bukudHh0"})";
  const Read read = read_all({
      R"({"type":"begin","data":{"path":)" + path + "}}",
      R"({"type":"match","data":{"path":)" + path +
          R"(,"lines":{"text":"hi\n"},"line_number":4,"submatches":[{"start":0,"end":2}]}})",
      R"({"type":"end","data":{"path":)" + path + R"(,"binary_offset":null}})",
  });
  ASSERT_EQ(read.files.size(), 1u);
  EXPECT_EQ(read.files[0].path, "n\xEF\xBF\xBD.txt");
  EXPECT_FALSE(read.files[0].path_exact);
  EXPECT_EQ(read.unusable, 0);
}

TEST(RgData, Decode) {
  struct Case {
    std::optional<std::string> text;
    std::optional<std::string> bytes;
    std::optional<std::string> decoded;
    bool exact;
  };
  const std::vector<Case> cases = {
      {"plain", "ignored", "plain", true},
      {std::nullopt, "YQ==", "a", true},
      {std::nullopt, "YWJj", "abc", true},
      {std::nullopt, "", "", true},
      {std::nullopt, "/w==", "\xff", false},
      {std::nullopt, "YQ", std::nullopt, false},
      {std::nullopt, "YQ=", std::nullopt, false},
      {std::nullopt, "YQ===", std::nullopt, false},
      {std::nullopt, "YR==", std::nullopt, false},
      {std::nullopt, "_w==", std::nullopt, false},
      {std::nullopt, "YQ==\n", std::nullopt, false},
      {std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto decoded = Data{c.text, c.bytes}.decode();
    SCOPED_TRACE(c.bytes.value_or("<none>"));
    ASSERT_EQ(decoded.has_value(), c.decoded.has_value());
    if (!decoded) continue;
    EXPECT_EQ(decoded->bytes, *c.decoded);
    EXPECT_EQ(decoded->exact, c.exact);
  }
}

TEST(RgProblems, OneTextPerLine) {
  EXPECT_EQ(
      problems("rg: a: Permission denied (os error 13)\r\n   \nrg: rg: twice\n  rg: \nlast"),
      (std::vector<std::string>{"a: Permission denied (os error 13)", "twice", "rg:", "last"}));
  EXPECT_EQ(problems(""), std::vector<std::string>{});
  EXPECT_EQ(problems("\n\n"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vem::core::search::rg
