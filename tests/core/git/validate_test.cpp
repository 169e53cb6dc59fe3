#include "core/git/validate.h"

#include <gtest/gtest.h>

namespace vem::core::git {
namespace {

struct Case {
  std::string text;
  bool ok;
};

TEST(Validate, RelativePaths) {
  const std::vector<Case> cases{
      {"", false},        {"/etc/passwd", false}, {":x", false},
      {"a/../b", false},  {"..", false},          {"a/..", false},
      {"\\a", false},     {"a\\..\\b", false},    {std::string("a\0b", 3), false},
      {"a/b..c", true},   {".../x", true},        {"a/./b", true},
      {"fünf/x y", true},
  };
  for (const Case& c : cases) {
    const Status result = validate_rel_path(c.text);
    EXPECT_EQ(result.has_value(), c.ok) << c.text;
    if (!result) {
      EXPECT_EQ(result.error().to_string(), "invalid argument: invalid path: " + c.text);
    }
  }
}

TEST(Validate, Revisions) {
  EXPECT_TRUE(validate_revision("HEAD~2"));
  EXPECT_TRUE(validate_revision("v1.2.3"));
  EXPECT_EQ(validate_revision("").error().to_string(),
            "invalid argument: Type a tag, a branch or a commit.");
  for (const std::string& bad : std::vector<std::string>{
           std::string("-x"), std::string("a b"), std::string(257, 'a'), std::string("a\u00A0b"),
           std::string("a\x7f"), std::string("a\u3000")}) {
    const Status result = validate_revision(bad);
    ASSERT_FALSE(result) << bad;
    EXPECT_EQ(result.error().to_string(),
              "invalid argument: '" + bad + "' is not a tag, branch or commit.");
  }
  EXPECT_TRUE(validate_revision(std::string(256, 'a')));
}

TEST(Validate, CommitIds) {
  EXPECT_TRUE(validate_commit_id(std::string(40, 'a')));
  EXPECT_TRUE(validate_commit_id(std::string(64, 'F')));
  for (const std::string& bad :
       std::vector<std::string>{std::string(39, 'a'), std::string(41, 'a'), std::string(63, 'a'),
                                std::string(39, 'a') + "g", std::string("abc")}) {
    const Status result = validate_commit_id(bad);
    ASSERT_FALSE(result) << bad;
    EXPECT_EQ(result.error().to_string(), "invalid argument: invalid commit: " + bad);
  }
}

TEST(Validate, BranchNames) {
  const std::vector<Case> cases{
      {"", false},           {".x", false},     {"-x", false},     {"/x", false},
      {"x.", false},         {"x/", false},     {"x.lock", false}, {"a..b", false},
      {"a@{b", false},       {"a//b", false},   {"a b", false},    {"a~1", false},
      {"a^", false},         {"a:b", false},    {"a?", false},     {"a*", false},
      {"a[b", false},        {"a\\b", false},   {"a\tb", false},   {"a\u0085b", false},
      {"feature/x", true},   {"x.lock2", true}, {"a.b", true},     {"fünf", true},
      {"origin/main", true},
  };
  for (const Case& c : cases) {
    const Status result = validate_branch_name(c.text);
    EXPECT_EQ(result.has_value(), c.ok) << c.text;
    if (!result) {
      EXPECT_EQ(result.error().to_string(), "invalid argument: invalid branch name: " + c.text);
    }
  }
}

}  // namespace
}  // namespace vem::core::git
