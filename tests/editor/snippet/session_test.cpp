#include "editor/snippet/session.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/snippet/builders.h"
#include "editor/snippet/snippet.h"

namespace vem::editor::snippet {
namespace {

std::optional<std::string> no_variables(std::string_view) {
  return std::nullopt;
}

Expanded expand_text(const std::string& text) {
  const core::Result<Snippet> parsed = parse(text);
  EXPECT_TRUE(parsed.has_value());
  const core::Result<Expanded> expanded = parsed->expand(no_variables);
  EXPECT_TRUE(expanded.has_value());
  return *expanded;
}

// Each stop's number and ranges, in order.
std::vector<std::pair<std::uint32_t, std::vector<Range>>> layout(const SnippetSession& session) {
  std::vector<std::pair<std::uint32_t, std::vector<Range>>> out;
  for (const Stop& stop : session.stops)
    out.emplace_back(stop.number, stop.ranges);
  return out;
}

TEST(SnippetSession, NoSessionWithoutStopsToVisit) {
  EXPECT_FALSE(SnippetSession::create(expand_text("$0"), 4).has_value());
  EXPECT_FALSE(SnippetSession::create(expand_text("plain"), 4).has_value());
}

TEST(SnippetSession, StartsAtTheInsertPosition) {
  const std::optional<SnippetSession> session =
      SnippetSession::create(expand_text("${1|a,b|} é$1$0"), 10);
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->current, 0u);
  EXPECT_EQ(session->start, 10u);
  EXPECT_EQ(session->end, 14u);  // "a éa" is four chars
  EXPECT_EQ(layout(*session),
            (decltype(layout(*session)){{1, {{10, 11}, {13, 14}}}, {0, {{14, 14}}}}));
  EXPECT_EQ(session->stops[0].choices, (std::vector<std::string>{"a", "b"}));
}

struct FollowCase {
  const char* name;
  std::string snippet;
  std::uint64_t current;
  // The edit: replace [a, b) by n chars.
  std::uint64_t a, b, n;
  bool alive;
  std::vector<std::pair<std::uint32_t, std::vector<Range>>> stops;
  std::uint64_t current_after, start, end;
};

TEST(SnippetSession, FollowsEdits) {
  // Every snippet is inserted at position 10.
  const std::vector<FollowCase> cases = {
      {"typing at the end of the current stop extends it",
       "${1:ab} $0",
       0,
       12,
       12,
       3,
       true,
       {{1, {{10, 15}}}, {0, {{16, 16}}}},
       0,
       10,
       16},
      {"typing at the start of the current stop extends it",
       "${1:ab} $0",
       0,
       10,
       10,
       1,
       true,
       {{1, {{10, 13}}}, {0, {{14, 14}}}},
       0,
       10,
       14},
      {"typing into an empty current stop",
       "x$1 $2",
       0,
       11,
       11,
       2,
       true,
       {{1, {{11, 13}}}, {2, {{14, 14}}}, {0, {{14, 14}}}},
       0,
       10,
       14},
      {"a mirror after the edit moves along",
       "${1:a} $1",
       0,
       11,
       11,
       1,
       true,
       {{1, {{10, 12}, {13, 14}}}, {0, {{14, 14}}}},
       0,
       10,
       14},
      {"typing between two stops shifts the later ones",
       "${1:a}  ${2:b}",
       0,
       12,
       12,
       4,
       true,
       {{1, {{10, 11}}}, {2, {{17, 18}}}, {0, {{18, 18}}}},
       0,
       10,
       18},
      {"another stop starting at an insertion moves along",
       "${1:a}${2:b}",
       0,
       11,
       11,
       1,
       true,
       {{1, {{10, 12}}}, {2, {{12, 13}}}, {0, {{13, 13}}}},
       0,
       10,
       13},
      {"a stop inside the replaced text is dropped",
       "x${1:b}y ${2:c}",
       1,
       10,
       13,
       1,
       true,
       {{2, {{12, 13}}}, {0, {{13, 13}}}},
       0,
       10,
       13},
      {"deleting across the current stop's boundary ends the session",
       "${1:ab} c",
       0,
       11,
       13,
       0,
       false,
       {},
       0,
       0,
       0},
      {"cutting into another stop ends the session",
       "${1:a} ${2:bc}",
       0,
       11,
       13,
       0,
       false,
       {},
       0,
       0,
       0},
      {"an edit after the session changes nothing",
       "${1:a} $0",
       0,
       20,
       25,
       1,
       true,
       {{1, {{10, 11}}}, {0, {{12, 12}}}},
       0,
       10,
       12},
      {"an edit before the session shifts it",
       "${1:a} $0",
       0,
       2,
       5,
       0,
       true,
       {{1, {{7, 8}}}, {0, {{9, 9}}}},
       0,
       7,
       9},
      {"appending at the session's end grows it",
       "${1:a} b",
       0,
       13,
       13,
       2,
       true,
       {{1, {{10, 11}}}, {0, {{15, 15}}}},
       0,
       10,
       15},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SnippetSession> session = SnippetSession::create(expand_text(c.snippet), 10);
    ASSERT_TRUE(session.has_value());
    session->current = c.current;
    ASSERT_EQ(session->follow(c.a, c.b, c.n), c.alive);
    if (!c.alive) continue;
    EXPECT_EQ(layout(*session), c.stops);
    EXPECT_EQ(session->current, c.current_after);
    EXPECT_EQ(session->start, c.start);
    EXPECT_EQ(session->end, c.end);
  }
}

TEST(SnippetSession, KeepsTheFinalStopWhenItsRangeGoes) {
  // "a bc" with stop 1 on "a" and the final stop between "b" and "c".
  std::optional<SnippetSession> session = SnippetSession::create(expand_text("${1:a} b$0c"), 10);
  ASSERT_TRUE(session.has_value());
  ASSERT_TRUE(session->follow(12, 14, 0));
  EXPECT_EQ(layout(*session), (decltype(layout(*session)){{1, {{10, 11}}}, {0, {}}}));
  EXPECT_EQ(session->end, 12u);
}

}  // namespace
}  // namespace vem::editor::snippet
