// An open document: building it, its views, what edits do to the positions
// it keeps, background parses, new paths and reloads from disk.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/syntax/ts/parse_job.h"
#include "workbench/documents/doc_fixture.h"

namespace vem::workbench::documents {
namespace {

using editor::selection::Range;
using editor::selection::Selection;
using editor::syntax::HighlightKind;
using editor::syntax::Language;
using testing::open_text;

TEST(Loaded, BuildsTheTextModelLanguageAndTree) {
  Loaded plain = Loaded::build("notes.txt", "a\r\nb\r\n", true, {{}, "hash", 6}, 0, false);
  EXPECT_TRUE(plain.doc.crlf);
  EXPECT_EQ(plain.doc.tab_size, 1u);
  EXPECT_EQ(plain.doc.indent, editor::document::Indent(editor::document::Indent::Tabs{}));
  EXPECT_FALSE(plain.language.has_value());
  EXPECT_FALSE(plain.syntax.has_value());
  EXPECT_TRUE(plain.doc.text_edits.empty());
  EXPECT_TRUE(plain.bom);
  EXPECT_EQ(plain.version.hash, "hash");

  Loaded spaced = Loaded::build("notes.txt", "a\n", false, {}, 3, true);
  EXPECT_EQ(spaced.doc.indent, editor::document::Indent(editor::document::Indent::Spaces{3}));

  Loaded script = Loaded::build("run", "#!/usr/bin/env bash\necho 'x'\n", false, {}, 4, true);
  EXPECT_EQ(script.language, Language::Bash);
  EXPECT_TRUE(script.syntax.has_value());
  EXPECT_EQ(script.doc.quotes.size(), 3u);  // the backquote too

  Loaded rust = Loaded::build("lib.rs", "fn main() {\n  a();\n  if x {\n    b();\n  }\n  c();\n}\n",
                              false, {}, 4, false);
  EXPECT_EQ(rust.doc.quotes.size(), 1u);
  EXPECT_EQ(rust.doc.indent, editor::document::Indent(editor::document::Indent::Spaces{2}));
}

TEST(OpenDocumentNew, StartsCleanWithAFreshId) {
  OpenDocument first = open_text("src/main.py", "x = 1\n");
  OpenDocument second = open_text("main.py", "x = 1\n");
  EXPECT_GT(second.id, first.id);
  EXPECT_EQ(first.name, "main.py");
  EXPECT_EQ(second.name, "main.py");
  EXPECT_EQ(first.generation, 0u);
  EXPECT_FALSE(first.dirty());
  EXPECT_TRUE(first.views().empty());
}

TEST(Views, AddBindAndRemove) {
  OpenDocument document = open_text("a.txt", "one\ntwo\nthree\nfour\n");
  document.add_view(1);
  EXPECT_EQ(document.bound_view, 1u);
  document.doc.set_selection(Selection({Range::span(0, 2), Range::span(5, 6)}, 1));
  document.folds.fold(1, 2);
  document.top_line = 2;
  document.add_view(2);
  // The new view starts with the primary range only, the folds and the line.
  const ViewSlot& slot = document.slots.front().second;
  EXPECT_EQ(slot.selection, Selection({Range::span(5, 6)}, 0));
  EXPECT_EQ(slot.folds.regions(), document.folds.regions());
  EXPECT_EQ(slot.top_line, 2u);
  EXPECT_EQ(slot.scroll_to, 2u);
  EXPECT_FALSE(slot.find_scope.has_value());

  // Binding a view without a slot changes nothing.
  document.bind(7);
  EXPECT_EQ(document.bound_view, 1u);
  document.bind(2);
  EXPECT_EQ(document.bound_view, 2u);
  EXPECT_EQ(document.doc.selection, Selection({Range::span(5, 6)}, 0));
  EXPECT_EQ(document.views(), (std::vector<ViewId>{2, 1}));

  // Removing the bound view with two parked binds the last parked one,
  // without its completion popup.
  document.add_view(3);
  document.slots.back().second.popups.completion = Completion{{"w"}, {""}, 0, 0, 0, 0, false};
  EXPECT_EQ(document.remove_view(2), 2u);
  EXPECT_EQ(document.bound_view, 3u);
  EXPECT_FALSE(document.completion.has_value());
  EXPECT_EQ(document.views(), (std::vector<ViewId>{3, 1}));
  EXPECT_EQ(document.remove_view(9), 2u);
  EXPECT_EQ(document.remove_view(1), 1u);
  EXPECT_EQ(document.remove_view(3), 0u);
  EXPECT_FALSE(document.bound_view.has_value());
}

TEST(Views, SwappingCarriesThePopupsOfTheLanguageState) {
  OpenDocument document = open_text("a.txt", "one\n");
  document.add_view(1);
  document.add_view(2);
  document.lang.hover = Hover{"bound", 0};
  document.lang.signature = SignatureTip{"sig"};
  document.bind(2);
  EXPECT_FALSE(document.lang.hover.has_value());
  EXPECT_FALSE(document.lang.signature.has_value());
  document.bind(1);
  ASSERT_TRUE(document.lang.hover.has_value());
  EXPECT_EQ(document.lang.hover->text, "bound");
  EXPECT_EQ(document.lang.signature->label, "sig");
}

// A document with a bound view 1 and a parked view 2.
OpenDocument two_views(std::string_view text) {
  OpenDocument document = open_text("a.txt", text);
  document.add_view(1);
  document.add_view(2);
  return document;
}

ViewSlot& parked(OpenDocument& document) {
  return document.slots.front().second;
}

TEST(Edits, ScopesGrowOnlyInTheBoundView) {
  OpenDocument document = two_views("0123456789");
  document.find_scope = ByteScope{2, 5};
  parked(document).find_scope = ByteScope{2, 5};
  testing::edit(document, 5, 5, "xy");
  EXPECT_EQ(document.find_scope, (ByteScope{2, 7}));
  EXPECT_EQ(parked(document).find_scope, (ByteScope{2, 5}));
  // A scope that an edit empties goes.
  testing::edit(document, 1, 8, "");
  EXPECT_FALSE(parked(document).find_scope.has_value());
}

TEST(Edits, ParkedCursorsTopLinesAndPopups) {
  OpenDocument document = two_views("zero\none\ntwo\nthree\nfour\n");
  parked(document).selection = Selection({Range::cursor(9), Range::cursor(14)}, 1);
  parked(document).top_line = 3;
  parked(document).popups.hover = Hover{"h", 0};
  // An insertion exactly at a parked cursor moves it after the insertion.
  testing::edit(document, 9, 9, "ab");
  EXPECT_EQ(parked(document).selection.ranges()[0].head, 11u);
  EXPECT_FALSE(parked(document).popups.hover.has_value());
  // A deletion around it moves it to the deletion point.
  testing::edit(document, 15, 18, "");
  EXPECT_EQ(parked(document).selection.ranges()[1].head, 15u);
  // Two lines added above the top line move it down by two.
  testing::edit(document, 0, 0, "a\nb\n");
  EXPECT_EQ(parked(document).top_line, 5u);
  // A top line inside a replaced block moves to the block's first line.
  testing::edit(document, document.doc.pos_at(4, 1), document.doc.pos_at(6, 2), "x");
  EXPECT_EQ(parked(document).top_line, 4u);
}

TEST(Edits, LanguageStateFollows) {
  OpenDocument document = two_views("let alpha = beta;\n");
  document.lang.hints = std::vector<ByteMark>{{6, "inside"}, {12, "after"}, {4, "at start"}};
  document.lang.lenses = std::vector<ByteMark>{{0, "lens"}};
  document.lang.diagnostics = {Diag{5, 9, Severity::Error, "in", false},
                               Diag{12, 16, Severity::Warning, "after", false}};
  document.lang.tokens =
      SemanticTokens{{{4, 9, HighlightKind::Variable}, {12, 16, HighlightKind::Parameter}}};
  document.lang.hover = Hover{"h", 3};
  document.lang.server_list = ServerList{{}, {}, 14, 14, false};
  // Delete "alpha" (bytes 4..9).
  testing::edit(document, 4, 9, "");
  EXPECT_EQ(*document.lang.hints, (std::vector<ByteMark>{{7, "after"}, {4, "at start"}}));
  EXPECT_EQ(*document.lang.lenses, (std::vector<ByteMark>{{0, "lens"}}));
  EXPECT_EQ(document.lang.diagnostics[0].start, 4u);
  EXPECT_EQ(document.lang.diagnostics[0].end, 4u);
  EXPECT_EQ(document.lang.diagnostics[1].start, 7u);
  EXPECT_EQ(document.lang.diagnostics[1].end, 11u);
  EXPECT_EQ(document.lang.tokens->tokens,
            (std::vector<TokenSpan>{{7, 11, HighlightKind::Parameter}}));
  EXPECT_FALSE(document.lang.hover.has_value());
  EXPECT_FALSE(document.lang.server_list.has_value());
}

TEST(Edits, SemanticTokensColourOverTheTree) {
  OpenDocument document = open_text("a.py", "def run(x):\n    return x\n");
  std::vector<editor::syntax::Span> plain = document.highlights(0, 2);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.front(), (editor::syntax::Span{0, 3, HighlightKind::Keyword}));
  // A token over "ef r" splits the keyword and the function name.
  document.lang.tokens = SemanticTokens{{{1, 5, HighlightKind::Macro}}};
  const std::vector<editor::syntax::Span> mixed = document.highlights(0, 2);
  ASSERT_GE(mixed.size(), 3u);
  EXPECT_EQ(mixed[0], (editor::syntax::Span{0, 1, HighlightKind::Keyword}));
  EXPECT_EQ(mixed[1], (editor::syntax::Span{1, 5, HighlightKind::Macro}));
  EXPECT_EQ(mixed[2].start, 5u);
  EXPECT_EQ(mixed[2].kind, HighlightKind::Function);
}

TEST(Edits, NoEditsNoGeneration) {
  OpenDocument document = open_text("a.txt", "x");
  document.after_edit();
  EXPECT_EQ(document.generation, 0u);
  testing::edit(document, 0, 0, "y");
  EXPECT_EQ(document.generation, 1u);
  document.external_change = ExternalChange{};
  testing::edit(document, 0, 0, "y");
  EXPECT_FALSE(document.external_change.has_value());
}

TEST(Parsing, LargeTextsParseInTheBackground) {
  std::string text;
  while (text.size() <= 300 * 1024)
    text += "x = [1, 2, 3]  # a comment line\n";
  OpenDocument document = open_text("big.py", text);
  ASSERT_TRUE(document.syntax().has_value());
  testing::edit(document, 0, 0, "y");
  EXPECT_TRUE(document.needs_parse());
  std::optional<editor::syntax::ts::ParseRequest> request = document.start_parse();
  ASSERT_TRUE(request.has_value());
  EXPECT_TRUE(document.parsing());
  EXPECT_FALSE(document.needs_parse());
  // Typing while the parse is out: its tree gets the edit replayed and another
  // parse is due.
  testing::edit(document, 0, 0, "z");
  const std::uint64_t generation = document.generation;
  document.finish_parse(editor::syntax::ts::run_parse(std::move(*request)));
  EXPECT_FALSE(document.parsing());
  EXPECT_TRUE(document.needs_parse());
  EXPECT_EQ(document.generation, generation + 1);
}

TEST(Parsing, ANewPathDropsTheParseOut) {
  std::string text;
  while (text.size() <= 300 * 1024)
    text += "let x = 1; // comment\n";
  OpenDocument document = open_text("big.ts", text);
  testing::edit(document, 0, 0, "y");
  std::optional<editor::syntax::ts::ParseRequest> request = document.start_parse();
  ASSERT_TRUE(request.has_value());
  document.set_path("big.rs");
  EXPECT_EQ(document.language, Language::Rust);
  EXPECT_FALSE(document.parsing());
  const std::uint64_t generation = document.generation;
  document.finish_parse(editor::syntax::ts::run_parse(std::move(*request)));
  EXPECT_EQ(document.generation, generation);
  EXPECT_EQ(document.syntax()->language(), Language::Rust);
}

TEST(NewPath, ChangesLanguageAndQuotes) {
  OpenDocument document = open_text("notes.txt", "fn main() {}\n");
  EXPECT_FALSE(document.syntax().has_value());
  document.set_path("docs/notes.rs");
  EXPECT_EQ(document.name, "notes.rs");
  EXPECT_EQ(document.language, Language::Rust);
  EXPECT_TRUE(document.syntax().has_value());
  EXPECT_EQ(document.doc.quotes.size(), 1u);
  EXPECT_EQ(document.generation, 1u);
  document.set_path("docs/other.rs");
  EXPECT_EQ(document.generation, 2u);
  // Language gone: no syntax, the quotes stay.
  document.set_path("docs/notes.txt");
  EXPECT_FALSE(document.language.has_value());
  EXPECT_FALSE(document.syntax().has_value());
  EXPECT_EQ(document.doc.quotes.size(), 1u);
}

TEST(DiskContent, IdenticalContentStillMarksSaved) {
  OpenDocument document = open_text("a.txt", "one\ntwo\n");
  testing::edit(document, 0, 0, "x");
  testing::edit(document, 0, 1, "");
  ASSERT_TRUE(document.doc.history.dirty());
  document.disk_state = DiskState::Changed;
  document.read_only = true;
  EXPECT_EQ(document.apply_disk_content("one\r\ntwo\r\n", {{}, "new", 10}, true), std::nullopt);
  EXPECT_FALSE(document.dirty());
  EXPECT_TRUE(document.doc.crlf);
  EXPECT_EQ(document.version.hash, "new");
  EXPECT_TRUE(document.bom);
  EXPECT_EQ(document.disk_state, DiskState::InSync);
  EXPECT_FALSE(document.read_only);
}

struct ReloadCase {
  std::string old_text;
  std::string new_text;
  std::uint64_t first;
  std::uint64_t last;
};

class Reload : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(Reload, GivesTheChangedLines) {
  const ReloadCase& c = GetParam();
  OpenDocument document = two_views(c.old_text);
  parked(document).selection = Selection({Range::cursor(document.doc.len_chars())}, 0);
  const std::optional<ExternalChange> change = document.apply_disk_content(c.new_text, {}, false);
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->first_line, c.first);
  EXPECT_EQ(change->last_line, c.last);
  EXPECT_EQ(document.doc.text.to_string(), c.new_text);
  EXPECT_LE(parked(document).selection.primary().head, document.doc.len_chars());
  EXPECT_FALSE(document.dirty());
}

INSTANTIATE_TEST_SUITE_P(Table, Reload,
                         ::testing::Values(ReloadCase{"a\nb\nc\n", "a\nB\nc\n", 1, 1},
                                           ReloadCase{"a\nb\n", "a\nb\nc\nd\n", 2, 3},
                                           ReloadCase{"a\nb\nc\nd\n", "a\nb\n", 1, 1},
                                           ReloadCase{"a\nb\nc\n", "a\nc\n", 1, 1},
                                           ReloadCase{"a\nb\nc\n", "x\ny\nb\nc\n", 0, 1},
                                           ReloadCase{"a\nb\n", "", 0, 0}));

TEST(DiskContent, AddedTextIsMarked) {
  OpenDocument document = open_text("a.txt", "one two\n");
  const std::optional<ExternalChange> change =
      document.apply_disk_content("one new two\n", {}, false);
  ASSERT_TRUE(change.has_value());
  ASSERT_EQ(change->added.size(), 1u);
  EXPECT_EQ(change->added[0], (editor::diff::Range{4, 7}));
}

}  // namespace
}  // namespace vem::workbench::documents
