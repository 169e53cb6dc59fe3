// Laying semantic-token spans over the spans of the syntax tree.

#include "editor/syntax/overlay.h"

#include <vector>

#include <gtest/gtest.h>

#include "editor/support/syntax_samples.h"

namespace vem::editor::syntax {
namespace {

using K = HighlightKind;
using Spans = std::vector<Span>;

TEST(Overlay, CutsBaseSpansAroundTheOverSpans) {
  const struct {
    const char* what;
    Spans base;
    Spans over;
    Spans result;
  } cases[] = {
      {"nothing over",
       {{0, 4, K::Keyword}, {6, 9, K::String}},
       {},
       {{0, 4, K::Keyword}, {6, 9, K::String}}},
      {"over inside a base span",
       {{0, 10, K::String}},
       {{3, 5, K::Variable}},
       {{0, 3, K::String}, {3, 5, K::Variable}, {5, 10, K::String}}},
      {"over covering base spans whole and in part",
       {{0, 4, K::Keyword}, {5, 7, K::Type}, {8, 12, K::String}},
       {{2, 10, K::Macro}},
       {{0, 2, K::Keyword}, {2, 10, K::Macro}, {10, 12, K::String}}},
      {"several over spans in one base span",
       {{0, 10, K::Comment}},
       {{1, 2, K::Variable}, {4, 6, K::EnumMember}, {9, 12, K::Macro}},
       {{0, 1, K::Comment},
        {1, 2, K::Variable},
        {2, 4, K::Comment},
        {4, 6, K::EnumMember},
        {6, 9, K::Comment},
        {9, 12, K::Macro}}},
      {"over spans between base spans",
       {{0, 2, K::Keyword}, {8, 9, K::Number}},
       {{3, 5, K::TypeParameter}},
       {{0, 2, K::Keyword}, {3, 5, K::TypeParameter}, {8, 9, K::Number}}},
      {"equal starts keep the base piece first",
       {{3, 6, K::Keyword}},
       {{3, 3, K::Macro}},
       {{3, 6, K::Keyword}, {3, 3, K::Macro}}},
      {"nothing under", {}, {{1, 2, K::Macro}}, {{1, 2, K::Macro}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(overlay(c.base, c.over), c.result) << c.what;
  }
}

}  // namespace
}  // namespace vem::editor::syntax
