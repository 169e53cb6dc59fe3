// "project.json": the shared settings, read, renamed and written back on a real folder.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/project/project.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::project {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

class ProjectFileTest : public ::testing::Test {
 protected:
  ProjectFile load(std::string_view text) {
    tree_.write(".vemi/project.json", text);
    return project_.load_file();
  }
  std::string on_disk() const { return TempTree::read(tree_ / ".vemi/project.json"); }
  bool set_aside() const {
    for (const auto& entry : fs::directory_iterator(tree_ / ".vemi")) {
      if (entry.path().filename().string().starts_with("project.json.corrupt-")) return true;
    }
    return false;
  }

  TempTree tree_;
  Project project_{tree_.path()};
};

TEST_F(ProjectFileTest, EmptyObjectIsTheDefault) {
  EXPECT_EQ(load("{}"), ProjectFile{});
  ASSERT_TRUE(project_.save_file(project_.load_file()).has_value());
  EXPECT_EQ(on_disk(), "{\n  \"version\": 1\n}\n");
}

TEST_F(ProjectFileTest, WrongValuesMakeTheFileInvalid) {
  for (const std::string text :
       {R"({"version": -1})", R"({"version": 1.5})", R"({"version": 4294967296})",
        R"({"version": "1"})", R"({"version": null})", R"({"name": 3})",
        R"({"name": "a", "name": "b"})", R"({"version": 1, "version": 1})", "[]"}) {
    test::LogCapture log;
    const ProjectFile file = load(text);
    EXPECT_EQ(file, ProjectFile{}) << text;
    EXPECT_TRUE(set_aside()) << text;
    EXPECT_FALSE(fs::exists(tree_ / ".vemi/project.json")) << text;
    EXPECT_TRUE(log.contains({"project file is invalid; preserved a copy"})) << text;
    fs::remove_all(tree_ / ".vemi");
  }
  test::LogCapture log;
  load("[]");
  EXPECT_TRUE(log.contains({"struct ProjectFile"}));
  load(R"({"name": "a", "name": "b"})");
  EXPECT_TRUE(log.contains({"duplicate field `name`"}));
}

TEST_F(ProjectFileTest, NameIsCleanedOnLoadAndTheFileKeepsItsTextUntilSaved) {
  EXPECT_EQ(load(R"({"name": ""})").name, std::nullopt);
  EXPECT_EQ(load(R"({"name": "   "})").name, std::nullopt);
  EXPECT_EQ(load(R"({"name": null})").name, std::nullopt);
  EXPECT_EQ(load(R"({"name": "  My\nApp  "})").name, "MyApp");
  EXPECT_EQ(on_disk(), R"({"name": "  My\nApp  "})");
  ASSERT_TRUE(project_.save_file(project_.load_file()).has_value());
  EXPECT_EQ(on_disk(), "{\n  \"version\": 1,\n  \"name\": \"MyApp\"\n}\n");
}

TEST_F(ProjectFileTest, RenameKeepsEveryOtherKeyInByteOrder) {
  load(R"({"zeta": {"b": [3, 1], "a": null}, "version": 4, "Alpha": true, "name": "Old"})");
  ASSERT_TRUE(project_.rename("  New name ").has_value());
  EXPECT_EQ(on_disk(), R"({
  "version": 4,
  "name": "New name",
  "Alpha": true,
  "zeta": {
    "a": null,
    "b": [
      3,
      1
    ]
  }
}
)");
  ASSERT_TRUE(project_.rename(" \t ").has_value());
  EXPECT_EQ(project_.load_file().name, std::nullopt);
  EXPECT_EQ(on_disk().find("\"name\""), std::string::npos);
  ASSERT_TRUE(project_.rename("Again").has_value());
  ASSERT_TRUE(project_.rename(std::nullopt).has_value());
  EXPECT_EQ(project_.load_file().name, std::nullopt);
  EXPECT_NE(on_disk().find("\"zeta\""), std::string::npos);
}

TEST_F(ProjectFileTest, RenameWithoutAFolderMakesIt) {
  ASSERT_TRUE(project_.rename("Fresh").has_value());
  EXPECT_EQ(TempTree::read(tree_ / ".vemi/.gitignore"),
            "# Written by vemi. Only project.json is meant to be shared.\n*\n!project.json\n");
  EXPECT_EQ(on_disk(), "{\n  \"version\": 1,\n  \"name\": \"Fresh\"\n}\n");
}

TEST_F(ProjectFileTest, RenameAfterTheFileBecameInvalidStartsAfresh) {
  tree_.write(".vemi/project.json", R"({"name": 5, "runConfigurations": []})");
  ASSERT_TRUE(project_.rename("Named").has_value());
  EXPECT_EQ(on_disk(), "{\n  \"version\": 1,\n  \"name\": \"Named\"\n}\n");
  EXPECT_TRUE(set_aside());
}

TEST_F(ProjectFileTest, FormatterChoiceAndFormatOnSave) {
  const ProjectFile file = load(R"({"formatters": {"markdown": "none", "rust": "language-server",
      "go": "None", "c": 1}, "formatOnSave": false})");
  EXPECT_EQ(file.formatter("markdown"), FormatterChoice::None);
  EXPECT_EQ(file.formatter("rust"), FormatterChoice::LanguageServer);
  EXPECT_EQ(file.formatter("go"), std::nullopt);
  EXPECT_EQ(file.formatter("c"), std::nullopt);
  EXPECT_EQ(file.formatter("Markdown"), std::nullopt);
  EXPECT_EQ(file.format_on_save(), false);

  const ProjectFile other = load(R"({"formatters": ["none"], "formatOnSave": "true"})");
  EXPECT_EQ(other.formatter("markdown"), std::nullopt);
  EXPECT_EQ(other.format_on_save(), std::nullopt);
  EXPECT_EQ(ProjectFile{}.format_on_save(), std::nullopt);
}

}  // namespace
}  // namespace vem::core::project
