// The reader of ripgrep's usual match line: whatever it accepts, the general
// message reader reads to the same match; whatever is unusual it leaves
// alone.

#include "core/search/rg_match_line.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/rg_message.h"

namespace vem::core::search::rg {
namespace {

std::string line(std::string_view path, std::string_view text, std::string_view number = "7",
                 std::string_view submatches = R"([{"match":{"text":"ab"},"start":0,"end":2}])") {
  return R"({"type":"match","data":{"path":{"text":")" + std::string(path) +
         R"("},"lines":{"text":")" + std::string(text) + R"("},"line_number":)" +
         std::string(number) + R"(,"absolute_offset":120,"submatches":)" + std::string(submatches) +
         "}}";
}

struct Case {
  std::string line;
  bool taken;  // read by the fast reader rather than left to the general one
};

TEST(RgMatchLine, AgreesWithTheGeneralReader) {
  const std::vector<Case> cases = {
      {line("src/a.rs", "ab cd\\n"), true},
      {line("a", "\\tab\\\\ \\\"q\\\" \\/ \\b\\f\\r\\n"), true},
      {line("d\\\\e.txt", "ab\\n"), true},
      {line("\xC3\xA9t\xC3\xA9", "ab \xE2\x82\xAC\\n"), true},
      {line("a", "ab\\n", "0"), true},
      {line("a", "ab\\n", "18446744073709551615"), true},
      {line("a", "ab\\n", "7", "[]"), true},
      {line(
           "a", "ab ab\\n", "7",
           R"([{"match":{"text":"ab"},"start":0,"end":2},{"match":{"text":"a\nb"},"start":3,"end":5}])"),
       true},
      {line("a", "no line end"), true},
      // Left to the general reader, which reads some of them and refuses others.
      {line("a", "\\u00e9\\n"), false},
      {line("a", "\\ud83d\\ude00\\n"), false},
      {line("a", "ab\\n", "null"), false},
      {line("a", "ab\\n", "07"), false},
      {line("a", "ab\\n", "1.5"), false},
      {line("a", "ab\\n", "1e3"), false},
      {line("a", "ab\\n", "-1"), false},
      {line("a", "ab\\n", "18446744073709551616"), false},
      {line("a", "a\tb\\n"), false},
      {line("a", "a\\xb\\n"), false},
      {line("a", "a\xFF\\n"), false},
      {line("a", "a\xED\xA0\x80\\n"), false},
      {line("a", "ab\\n", "7", R"([{"match":{"bytes":"YWI="},"start":0,"end":2}])"), false},
      {line("a", "ab\\n", "7", R"([{"match":{"text":"ab"},"start":0,"end":2,"end":2}])"), false},
      {line("a", "ab\\n", "7", R"([{"match":{"text":"ab"},"start":0}])"), false},
      {line("a", "ab\\n") + " ", false},
      {line("a", "ab\\n") + "x", false},
      {line("a", "ab\\n").substr(0, 60), false},
      {R"({"type":"match","data":{"path":{"bytes":"YQ=="},"lines":{"text":"ab\n"},"line_number":7,"absolute_offset":0,"submatches":[]}})",
       false},
      {R"({"type":"match","data":{"path":{"text":"a"},"lines":{"text":"ab\n"},"line_number":7,"absolute_offset":0,"submatches":[],"path":{"text":"b"}}})",
       false},
      {R"({"type":"begin","data":{"path":{"text":"a"}}})", false},
  };
  MatchLineReader reader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MatchLineReader::Match fast;
    const bool taken = reader.read(c.line, fast);
    ASSERT_EQ(taken, c.taken);
    if (!taken) continue;
    const auto message = parse_message(c.line);
    ASSERT_TRUE(message.has_value());
    const auto* match = std::get_if<MatchData>(&*message);
    ASSERT_NE(match, nullptr);
    const auto path = match->path.decode();
    const auto lines = match->lines.decode();
    ASSERT_TRUE(path && lines);
    EXPECT_TRUE(path->exact && lines->exact);
    EXPECT_EQ(fast.path, path->bytes);
    EXPECT_EQ(fast.lines, lines->bytes);
    EXPECT_EQ(fast.line_number, match->line_number);
    ASSERT_EQ(fast.submatches->size(), match->submatches.size());
    for (std::size_t i = 0; i < match->submatches.size(); ++i) {
      EXPECT_EQ((*fast.submatches)[i].start, match->submatches[i].start);
      EXPECT_EQ((*fast.submatches)[i].end, match->submatches[i].end);
    }
  }
}

}  // namespace
}  // namespace vem::core::search::rg
