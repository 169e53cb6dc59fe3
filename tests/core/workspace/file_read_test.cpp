// Bounded, versioned reads of project files, on real files.

#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/support/temp_tree.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

class WorkspaceRead : public ::testing::Test {
 protected:
  Workspace open() {
    Result<Workspace> workspace = Workspace::open(tree_.path());
    EXPECT_TRUE(workspace.has_value());
    return std::move(*workspace);
  }
  TempTree tree_;
};

TEST(ContentHash, IsFnv1aWithTheLength) {
  EXPECT_EQ(content_hash(""), "cbf29ce484222325-0");
  EXPECT_EQ(content_hash("a"), "af63dc4c8601ec8c-1");
  EXPECT_EQ(content_hash("foobar"), "85944171f73967e8-6");
  EXPECT_EQ(content_hash(std::string("\0\xff", 2)).substr(17), "2");
}

TEST(ContentHash, VersionTruncatesTheTimeToMilliseconds) {
  const FileVersion version = version_of("abc", timespec{1'700'000'000, 123'999'999});
  EXPECT_EQ(version.modified_ms, 1'700'000'000'123ULL);
  EXPECT_EQ(version.len, 3u);
  EXPECT_EQ(version.hash, content_hash("abc"));
  EXPECT_EQ(version_of("", timespec{-5, 0}).modified_ms, std::nullopt);
  EXPECT_EQ(version_of("", std::nullopt).modified_ms, std::nullopt);
}

TEST_F(WorkspaceRead, SizeLimitIsInclusive) {
  tree_.write("exact.txt", std::string(kSizeLimit, 'a'));
  tree_.write("over.txt", std::string(kSizeLimit + 1, 'a'));
  const Workspace workspace = open();

  const Result<FileContent> exact = workspace.read_file("exact.txt");
  ASSERT_TRUE(exact.has_value()) << exact.error().to_string();
  EXPECT_EQ(exact->version.len, kSizeLimit);

  const Result<FileContent> over = workspace.read_file("over.txt");
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().to_string(),
            "file is too large to open (16777217 bytes, limit 16777216 bytes)");
}

TEST_F(WorkspaceRead, BinaryTestLooksAtTheFirst8000BytesAfterTheMark) {
  struct Case {
    std::string name;
    std::string bytes;
    bool binary;
  };
  std::string zero_at_7999(8000, 'a');
  zero_at_7999[7999] = '\0';
  std::string zero_at_8000(8001, 'a');
  zero_at_8000[8000] = '\0';
  const std::string utf16_le("\xFF\xFEh\0i\0", 6);
  const std::vector<Case> cases = {
      {"zero-7999", zero_at_7999, true},
      {"zero-8000", zero_at_8000, false},
      {"bom-then-zero", std::string("\xEF\xBB\xBFx\0y", 6), true},
      {"utf16-with-mark", utf16_le, true},
  };
  for (const Case& c : cases)
    tree_.write(c.name, c.bytes);
  const Workspace workspace = open();
  for (const Case& c : cases) {
    const Result<FileContent> read = workspace.read_file(c.name);
    if (c.binary) {
      ASSERT_FALSE(read.has_value()) << c.name;
      EXPECT_EQ(read.error().to_string(), "file appears to be binary") << c.name;
    } else {
      // Past the window the zero byte is valid UTF-8 and reads as text.
      ASSERT_TRUE(read.has_value()) << c.name << ": " << read.error().to_string();
      EXPECT_EQ(read->text, c.bytes) << c.name;
    }
  }
}

TEST_F(WorkspaceRead, TextWithoutTheMarkAndVersionOfAllBytes) {
  tree_.write("marked.txt", "\xEF\xBB\xBFhé");
  tree_.write("empty.txt", "");
  tree_.write("latin1.txt", "caf\xE9");
  const Workspace workspace = open();

  const Result<FileContent> marked = workspace.read_file("./marked.txt");
  ASSERT_TRUE(marked.has_value());
  EXPECT_EQ(marked->path, "./marked.txt");
  EXPECT_EQ(marked->text, "hé");
  EXPECT_TRUE(marked->bom);
  EXPECT_EQ(marked->version.len, 6u);
  EXPECT_EQ(marked->version.hash, content_hash("\xEF\xBB\xBFhé"));
  EXPECT_TRUE(marked->version.modified_ms.has_value());

  const Result<FileContent> empty = workspace.read_file("empty.txt");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->text, "");
  EXPECT_EQ(empty->version.hash, "cbf29ce484222325-0");
  EXPECT_EQ(empty->version.len, 0u);
  EXPECT_FALSE(empty->bom);

  const Result<FileContent> latin1 = workspace.read_file("latin1.txt");
  ASSERT_FALSE(latin1.has_value());
  EXPECT_EQ(latin1.error().to_string(), "file is not valid UTF-8 text");
}

TEST_F(WorkspaceRead, OnlyRegularFilesAreRead) {
  tree_.mkdir("folder");
  ASSERT_EQ(::mkfifo((tree_ / "pipe").c_str(), 0600), 0);
  const Workspace workspace = open();

  EXPECT_EQ(workspace.read_file("folder/").error().to_string(),
            "invalid argument: folder/ is not a file");
  EXPECT_EQ(workspace.read_file("pipe").error().to_string(),
            "invalid argument: pipe is not a file");
  const Result<FileContent> missing = workspace.read_file("missing.txt");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().to_string(), "I/O error: No such file or directory (os error 2)");
  EXPECT_EQ(workspace.read_file("../x").error().to_string(), "access denied: ../x");
}

TEST_F(WorkspaceRead, FileVersionReadsTheWholeFileWithoutLimits) {
  tree_.write("a.bin", std::string("\0\0\0", 3));
  tree_.mkdir("folder");
  const Workspace workspace = open();

  const auto version = workspace.file_version("a.bin");
  ASSERT_TRUE(version.has_value());
  ASSERT_TRUE(version->has_value());
  EXPECT_EQ((*version)->hash, content_hash(std::string("\0\0\0", 3)));

  const auto missing = workspace.file_version("missing");
  ASSERT_TRUE(missing.has_value());
  EXPECT_FALSE(missing->has_value());

  const auto folder = workspace.file_version("folder");
  ASSERT_FALSE(folder.has_value());
  EXPECT_TRUE(folder.error().is<CoreError::Io>());
}

}  // namespace
}  // namespace vem::core::workspace
