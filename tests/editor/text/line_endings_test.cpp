#include "editor/text/line_endings.h"

#include <gtest/gtest.h>

namespace vem::editor::text {
namespace {

struct NormalizeCase {
  const char* text;
  bool default_crlf;
  const char* normalized;
  bool crlf;
};

TEST(LineEndings, NormalizeCountsTheEndingsOfLines) {
  const NormalizeCase cases[] = {
      {"a\r\nb\r\nc\n", false, "a\nb\nc\n", true},
      {"a\r\nb\nc\n", true, "a\nb\nc\n", false},
      {"a\r\nb\n", false, "a\nb\n", true},  // a tie counts as "\r\n"
      {"no breaks", true, "no breaks", true},
      {"lone\rcr", true, "lone\rcr", true},
      {"a\nb\n", true, "a\nb\n", false},
      {"\r\r\n", false, "\r\n", true},
      {"", false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const NormalizedText n = normalize_line_endings(c.text, c.default_crlf);
    EXPECT_EQ(n.text, c.normalized);
    EXPECT_EQ(n.crlf, c.crlf);
  }
}

TEST(LineEndings, WritingRestoresCrlf) {
  EXPECT_EQ(with_line_endings("a\nb\r\n", true), "a\r\nb\r\r\n");
  EXPECT_EQ(with_line_endings("a\nb", false), "a\nb");
}

}  // namespace
}  // namespace vem::editor::text
