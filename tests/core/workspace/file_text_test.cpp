// Reading and writing a document's text in its encoding through the workspace.

#include <string>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "core/support/workspace_fixture.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

using encoding::TextEncoding;
using test::TempTree;

class WorkspaceText : public test::WorkspaceOnTree {};

TEST_F(WorkspaceText, Utf16IsExemptFromTheBinaryTestOnlyWhenMarkedOrRequested) {
  const std::string marked("\xFF\xFEh\0i\0", 6);
  const std::string unmarked("h\0i\0", 4);
  tree_.write("marked.txt", marked);
  tree_.write("unmarked.txt", unmarked);

  const Result<FileText> by_mark = workspace_->read_text("marked.txt", std::nullopt);
  ASSERT_TRUE(by_mark.has_value()) << by_mark.error().to_string();
  EXPECT_EQ(by_mark->text, "hi");
  EXPECT_EQ(by_mark->encoding, TextEncoding::Utf16Le);
  EXPECT_TRUE(by_mark->bom);
  EXPECT_FALSE(by_mark->fallback);
  EXPECT_EQ(by_mark->version.len, 6u);

  EXPECT_EQ(workspace_->read_text("unmarked.txt", std::nullopt).error().to_string(),
            "file appears to be binary");
  const Result<FileText> requested = workspace_->read_text("unmarked.txt", TextEncoding::Utf16Le);
  ASSERT_TRUE(requested.has_value());
  EXPECT_EQ(requested->text, "hi");
  EXPECT_FALSE(requested->bom);
  const Result<FileText> big_endian = workspace_->read_text("unmarked.txt", TextEncoding::Utf16Be);
  ASSERT_TRUE(big_endian.has_value());
  EXPECT_EQ(big_endian->text, "\xE6\xA0\x80\xE6\xA4\x80");  // U+6800 U+6900

  // A UTF-8 mark gives no exemption.
  tree_.write("utf8-marked.txt", std::string("\xEF\xBB\xBF\0", 4));
  EXPECT_TRUE(
      workspace_->read_text("utf8-marked.txt", std::nullopt).error().is<CoreError::Binary>());
}

TEST_F(WorkspaceText, FallbackAndDecodingFailures) {
  tree_.write("latin.txt", "caf\xE9");
  tree_.write("odd.txt", std::string("\xFF\xFEh", 3));

  const Result<FileText> latin = workspace_->read_text("latin.txt", std::nullopt);
  ASSERT_TRUE(latin.has_value());
  EXPECT_EQ(latin->text, "café");
  EXPECT_EQ(latin->encoding, TextEncoding::Windows1252);
  EXPECT_TRUE(latin->fallback);

  const Result<FileText> as_utf8 = workspace_->read_text("latin.txt", TextEncoding::Utf8);
  ASSERT_FALSE(as_utf8.has_value());
  EXPECT_TRUE(as_utf8.error().is<CoreError::Other>());
  EXPECT_EQ(as_utf8.error().to_string(), "latin.txt is not valid UTF-8");

  EXPECT_EQ(workspace_->read_text("odd.txt", std::nullopt).error().to_string(),
            "file is not valid UTF-8 text");
  EXPECT_EQ(workspace_->read_text("odd.txt", TextEncoding::Utf16Le).error().to_string(),
            "odd.txt is not valid UTF-16 LE");
}

TEST_F(WorkspaceText, WritesInTheDocumentsEncoding) {
  const Result<FileVersion> marked =
      workspace_->write_text("out.txt", "hé", TextEncoding::Utf16Le, true, CreateNew{});
  ASSERT_TRUE(marked.has_value()) << marked.error().to_string();
  EXPECT_EQ(TempTree::read(tree_ / "out.txt"), std::string("\xFF\xFEh\0\xE9\0", 6));
  EXPECT_EQ(marked->len, 6u);

  const Result<FileVersion> latin = workspace_->write_text(
      "out.txt", "café", TextEncoding::Windows1252, true, IfUnchanged{marked->hash});
  ASSERT_TRUE(latin.has_value());
  EXPECT_EQ(TempTree::read(tree_ / "out.txt"), "caf\xE9");

  const Result<FileVersion> refused =
      workspace_->write_text("out.txt", "a ≠ b", TextEncoding::Windows1252, false, Overwrite{});
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().is<CoreError::Message>());
  EXPECT_EQ(refused.error().to_string(),
            "Windows-1252 cannot represent the character '≠' (U+2260)");
  EXPECT_EQ(TempTree::read(tree_ / "out.txt"), "caf\xE9");
}

}  // namespace
}  // namespace vem::core::workspace
