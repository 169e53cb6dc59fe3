#include <gtest/gtest.h>

#include "core/git/patch.h"

namespace vem::core::git::patch {
namespace {

TEST(ParseDiff, EmptyOutput) {
  EXPECT_TRUE(parse_diffs("").value().empty());
  EXPECT_EQ(parse_file_diff("").value(), std::nullopt);
  EXPECT_TRUE(parse_diffs("warning: noise\n").value().empty());
}

TEST(ParseDiff, NewFile) {
  const std::string text =
      "diff --git a/n.txt b/n.txt\n"
      "new file mode 100644\n"
      "index 0000000..1111111\n"
      "--- /dev/null\n"
      "+++ b/n.txt\n"
      "@@ -0,0 +1,2 @@\n"
      "+one\n"
      "+two\n";
  auto diff = parse_file_diff(text);
  ASSERT_TRUE(diff && *diff) << (diff ? "" : diff.error().to_string());
  const FileDiff& file = **diff;
  EXPECT_EQ(file.status, FileStatus::NewFile);
  EXPECT_EQ(file.new_mode, "100644");
  EXPECT_EQ(file.old_mode, std::nullopt);
  EXPECT_EQ(file.old_path, "n.txt");
  EXPECT_EQ(file.new_path, "n.txt");
  ASSERT_EQ(file.hunks.size(), 1u);
  const Hunk& hunk = file.hunks[0];
  EXPECT_EQ(hunk.lines[0], (PatchLine{LineKind::Added, std::nullopt, 0, "one\n", false}));
  EXPECT_EQ(hunk.lines[1], (PatchLine{LineKind::Added, std::nullopt, 1, "two\n", false}));
}

TEST(ParseDiff, HunksLinesAndMarkers) {
  const std::string text =
      "diff --git a/f b/f\n"
      "index 1111111..2222222 100644\n"
      "--- a/f\n"
      "+++ b/f\n"
      "@@ -3 +3 @@\n"
      " x\n"
      "@@ -1,2 +1,2 @@ fn main()\n"
      " a\r\n"
      "\n"
      "@@ -9,1 +9,1 @@\n"
      "-old\n"
      "\\ No newline at end of file\n"
      "+new\n"
      "\\ No newline at end of file\n";
  auto diffs = parse_diffs(text);
  ASSERT_TRUE(diffs) << diffs.error().to_string();
  const FileDiff& file = diffs->at(0);
  EXPECT_EQ(file.old_mode, "100644");
  EXPECT_EQ(file.new_mode, "100644");
  ASSERT_EQ(file.hunks.size(), 3u);
  EXPECT_EQ(file.hunks[0].old_count, 1u);
  EXPECT_EQ(file.hunks[0].new_count, 1u);
  EXPECT_EQ(file.hunks[0].lines[0].old_line, 2u);
  EXPECT_EQ(file.hunks[1].heading, " fn main()");
  EXPECT_EQ(file.hunks[1].lines[0].text(), "a");
  EXPECT_EQ(file.hunks[1].lines[1], (PatchLine{LineKind::Context, 1, 1, "\n", false}));
  EXPECT_EQ(file.hunks[2].lines[0], (PatchLine{LineKind::Removed, 8, std::nullopt, "old", true}));
  EXPECT_EQ(file.hunks[2].lines[1], (PatchLine{LineKind::Added, std::nullopt, 8, "new", true}));
  EXPECT_EQ(file.hunks[2].lines[1].text(), "new");
}

TEST(ParseDiff, MalformedDiffsAreRejectedWhole) {
  const std::string head = "diff --git a/f b/f\n--- a/f\n+++ b/f\n";
  struct Case {
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases{
      {head + "@@ -1,1 +1,2 @@\n a\n b\n", "hunk longer than its header"},
      {head + "@@ -1,2 +1,2 @@\n a\nxyz\n", "short hunk"},
      {head + "@@ -1,2 +1,2 @@\n a\n@@ -5 +5 @@\n", "short hunk"},
      {head + "@@ -x +1 @@\n", "hunk header"},
      {head + "@@ -1 +1\n", "hunk header"},
      {head + "@@ -1,- +1 @@\n", "hunk header"},
      {"diff --git a/f b/f\n--- c/f\n", "quoted path"},
      {"diff --git a/f b/f\n+++ a/f\n", "quoted path"},
      {"diff --git a/f b/f\n--- \"a/bad\\q\"\n", "quoted path"},
  };
  for (const Case& c : cases) {
    auto diffs = parse_diffs(c.text);
    ASSERT_FALSE(diffs) << c.text;
    EXPECT_EQ(diffs.error().to_string(), "git failed: unexpected diff output: " + c.reason);
  }
  auto two = parse_file_diff(head + "diff --git a/g b/g\n");
  ASSERT_FALSE(two);
  EXPECT_EQ(two.error().to_string(), "git failed: unexpected diff output: more than one file");
  // After the last expected line a stray line is a header line of no meaning.
  EXPECT_TRUE(parse_diffs(head + "@@ -1,2 +1,2 @@\n a\n b\nxyz\n"));
}

TEST(ParseDiff, QuotedNamesAreDecoded) {
  const std::string text =
      "diff --git \"a/tab\\there\" \"b/tab\\there\"\n"
      "--- \"a/tab\\there\"\n"
      "+++ \"b/tab\\there\"\n"
      "@@ -1 +1 @@\n-a\n+b\n"
      "diff --git a/x b/y\n"
      "similarity index 90%\n"
      "rename from \"q\\\"uote\\\\\"\n"
      "rename to \"\\303\\274\\377\\n\"\n";
  auto diffs = parse_diffs(text);
  ASSERT_TRUE(diffs) << diffs.error().to_string();
  EXPECT_EQ(diffs->at(0).old_path, "tab\there");
  EXPECT_EQ(diffs->at(0).new_path, "tab\there");
  EXPECT_EQ(diffs->at(1).old_path, "q\"uote\\");
  EXPECT_EQ(diffs->at(1).new_path, "\xc3\xbc\xff\n");
}

TEST(ParseDiff, BinaryFiles) {
  auto diff = parse_file_diff(
      "diff --git a/b.bin b/b.bin\nindex 1..2 100644\nBinary files a/b.bin and b/b.bin differ\n");
  ASSERT_TRUE(diff && *diff);
  EXPECT_TRUE((*diff)->binary);
  EXPECT_TRUE((*diff)->hunks.empty());
}

TEST(HeaderPath, Cases) {
  EXPECT_EQ(header_path("a/x y\t\n", "a/"), "x y");
  EXPECT_EQ(header_path("/dev/null\n", "a/"), "");
  EXPECT_EQ(header_path("", "a/"), std::nullopt);
  EXPECT_EQ(header_path("a", "a/"), std::nullopt);
  EXPECT_EQ(header_path("\"b/x\"", "a/"), std::nullopt);
  EXPECT_EQ(header_path("\"a/\\001\"", "a/"), "\x01");
  EXPECT_EQ(header_path("a/\xff\n", "a/"), "\xff");
}

TEST(ParseRange, Cases) {
  using Range = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
  EXPECT_EQ(parse_range("3"), (Range{{3, 1}}));
  EXPECT_EQ(parse_range("+3,0"), (Range{{3, 0}}));
  for (const std::string& bad :
       std::vector<std::string>{"", "+", "-1", "1,", "1,x", "99999999999999999999999"}) {
    EXPECT_EQ(parse_range(bad), std::nullopt) << bad;
  }
}

TEST(CQuoting, RoundTrips) {
  for (const std::string& path :
       std::vector<std::string>{std::string("plain/fünf"), std::string("a\"b\\c\td\ne\x01\x7f")}) {
    const std::string quoted = quote_c_style(path);
    if (quoted == path) continue;
    EXPECT_EQ(unquote_c_style(quoted), path);
  }
  EXPECT_EQ(quote_c_style("x\ty"), "\"x\\ty\"");
  EXPECT_EQ(unquote_c_style("\"\\8\""), std::nullopt);
  EXPECT_EQ(unquote_c_style("\"a\"b\""), std::nullopt);
  EXPECT_EQ(unquote_c_style("\"a\\\""), std::nullopt);
}

}  // namespace
}  // namespace vem::core::git::patch
