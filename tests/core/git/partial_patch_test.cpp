#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "core/git/patch.h"

namespace vem::core::git::patch {
namespace {

FileDiff parsed(const std::string& body, const std::string& header = "--- a/f\n+++ b/f\n") {
  auto diff = parse_file_diff("diff --git a/f b/f\n" + header + body);
  EXPECT_TRUE(diff && *diff) << (diff ? "no diff" : diff.error().to_string());
  return diff && *diff ? **diff : FileDiff{};
}

std::string hunks_of(const std::optional<std::string>& patch) {
  if (!patch) return "<none>";
  const auto at = patch->find("@@");
  return at == std::string::npos ? *patch : patch->substr(at);
}

TEST(PartialPatch, TableOfSelections) {
  const FileDiff tail = parsed("@@ -1,2 +1,4 @@\n a\n b\n+c\n+d\n");
  const FileDiff pair = parsed("@@ -1,3 +1,3 @@\n x\n-old\n+new\n y\n");
  const FileDiff two = parsed("@@ -1,2 +1,2 @@\n-a\n+A\n b\n@@ -10,2 +10,3 @@\n j\n+k\n l\n");
  struct Case {
    std::string name;
    const FileDiff* diff;
    std::vector<LineChoice> chosen;
    bool reverse;
    std::string hunks;
  };
  const std::vector<Case> cases{
      {"last added line", &tail, {{0, 3}}, false, "@@ -1,2 +1,3 @@\n a\n b\n+d\n"},
      {"removed only", &pair, {{0, 1}}, false, "@@ -1,3 +1,2 @@\n x\n-old\n y\n"},
      {"added only", &pair, {{0, 2}}, false, "@@ -1,3 +1,4 @@\n x\n old\n+new\n y\n"},
      {"reverse added only", &pair, {{0, 2}}, true, "@@ -1,2 +1,3 @@\n x\n+new\n y\n"},
      {"reverse removed only", &pair, {{0, 1}}, true, "@@ -1,4 +1,3 @@\n x\n-old\n new\n y\n"},
      {"reverse both", &pair, {{0, 1}, {0, 2}}, true, "@@ -1,3 +1,3 @@\n x\n-old\n+new\n y\n"},
      {"second hunk forward", &two, {{1, 1}}, false, "@@ -10,2 +10,3 @@\n j\n+k\n l\n"},
      {"second hunk reverse", &two, {{1, 1}}, true, "@@ -10,2 +10,3 @@\n j\n+k\n l\n"},
      {"all forward", &two, all_selection(two), false,
       "@@ -1,2 +1,2 @@\n-a\n+A\n b\n@@ -10,2 +10,3 @@\n j\n+k\n l\n"},
      {"all reverse", &two, all_selection(two), true,
       "@@ -1,2 +1,2 @@\n-a\n+A\n b\n@@ -10,2 +10,3 @@\n j\n+k\n l\n"},
      {"context and outside choices", &two, {{0, 2}, {5, 0}, {0, 99}}, false, "<none>"},
  };
  for (const Case& c : cases) {
    auto patch = build_partial_patch(*c.diff, c.chosen, c.reverse);
    ASSERT_TRUE(patch) << c.name << ": " << patch.error().to_string();
    EXPECT_EQ(hunks_of(*patch), c.hunks) << c.name;
  }
}

TEST(PartialPatch, HeadersAndRefusals) {
  const FileDiff created =
      parsed("@@ -0,0 +1,3 @@\n+a\n+b\n+c\n", "new file mode 100755\n--- /dev/null\n+++ b/f\n");
  EXPECT_EQ(build_partial_patch(created, {{0, 0}}, false).value(),
            "diff --git a/f b/f\nnew file mode 100755\n--- /dev/null\n+++ b/f\n"
            "@@ -0,0 +1,1 @@\n+a\n");
  EXPECT_EQ(build_partial_patch(created, {{0, 0}}, true).value(),
            "diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1,2 +1,3 @@\n+a\n b\n c\n");

  const FileDiff no_newline =
      parsed("@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+b\n+c\n");
  auto refused = build_partial_patch(no_newline, {{0, 3}}, false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(),
            "invalid argument: The line \"b\" has no newline at the end of the file: choose it too "
            "(the lines after it cannot be applied without it).");
  EXPECT_EQ(hunks_of(build_partial_patch(no_newline, {{0, 1}, {0, 3}}, false).value()),
            "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n");

  FileDiff binary;
  binary.binary = true;
  EXPECT_EQ(build_partial_patch(binary, {}, false).error().to_string(),
            "invalid argument: A binary file is staged or unstaged whole.");

  FileDiff odd = parsed("@@ -1 +1 @@\n-a\n+b\n");
  odd.new_path = "tab\there";
  EXPECT_TRUE(
      build_partial_patch(odd, all_selection(odd), false)
          .value()
          .value()
          .starts_with("diff --git \"a/tab\\there\" \"b/tab\\there\"\n--- \"a/tab\\there\"\n"));
}

TEST(PartialPatch, Selections) {
  const FileDiff diff = parsed("@@ -1,3 +1,3 @@\n x\n-old\n+new\n y\n");
  EXPECT_EQ(hunk_selection(diff, 0), (std::vector<LineChoice>{{0, 1}, {0, 2}}));
  EXPECT_TRUE(hunk_selection(diff, 1).empty());
}

}  // namespace
}  // namespace vem::core::git::patch
