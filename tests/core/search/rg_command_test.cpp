// The ripgrep command line of a search, and what the search makes of the
// paths and the pattern errors ripgrep reports.

#include "core/search/rg_command.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/search_fixture.h"

namespace vem::core::search::rg {
namespace {

TEST(RgArgs, PlainLiteralSearch) {
  SearchOptions options;
  options.pattern = "foo";
  options.case_mode = CaseMode::Smart;
  options.max_file_bytes = 16777216;
  EXPECT_EQ(args(options, {}),
            (std::vector<std::string>{"--json", "--no-config", "--smart-case", "--fixed-strings",
                                      "--crlf", "--max-filesize=16777216", "--glob=!.git",
                                      "--regexp=foo", "--"}));
}

TEST(RgArgs, EveryOption) {
  SearchOptions options;
  options.pattern = "-e x";
  options.regex = true;
  options.whole_word = true;
  options.case_mode = CaseMode::Insensitive;
  options.hidden = true;
  options.no_ignore = true;
  options.max_file_bytes = 5;
  options.exclude = {" dist ", "", "*.min.js"};
  options.include = {"*.rs"};
  options.paths = {"src", "-rf"};
  const std::vector<std::string> workspace = {"target", "  "};
  EXPECT_EQ(args(options, workspace),
            (std::vector<std::string>{"--json", "--no-config", "--ignore-case", "--word-regexp",
                                      "--hidden", "--no-ignore", "--crlf", "--max-filesize=5",
                                      "--glob=!.git", "--glob=!target", "--glob=!dist",
                                      "--glob=!*.min.js", "--regexp=-e x", "--", "src", "-rf"}));
  options.case_mode = CaseMode::Sensitive;
  EXPECT_EQ(args(options, {})[2], "--case-sensitive");
}

TEST(RgResultPath, Cleaned) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"./src/a.rs", "src/a.rs"},         {"././a", "a"}, {"./", ""},
      {"src\\x.rs", "src/x.rs"},          {".\\a", "a"},  {"a/./b", "a/./b"},
      {"n\xe9.txt", "n\xEF\xBF\xBD.txt"}, {".", "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(result_path(c.bytes, true).text, c.text) << c.bytes;
  }
  EXPECT_FALSE(result_path("a", false).exact);
}

TEST(RgPatternError, FromRipgrepsOwnWords) {
  fixtures::TempTree tree;
  tree.write("a.txt", "x\n");
  const auto regex = fixtures::run_rg(tree.root(), {"--json", "--regexp=(", "--"});
  ASSERT_EQ(regex.status, 2);
  EXPECT_EQ(pattern_error(regex.err), "unclosed group") << regex.err;

  const auto glob = fixtures::run_rg(tree.root(), {"--json", "--glob=!{a", "--regexp=x", "--"});
  ASSERT_EQ(glob.status, 2);
  const auto message = pattern_error(glob.err);
  ASSERT_TRUE(message) << glob.err;
  EXPECT_FALSE(message->starts_with("error: "));
  EXPECT_FALSE(message->empty());

  const auto missing = fixtures::run_rg(tree.root(), {"--json", "--regexp=x", "--", "nope"});
  ASSERT_EQ(missing.status, 2);
  EXPECT_EQ(pattern_error(missing.err), std::nullopt);
}

TEST(RgPatternError, Lines) {
  EXPECT_EQ(pattern_error("regex parse error:\n    (\n    ^\nerror: unclosed group\n\n"),
            "unclosed group");
  EXPECT_EQ(pattern_error("regex parse error:\r\nerror: error: twice  \r\n"), "twice");
  EXPECT_EQ(pattern_error("regex parse error"), "regex parse error");
  EXPECT_EQ(pattern_error("rg: a: Permission denied"), std::nullopt);
}

}  // namespace
}  // namespace vem::core::search::rg
