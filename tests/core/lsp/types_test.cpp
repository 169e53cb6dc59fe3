#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/lsp/types/diagnostic.h"
#include "core/lsp/types/location.h"
#include "core/lsp/types/workspace_edit.h"
#include "core/support/json_text.h"

namespace vem::core::lsp::types {
namespace {

using fixtures::parsed;

TEST(Ranges, LenientAndStrictReaders) {
  const auto reversed =
      parsed(R"({"r":{"start":{"line":3,"character":5},"end":{"line":1,"character":0}}})");
  EXPECT_EQ(range(reversed, "r"), (Range{{3, 5}, {1, 0}}));
  EXPECT_FALSE(strict_range(
      *json::parse(R"({"start":{"line":3,"character":5},"end":{"line":1,"character":0}})")));
  EXPECT_EQ(
      strict_range(parsed(R"({"start":{"line":1,"character":5},"end":{"line":2,"character":0}})")),
      (Range{{1, 5}, {2, 0}}));
  EXPECT_EQ(
      strict_range(parsed(
          R"({"start":{"line":4294967295,"character":0},"end":{"line":4294967295,"character":0}})")),
      (Range{{4294967295u, 0}, {4294967295u, 0}}));
  for (const auto* bad : {"4294967296", "-1", "2.0", "\"1\""}) {
    const auto text = std::string(R"({"start":{"line":)") + bad +
                      R"(,"character":0},"end":{"line":9,"character":0}})";
    EXPECT_FALSE(strict_range(parsed(text))) << bad;
    EXPECT_EQ(range(parsed(R"({"r":)" + text + "}"), "r"), Range{}) << bad;
  }
  EXPECT_EQ(range(parsed("5"), "r"), Range{});
  EXPECT_EQ(range(parsed("{}"), "r"), Range{});
}

TEST(Locations, ReadLocationsAndLinks) {
  EXPECT_TRUE(locations(parsed("null")).empty());
  EXPECT_TRUE(locations(parsed("42")).empty());
  const auto single = locations(parsed(R"({"uri":"file:///a%20b"})"));
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0], (Location{"file:///a%20b", {}}));
  const auto mixed = locations(parsed(R"([
    {"uri":"file:///a","range":{"start":{"line":1,"character":0},"end":{"line":1,"character":2}}},
    7,
    {"targetUri":"file:///b","targetRange":{"start":{"line":2,"character":0},"end":{"line":2,"character":1}}},
    {"targetUri":"file:///c","targetRange":{"start":{"line":2,"character":0},"end":{"line":2,"character":1}},"targetSelectionRange":5},
    {"targetUri":5,"uri":"file:///d"}
  ])"));
  ASSERT_EQ(mixed.size(), 4u);
  EXPECT_EQ(mixed[0].range, (Range{{1, 0}, {1, 2}}));
  EXPECT_EQ(mixed[1], (Location{"file:///b", {{2, 0}, {2, 1}}}));
  EXPECT_EQ(mixed[2], (Location{"file:///c", {}}));
  EXPECT_EQ(mixed[3].uri, "file:///d");
  EXPECT_LT(Severity::Error, Severity::Warning);
  EXPECT_LT(Severity::Information, Severity::Hint);
}

TEST(Diagnostics, ReadsEachFieldLeniently) {
  const auto read = diagnostics(parsed(R"({"uri":"file:///a","version":-1,"diagnostics":[
    {"message":"one","severity":2,"code":42,"source":"s","codeDescription":{"href":"h"},
     "tags":[1,3,2,1,"x"],"data":{"k":1},
     "relatedInformation":[
       {"location":{"uri":"file:///r","range":{"start":{"line":2,"character":0},"end":{"line":1,"character":0}}}},
       {"location":{"uri":"file:///r","range":{"start":{"line":1,"character":0},"end":{"line":1,"character":0}}}}]},
    {"severity":1},
    {"message":5},
    {"message":"two","severity":2.0,"code":-7},
    {"message":"three","severity":5,"code":2.5},
    {"message":"four","code":{"value":1}}
  ]})"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->uri, "file:///a");
  EXPECT_EQ(read->version, -1);
  ASSERT_EQ(read->diagnostics.size(), 4u);
  const auto& first = read->diagnostics[0];
  EXPECT_EQ(first.severity, Severity::Warning);
  EXPECT_EQ(first.code, "42");
  EXPECT_EQ(first.source, "s");
  EXPECT_EQ(first.href, "h");
  EXPECT_EQ(first.tags, (std::vector<std::uint8_t>{1, 2, 1}));
  ASSERT_EQ(first.related.size(), 1u);
  EXPECT_EQ(first.related[0].message, "");
  EXPECT_EQ(first.range, Range{});
  EXPECT_NE(types::diagnostic(first.raw), std::nullopt);
  EXPECT_EQ(read->diagnostics[1].severity, Severity::Error);
  EXPECT_EQ(read->diagnostics[1].code, "-7");
  EXPECT_EQ(read->diagnostics[2].code, "2.5");
  EXPECT_EQ(read->diagnostics[3].code, std::nullopt);

  EXPECT_FALSE(diagnostics(parsed(R"({"uri":5})")));
  const auto no_version = diagnostics(parsed(R"({"uri":"u","version":2.5,"diagnostics":null})"));
  ASSERT_TRUE(no_version);
  EXPECT_FALSE(no_version->version);
  EXPECT_TRUE(no_version->diagnostics.empty());
}

TEST(Diagnostics, PulledReportsAndFoldingRanges) {
  EXPECT_FALSE(pulled_diagnostics(parsed(R"({"kind":"unchanged","items":[{"message":"m"}]})")));
  const auto full = pulled_diagnostics(parsed(R"({"kind":"full","resultId":"r"})"));
  ASSERT_TRUE(full);
  EXPECT_TRUE(full->diagnostics.empty());
  EXPECT_EQ(full->result_id, "r");
  EXPECT_TRUE(pulled_diagnostics(parsed("5"))->diagnostics.empty());

  const auto folds = folding_ranges(
      parsed(R"([{"startLine":5,"endLine":2},{"startLine":-1,"endLine":3},{"startLine":1}])"));
  EXPECT_EQ(folds, (std::vector<FoldingRange>{{5, 2}}));
  std::string many = "[";
  for (int i = 0; i < 60000; ++i)
    many += std::string(i ? "," : "") + R"({"startLine":1,"endLine":2})";
  EXPECT_EQ(folding_ranges(parsed(many + "]")).size(), kMaxFoldingRanges);
}

TEST(WorkspaceEdits, EditsAreAllOrNothing) {
  const auto edit = text_edit(parsed(
      R"({"newText":"","range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}}})"));
  ASSERT_TRUE(edit);
  EXPECT_FALSE(text_edit(parsed(
      R"({"newText":"x","range":{"start":{"line":1,"character":0},"end":{"line":0,"character":0}}})")));
  const auto insert = text_edit(parsed(
      R"({"newText":"x","insert":{"start":{"line":0,"character":1},"end":{"line":0,"character":1}},"replace":{"start":{"line":0,"character":1},"end":{"line":0,"character":4}}})"));
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->range.end.character, 1u);
  EXPECT_FALSE(text_edit(parsed(
      R"({"newText":"x","range":5,"insert":{"start":{"line":0,"character":1},"end":{"line":0,"character":1}}})")));
  EXPECT_EQ(edits_checked(nullptr)->size(), 0u);
  const auto null = parsed("null");
  EXPECT_EQ(edits_checked(&null)->size(), 0u);
  const auto object = parsed("{}");
  EXPECT_FALSE(edits_checked(&object));
}

TEST(WorkspaceEdits, DocumentChangesAndChanges) {
  const auto range = R"({"start":{"line":0,"character":0},"end":{"line":0,"character":0}})";
  const auto with_ops = workspace_edit(parsed(std::string(R"({"documentChanges":[
      {"kind":"create","uri":"file:///n"},
      {"textDocument":{"uri":"file:///a"},"edits":[{"newText":"x","range":)") +
                                              range + R"(}]},
      {"textDocument":{"uri":"file:///a"},"edits":[]},
      {"textDocument":{"uri":"file:///b"}},
      {"textDocument":{"uri":5}},
      3]})"));
  ASSERT_EQ(with_ops.changes.size(), 2u);
  EXPECT_EQ(with_ops.changes[0].uri, "file:///a");
  EXPECT_TRUE(with_ops.changes[1].edits.empty());
  EXPECT_TRUE(with_ops.file_operations);
  EXPECT_TRUE(with_ops.repeated);
  EXPECT_TRUE(with_ops.malformed);

  EXPECT_EQ(workspace_edit(parsed(R"({"documentChanges":[],"changes":{"file:///a":[]}})")),
            WorkspaceEdit{});
  const auto changes = workspace_edit(parsed(
      R"({"documentChanges":null,"changes":{"file:///b":null,"file:///a":[],"file:///c":5}})"));
  ASSERT_EQ(changes.changes.size(), 2u);
  EXPECT_EQ(changes.changes[0].uri, "file:///a");
  EXPECT_EQ(changes.changes[1].uri, "file:///b");
  EXPECT_TRUE(changes.malformed);
}

TEST(WorkspaceEdits, PrepareRenameAnswers) {
  EXPECT_TRUE(
      std::holds_alternative<PrepareRename::Refused>(prepare_rename(parsed("null")).answer));
  EXPECT_TRUE(std::holds_alternative<PrepareRename::Default>(
      prepare_rename(parsed(R"({"defaultBehavior":true})")).answer));
  EXPECT_TRUE(std::holds_alternative<PrepareRename::Default>(
      prepare_rename(parsed(R"({"start":1})")).answer));
  const auto with_range = prepare_rename(parsed(
      R"({"range":{"start":{"line":1,"character":2},"end":{"line":1,"character":4}},"placeholder":"p"})"));
  EXPECT_EQ(std::get<Range>(with_range.answer), (Range{{1, 2}, {1, 4}}));
}

}  // namespace
}  // namespace vem::core::lsp::types
