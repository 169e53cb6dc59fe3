#include <gtest/gtest.h>

#include "editor/document/document.h"
#include "editor/support/marked_text.h"

namespace vem::editor::document {
namespace {

TEST(Clipboard, Copy) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab\nc|d", "cd\n"}, {"a|b|\nc", "ab\n"},      {"a|\nb|", "a\nb\n"},
      {"«ab»c|", "ab"},    {"«ab»\n»cd«", "ab\ncd"}, {"a\n|", "\n"},
  };
  for (const auto& [text, copied] : cases)
    EXPECT_EQ(marked_document(text).copy_text(), copied) << text;
}

TEST(Clipboard, CutAndPaste) {
  std::string copied;
  const auto cut = [&copied](Document& d) { copied = d.cut(); };
  const auto paste = [](std::string text) { return [text](Document& d) { d.paste(text); }; };
  const std::vector<std::pair<CommandCase, const char*>> cases = {
      {{"cut a selection drops the cursor", "«ab»c|", cut, "|c"}, "ab"},
      {{"cut the last line", "a\nb|", cut, "a\n|"}, "b\n"},
      {{"cut the first line", "a|b\nc", cut, "|c"}, "ab\n"},
      {{"cut one line for two cursors", "a|b|\nc", cut, "|c"}, "ab\n"},
      {{"cut lines at two cursors", "a|\nb\nc|", cut, "|b\n|"}, "a\nc\n"},
      {{"cut an empty last line", "a\n|", cut, "a\n|"}, "\n"},
      {{"paste a line per cursor", "a|\nb|", paste("x\r\ny"), "ax|\nby|"}, ""},
      {{"paste the whole text at three cursors", "|\n|\n|", paste("x\r\ny"), "x\ny|\nx\ny|\nx\ny|"},
       ""},
      {{"paste lines with a final break, a line each", "|a\n|b", paste("x\ny\n"), "x|a\ny|b"}, ""},
      {{"paste lines with a final break at one cursor", "|a", paste("x\ny\n"), "x\ny\n|a"}, ""},
      {{"paste a whole-line copy inside a line", "ab|cd", paste("xy\n"), "abxy\n|cd"}, ""},
      {{"paste nothing deletes the selections", "«ab» c|", paste(""), "| c"}, ""},
      {{"paste keeps a lone carriage return", "|", paste("a\rb"), "a\rb|"}, ""},
      {{"paste over selections", "«ab» »cd«", paste("é"), "é| é|"}, ""},
  };
  for (const auto& [c, expected] : cases) {
    copied.clear();
    expect_command_cases({c});
    EXPECT_EQ(copied, expected) << c.name;
  }
}

TEST(Clipboard, CrlfDocumentsHoldLineFeeds) {
  Document d = Document::from_disk("a\r\nb\r\n");
  d.set_cursor(4, false);
  d.paste("x\r\ny");
  EXPECT_EQ(d.text.to_string(), "a\nb\nx\ny");
  d.set_cursor(0, false);
  EXPECT_EQ(d.cut(), "a\n");
  EXPECT_EQ(d.text.to_string(), "b\nx\ny");
  EXPECT_TRUE(d.crlf);
}

}  // namespace
}  // namespace vem::editor::document
