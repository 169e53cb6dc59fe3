// The built-in engine and the real ripgrep, each run as a search in files,
// on the same fixture tree: the same files, lines and match
// ranges for each query, except where the two regular-expression dialects
// are known to differ (listed with the reason).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/engine_fixture.h"
#include "core/search/search_fixture.h"

namespace vem::core::search {
namespace {

using fixtures::TempTree;

// What both engines must agree on for one file.
struct Found {
  std::vector<LineMatch> lines;
  bool path_exact = true;
  friend bool operator==(const Found&, const Found&) = default;
};
using Results = std::map<std::string, Found>;

void PrintTo(const Found& found, std::ostream* out) {
  for (const LineMatch& line : found.lines) {
    *out << "\n    " << line.line << " @" << line.offset << (line.truncated ? "+" : "") << " [";
    for (const MatchRange& range : line.ranges)
      *out << range.start << ".." << range.end << " ";
    *out << "] " << line.text.substr(0, 60);
  }
}

struct Outcomes {
  Results files;
  Outcome outcome;
};

Outcomes run(const TempTree& tree, const SearchOptions& options,
             std::optional<std::filesystem::path> ripgrep) {
  const fixtures::SearchRun run = fixtures::search(tree.root(), options, {}, 0, std::move(ripgrep));
  Outcomes out;
  out.outcome = run.summary.outcome;
  EXPECT_EQ(run.summary.skipped_lines, 0u);
  for (const FileMatches& file : run.files())
    out.files[file.path] = Found{file.lines, file.path_exact};
  return out;
}

Outcomes with_ripgrep(const TempTree& tree, const SearchOptions& options) {
  return run(tree, options, "rg");
}

Outcomes built_in(const TempTree& tree, const SearchOptions& options) {
  return run(tree, options, std::nullopt);
}

void make_fixture(const TempTree& tree) {
  tree.mkdir(".git");
  tree.write(".gitignore", "ignored/\n*.log\n");
  tree.write(".ignore", "private.txt\n");
  tree.write("ignored/a.txt", "hello\n");
  tree.write("debug.log", "hello\n");
  tree.write("private.txt", "hello\n");
  tree.write(".hidden.txt", "hello\n");
  tree.write("excluded/a.txt", "hello\n");
  tree.write("plain.txt",
             "hello world\nHello World\nHELLO\nsay hello, hello again\na.b axb\nnothing here\n");
  tree.write("words.txt", "ab ab_c ab-c (ab) xab éab é ab\nsinging ringing éclair\n");
  tree.write("unicode.txt", "école ÉCOLE Straße\nжук ЖУК\n");
  tree.write("crlf.txt", "foo bar\r\nbar\r\nend foo\r\n");
  tree.write("lines.txt", "foo\nbar\nfoo bar\n");
  tree.write("latin1.txt", "caf\xE9 hello\n");
  tree.write("n\xE9.txt", "hello there\n");
  tree.write("binary.dat", std::string("hello\0world\n", 12));
  std::string late = "hello\n";
  // Past the first buffer ripgrep reads, so that it reports the match
  // before the zero byte and only then finds the file binary.
  for (int i = 0; i < 6000; ++i)
    late += "filler line\n";
  late += std::string("hello\0\n", 7);
  tree.write("late_binary.dat", late);
  tree.write("long.txt", std::string(5000, 'x') + " hello " + std::string(100000, 'y') + "\n");
  tree.write("deep/er/still/file.txt", "hello from below\n");
}

struct Query {
  const char* name;
  std::string pattern;
  bool regex = false;
  CaseMode mode = CaseMode::Sensitive;
  bool whole_word = false;
  const char* difference = nullptr;  // why the engines differ, when they do
};

class Agreement : public ::testing::TestWithParam<Query> {};

TEST_P(Agreement, SameResults) {
  const Query& query = GetParam();
  TempTree tree;
  make_fixture(tree);
  SearchOptions options;
  options.pattern = query.pattern;
  options.regex = query.regex;
  options.case_mode = query.mode;
  options.whole_word = query.whole_word;
  options.exclude = {"excluded"};
  options.max_file_bytes = 1 << 24;
  options.max_results = 100000;

  const Outcomes rg = with_ripgrep(tree, options);
  const Outcomes ours = built_in(tree, options);
  if (query.difference != nullptr) {
    EXPECT_NE(ours.files, rg.files) << query.difference;
    return;
  }
  EXPECT_EQ(ours.outcome, rg.outcome);
  EXPECT_EQ(ours.files, rg.files);
  EXPECT_FALSE(ours.files.contains("ignored/a.txt"));
  EXPECT_FALSE(ours.files.contains(".hidden.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Queries, Agreement,
    ::testing::Values(
        Query{"literal", "hello"}, Query{"literal_with_meta_characters", "a.b"},
        Query{"literal_not_found", "absent"}, Query{"regex", "hel+o", true},
        Query{"regex_dot", "a.b", true}, Query{"regex_anchors", "^foo|bar$", true},
        Query{"regex_crlf_end", "bar$", true},
        Query{"regex_alternatives_and_groups", "(sing|ring)ing", true},
        Query{"regex_unicode_word_class", R"(\w+clair)", true},
        Query{"regex_unicode_classes", R"(\w+\s\p{Lu}+)", true},
        Query{"regex_named_group", R"((?P<w>h)ello)", true},
        Query{"regex_across_lines_finds_nothing", R"(foo\s+bar\s+foo)", true},
        Query{"insensitive", "hello", false, CaseMode::Insensitive},
        Query{"insensitive_unicode", "école", false, CaseMode::Insensitive},
        Query{"insensitive_cyrillic", "жук", true, CaseMode::Insensitive},
        Query{"smart_lower", "hello", false, CaseMode::Smart},
        Query{"smart_upper", "Hello", false, CaseMode::Smart},
        Query{"whole_word", "ab", false, CaseMode::Sensitive, true},
        Query{"whole_word_regex", "r[a-z]+g", true, CaseMode::Sensitive, true},
        Query{"whole_word_unicode", "clair", false, CaseMode::Sensitive, true},
        Query{"ascii_word_boundary", R"(\bab)", true, CaseMode::Sensitive, false,
              "\\b is Unicode-aware in ripgrep and ASCII-only in RE2: \"éab\" matches only in RE2"},
        Query{"empty_match_after_a_match", "o*", true, CaseMode::Sensitive, false,
              "after a match ending at n an empty match at n is reported here, not by ripgrep"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Agreement, MultiLinePatterns) {
  TempTree tree;
  make_fixture(tree);
  SearchOptions options;
  options.pattern = "foo\\nbar";
  options.regex = true;
  options.max_file_bytes = 1 << 24;
  options.max_results = 100;
  // ripgrep refuses a line feed outside multi-line mode, in words that are
  // not those of a pattern error: the search finishes with its complaint
  // as a problem. The built-in engine takes the pattern and, matching line
  // by line, never finds it.
  const fixtures::SearchRun rg = fixtures::search(tree.root(), options, {}, 0, "rg");
  EXPECT_EQ(rg.summary.outcome, Outcome::finished());
  ASSERT_FALSE(rg.summary.problems.empty());
  EXPECT_NE(rg.summary.problems[0].find("not allowed"), std::string::npos);
  EXPECT_TRUE(rg.batches.empty());
  const Outcomes ours = built_in(tree, options);
  EXPECT_EQ(ours.outcome, Outcome::finished());
  EXPECT_TRUE(ours.files.empty());
}

}  // namespace
}  // namespace vem::core::search
