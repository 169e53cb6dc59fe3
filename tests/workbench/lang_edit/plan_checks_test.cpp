// The checks of multi-file edits on their own: fitting one file's edits to
// its text, the lines a review suggestion expects, planning an incoming
// edit, the texts of every purpose, and the head check's sentences.

#include "workbench/lang_edit/plan_checks.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/lsp/uri.h"
#include "workbench/lang_edit/head_check.h"
#include "workbench/lang_edit/line_edit.h"

namespace vem::workbench::lang_edit {
namespace {

using core::lsp::PositionEncoding;
using core::lsp::types::DocumentEdits;
using core::lsp::types::TextEdit;
using core::lsp::types::WorkspaceEdit;

std::vector<std::tuple<std::size_t, std::size_t, std::string>> checks_triples(
    const std::vector<editor::document::Repl>& edits) {
  std::vector<std::tuple<std::size_t, std::size_t, std::string>> out;
  for (const editor::document::Repl& edit : edits)
    out.emplace_back(edit.start, edit.end, edit.text);
  return out;
}

TEST(LangEditFit, ColumnsInUtf16LandOnTheCharactersAfterNonAsciiText) {
  // "héllo 😀 wörld": the emoji takes two UTF-16 units, one character.
  const auto document =
      editor::document::Document::from_disk("h\xC3\xA9llo \xF0\x9F\x98\x80 w\xC3\xB6rld\n");
  auto fitted =
      fit(document, "src/a.rs", {test::line_edit(0, 9, 14, "earth")}, PositionEncoding::Utf16);
  ASSERT_TRUE(fitted.has_value()) << fitted.error();
  EXPECT_EQ(checks_triples(*fitted),
            (std::vector<std::tuple<std::size_t, std::size_t, std::string>>{{8, 13, "earth"}}));
  // Column 7 falls between the emoji's two units.
  auto inside = fit(document, "src/a.rs", {test::line_edit(0, 7, 7, "x")}, PositionEncoding::Utf16);
  ASSERT_FALSE(inside.has_value());
  EXPECT_EQ(inside.error(), "its changes to src/a.rs name places that are not in the text");
}

TEST(LangEditFit, EditsAreSortedAndOnlyOverlapsAreRefused) {
  const auto document = editor::document::Document::from_disk("0123456789\n");
  // Given out of order; touching edits and two insertions at one place pass.
  auto fitted = fit(document, "a.rs",
                    {test::line_edit(0, 5, 7, "b"), test::line_edit(0, 2, 5, "a"),
                     test::line_edit(0, 1, 1, "x"), test::line_edit(0, 1, 1, "y")},
                    PositionEncoding::Utf16);
  ASSERT_TRUE(fitted.has_value()) << fitted.error();
  EXPECT_EQ(checks_triples(*fitted),
            (std::vector<std::tuple<std::size_t, std::size_t, std::string>>{
                {1, 1, "x"}, {1, 1, "y"}, {2, 5, "a"}, {5, 7, "b"}}));
  auto overlapping =
      fit(document, "a.rs", {test::line_edit(0, 2, 5, "a"), test::line_edit(0, 4, 6, "b")},
          PositionEncoding::Utf16);
  ASSERT_FALSE(overlapping.has_value());
  EXPECT_EQ(overlapping.error(), "its changes to a.rs overlap");
  auto outside = fit(document, "a.rs", {test::line_edit(7, 0, 1, "a")}, PositionEncoding::Utf16);
  ASSERT_FALSE(outside.has_value());
  EXPECT_EQ(outside.error(), "its changes to a.rs name places that are not in the text");
}

TEST(LangEditExpectLines, ASuggestionNeedsThePullRequestsLinesWhereItApplies) {
  const auto document = editor::document::Document::from_disk("a\nb\nc\nd\ne\nf\n");
  auto suggestion = [](std::uint64_t first, std::vector<std::string> lines) {
    return EditPurpose{purpose::Suggestion{"src/a.rs", std::move(lines), "/p", "abc", first}};
  };
  EXPECT_EQ(expect_lines(suggestion(3, {"d", "e", "f"}), "src/a.rs", document), std::nullopt);
  EXPECT_EQ(expect_lines(suggestion(3, {}), "src/a.rs", document), std::nullopt);
  const std::string differs =
      "src/a.rs differs from the pull request at lines 4-6; is the project at its head, with no "
      "changes there?";
  EXPECT_EQ(expect_lines(suggestion(3, {"d", "E", "f"}), "src/a.rs", document), differs);
  // Past the end of the text (seven lines: the last one is empty).
  EXPECT_EQ(expect_lines(suggestion(5, {"f", "", "g"}), "src/a.rs", document),
            "src/a.rs differs from the pull request at lines 6-8; is the project at its head, "
            "with no changes there?");
  // Other purposes expect nothing.
  EXPECT_EQ(
      expect_lines(EditPurpose{purpose::Rename{"a", "b", std::nullopt}}, "src/a.rs", document),
      std::nullopt);
}

struct LangEditPlanning : ::testing::Test {
  std::filesystem::path root = "/work/project";
  std::string uri(const std::string& relative) const {
    return core::lsp::uri::from_path(root / relative);
  }
  std::optional<Reason> plan(const WorkspaceEdit& edit, EditPlan& into) const {
    return plan_edit(edit, root, {}, into);
  }
};

TEST_F(LangEditPlanning, FlagsOfTheDecoderRefuseTheEditInOrder) {
  struct Case {
    bool file_operations;
    bool malformed;
    bool repeated;
    std::string reason;
  };
  const Case cases[] = {
      {true, true, true, "it creates, renames or deletes files, which is not supported"},
      {false, true, true, "a part of it cannot be read"},
      {false, false, true, "it changes a file in several steps, which is not supported"},
  };
  for (const Case& c : cases) {
    WorkspaceEdit edit;
    edit.changes.push_back(DocumentEdits{uri("a.rs"), {test::line_edit(0, 0, 0, "x")}});
    edit.file_operations = c.file_operations;
    edit.malformed = c.malformed;
    edit.repeated = c.repeated;
    EditPlan into;
    EXPECT_EQ(plan(edit, into), c.reason);
  }
}

TEST_F(LangEditPlanning, TheLimitsCountEditsAndClosedFilesButNotEmptyEntries) {
  WorkspaceEdit at_limit;
  at_limit.changes.push_back(DocumentEdits{
      uri("a.rs"), std::vector<TextEdit>(kMaxTextEdits, test::line_edit(0, 0, 0, "x"))});
  EditPlan planned;
  EXPECT_EQ(plan(at_limit, planned), std::nullopt);
  ASSERT_EQ(planned.closed_edits.size(), 1u);
  EXPECT_EQ(planned.closed_edits.front().path, "a.rs");
  at_limit.changes.push_back(DocumentEdits{uri("b.rs"), {test::line_edit(0, 0, 0, "x")}});
  EditPlan refused;
  EXPECT_EQ(plan(at_limit, refused), "it has more than 100000 changes");

  WorkspaceEdit many;
  for (int i = 0; i < 101; ++i)
    many.changes.push_back(
        DocumentEdits{uri(fmt::format("f{}.rs", i)), {test::line_edit(0, 0, 0, "x")}});
  EditPlan too_many;
  EXPECT_EQ(plan(many, too_many), "it changes 101 files that are not open (at most 100)");
  // An entry without edits is no file of the plan, and no duplicate either.
  many.changes.pop_back();
  many.changes.push_back(DocumentEdits{uri("f0.rs"), {}});
  many.changes.push_back(DocumentEdits{"file:///elsewhere/x.rs", {}});
  EditPlan hundred;
  EXPECT_EQ(plan(many, hundred), std::nullopt);
  EXPECT_EQ(hundred.closed_edits.size(), 100u);
}

TEST_F(LangEditPlanning, FilesOutsideTheProjectAndNamedTwiceAreRefused) {
  WorkspaceEdit twice;
  twice.changes.push_back(DocumentEdits{uri("src/a.rs"), {test::line_edit(0, 0, 0, "x")}});
  twice.changes.push_back(
      DocumentEdits{"file:///work/project/src/%61.rs", {test::line_edit(0, 0, 0, "y")}});
  EditPlan into;
  EXPECT_EQ(plan(twice, into), "it names src/a.rs more than once");

  const std::string far = "file:///elsewhere/" + std::string(300, 'x') + ".rs";
  WorkspaceEdit outside;
  outside.changes.push_back(DocumentEdits{far, {test::line_edit(0, 0, 0, "x")}});
  EditPlan other;
  EXPECT_EQ(plan(outside, other),
            "it changes a file outside the project (" + far.substr(0, kMaxUriChars) + ")");
  // Without a project every file is outside it.
  EditPlan none;
  EXPECT_EQ(plan_edit(twice, std::nullopt, {}, none),
            "it changes a file outside the project (" + uri("src/a.rs") + ")");
}

TEST(LangEditPurpose, EachPurposeTellsAFailureInItsOwnWords) {
  const std::pair<EditPurpose, std::string> cases[] = {
      {EditPurpose{purpose::Rename{"a", "b", std::nullopt}}, "Nothing was renamed: it failed"},
      {EditPurpose{purpose::Action{"Add import", 1, std::nullopt}},
       "Add import was not applied: it failed"},
      {EditPurpose{purpose::ApplyEdit{core::json::Value(7), 1}},
       "An edit was not applied: it failed"},
      {EditPurpose{purpose::Suggestion{"a.rs", {}, "/p", "h", 0}},
       "The suggestion was not applied: it failed"},
  };
  for (const auto& [purpose, sentence] : cases)
    EXPECT_EQ(purpose.failed("it failed"), sentence);
  EXPECT_EQ(opened_unsaved(1), "1 of them was opened with the change unsaved.");
  EXPECT_EQ(opened_unsaved(3), "3 of them were opened with the change unsaved.");
}

TEST(LangEditHeadCheck, TheCheckedOutCommitMustBeTheHeadInAnyCase) {
  const std::string head(40, 'A');
  const std::string lower(40, 'a');
  const std::string other = "0123456789" + std::string(30, 'b');
  EXPECT_EQ(head_mismatch(HeadResult(lower), head), std::nullopt);
  EXPECT_EQ(head_mismatch(HeadResult(other), head),
            "the project is at commit 01234567, not at the pull request's head commit AAAAAAAA; "
            "check it out first (Check Out…)");
  EXPECT_EQ(head_mismatch(HeadResult(std::nullopt), head),
            "no commit is checked out, not the pull request's head commit AAAAAAAA; check it out "
            "first (Check Out…)");
  EXPECT_EQ(head_mismatch(HeadResult(std::unexpected(std::string("boom"))), head),
            "the commit checked out could not be read (boom)");
  EXPECT_EQ(short_revision("refs/heads/main"), "main");
  EXPECT_EQ(short_revision("refs/remotes/origin/x"), "origin/x");
  EXPECT_EQ(short_revision("abc"), "abc");
  EXPECT_EQ(git_words(core::CoreError::ToolFailed{"git", "  fatal: bad\n"}), "fatal: bad");
  EXPECT_EQ(git_words(core::CoreError::InvalidArgument{"not a revision"}), "not a revision");
}

}  // namespace
}  // namespace vem::workbench::lang_edit
