#include "core/fileops/entry_names.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fileops/project_paths.h"

namespace vem::core::fileops {
namespace {

TEST(EntryNames, RefusalsComeInTheirOrder) {
  struct Case {
    std::string name;
    std::optional<std::string> refusal;
  };
  const std::vector<Case> cases = {
      {"..", "\"..\" cannot be used as a name."},
      {".", "\".\" cannot be used as a name."},
      {"", "A name is required."},
      {"a/b", "A name cannot contain a path separator (/ or \\)."},
      {"a\\b", "A name cannot contain a path separator (/ or \\)."},
      {std::string("a/\0b", 4), "A name cannot contain a path separator (/ or \\)."},
      {std::string("a\0b", 3), "A name cannot contain a NUL character."},
      {" ", "A name cannot be only spaces."},
      {"\t\t", "A name cannot be only spaces."},
      {std::string(256, 'a'), "The name is too long (256 bytes, at most 255)."},
      {std::string(255, 'a'), std::nullopt},
      {"a\tb", "A name cannot contain control characters."},
      {"a\xc2\x85"
       "b",
       "A name cannot contain control characters."},
      {"a:b", std::nullopt},
      {"notes.", std::nullopt},
      {"nul", std::nullopt},
      {"aux.c", std::nullopt},
      {" lead and trail. ", std::nullopt},
      {".env", std::nullopt},
      {"naïve ?*.txt", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Status checked = check_name_for(c.name);
    if (!c.refusal) {
      EXPECT_TRUE(checked.has_value());
      continue;
    }
    ASSERT_FALSE(checked.has_value());
    EXPECT_EQ(checked.error(), CoreError(CoreError::InvalidArgument{*c.refusal}));
  }
}

TEST(EntryNames, TypedPathsSplitIntoCheckedNames) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(split_new_path_for("src/new.rs"), (Names{"src", "new.rs"}));
  EXPECT_EQ(split_new_path_for("a\\b"), (Names{"a", "b"}));
  struct Case {
    std::string typed;
    std::string refusal;
  };
  const std::vector<Case> refused = {
      {"", "A name is required."},
      {"/a", "The name must be relative to the folder, not start with a separator."},
      {"\\a", "The name must be relative to the folder, not start with a separator."},
      {"a//b", "The path has an empty folder name."},
      {"a/", "The path has an empty folder name."},
      {"../outside.txt", "\"..\" cannot be used as a name."},
      {"a/../../b", "\"..\" cannot be used as a name."},
      {"a/\tb", "A name cannot contain control characters."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    const auto split = split_new_path_for(c.typed);
    ASSERT_FALSE(split.has_value());
    EXPECT_EQ(split.error(), CoreError(CoreError::InvalidArgument{c.refusal}));
  }
}

TEST(ProjectPaths, TextFunctions) {
  EXPECT_EQ(join("", "a.txt"), "a.txt");
  EXPECT_EQ(join("src", "a.txt"), "src/a.txt");
  EXPECT_EQ(name_of("src/lib/a.txt"), "a.txt");
  EXPECT_EQ(name_of("a.txt"), "a.txt");
  EXPECT_EQ(parent_of("src/lib/a.txt"), "src/lib");
  EXPECT_EQ(parent_of("a.txt"), "");
  EXPECT_EQ(trim_slashes("/src/"), "src");

  EXPECT_TRUE(is_within("src/a", "src"));
  EXPECT_TRUE(is_within("src", "src"));
  EXPECT_FALSE(is_within("srcx", "src"));
  EXPECT_TRUE(is_within("anything/at/all", ""));
  EXPECT_FALSE(is_within("src", "src/a"));

  EXPECT_EQ(rebase("src/a/b", "src/a", "lib"), "lib/b");
  EXPECT_EQ(rebase("src/a", "src/a", ""), "");
  EXPECT_EQ(rebase("src/ab", "src/a", "lib"), std::nullopt);
  EXPECT_EQ(rebase("src/a/b", "src/a", ""), "b");
}

}  // namespace
}  // namespace vem::core::fileops
