// Completion popups and snippet sessions, walked the way the code editor
// drives them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fmt/format.h"
#include "workbench/documents/doc_fixture.h"

namespace vem::workbench::documents {
namespace {

using testing::open_text;

ServerItem item(std::string label, std::string text, bool snippet = false) {
  ServerItem it;
  it.label = label;
  it.filter = label;
  it.sort = label;
  it.text = std::move(text);
  it.snippet = snippet;
  return it;
}

// A document with the cursor at its end and a completion server.
OpenDocument served(const std::string& path, std::string_view text) {
  OpenDocument document = open_text(path, text);
  testing::put_cursor(document, document.doc.len_chars());
  document.lang.completion_server = CompletionServer{{U'.'}};
  return document;
}

TEST(Completion, BufferWordsReplaceTheTypedPrefix) {
  OpenDocument document = open_text("notes.txt", "alpha alphabet\nal");
  testing::put_cursor(document, document.doc.len_chars());
  ASSERT_TRUE(document.suggest(false));
  const Completion* popup = document.completion_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->anchor, 15u);
  EXPECT_FALSE(popup->from_server);
  ASSERT_FALSE(popup->labels.empty());
  const std::string chosen = popup->labels[popup->selected];
  ASSERT_TRUE(document.accept_completion(false, 0));
  EXPECT_EQ(document.doc.line_text(1), chosen);
  EXPECT_TRUE(document.reveal);
  EXPECT_EQ(document.completion_popup(), nullptr);
}

TEST(Completion, NothingOpensInCommentsUnlessAsked) {
  OpenDocument document = open_text("a.py", "alpha = 1\n# al");
  testing::put_cursor(document, document.doc.len_chars());
  EXPECT_FALSE(document.suggest(false));
  EXPECT_TRUE(document.suggest(true));
}

TEST(Completion, TypingASpaceDropsTheServerList) {
  OpenDocument document = served("a.ts", "let alpha = 1; ");
  document.lang.server_list = ServerList{{item("alpha", "alpha")}, {}, 15, 15, false};
  EXPECT_FALSE(document.suggest(false));
  EXPECT_FALSE(document.lang.server_list.has_value());
  EXPECT_FALSE(document.lang.completion_request.has_value());
}

TEST(Completion, ServerListsShowThreeHundredSortedItems) {
  OpenDocument document = served("a.ts", "x.");
  std::vector<ServerItem> items;
  for (int i = 499; i >= 0; --i) {
    ServerItem it = item(fmt::format("item{:03}", i), "t");
    it.sort = i % 2 == 0 ? "b" : "a";  // odd numbers first
    items.push_back(it);
  }
  document.set_server_list(2, std::move(items), false);
  const Completion* popup = document.completion_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->from_server);
  ASSERT_EQ(popup->labels.size(), 300u);
  EXPECT_EQ(popup->labels.front(), "item001");
  EXPECT_EQ(popup->labels[249], "item499");
  EXPECT_EQ(popup->labels[250], "item000");
  // Wrapping single steps, stopping page steps.
  document.completion_select(-1);
  EXPECT_EQ(document.completion_popup()->selected, 299u);
  document.completion_select(1);
  EXPECT_EQ(document.completion_popup()->selected, 0u);
  document.completion_select(-10);
  EXPECT_EQ(document.completion_popup()->selected, 0u);
  document.completion_select(1000);
  EXPECT_EQ(document.completion_popup()->selected, 299u);
}

TEST(Completion, HeldListsNarrowOrAskAgain) {
  OpenDocument document = served("a.ts", "x.");
  document.set_server_list(2, {item("alpha", "alpha"), item("beta", "beta"), item("alps", "alps")},
                           false);
  document.completion_select(1);  // "alps"
  document.doc.insert("al");
  document.after_edit();
  ASSERT_TRUE(document.suggest(false));
  EXPECT_EQ(document.completion_popup()->labels, (std::vector<std::string>{"alpha", "alps"}));
  EXPECT_EQ(document.completion_popup()->selected, 1u);  // still "alps"
  EXPECT_FALSE(document.lang.completion_request.has_value());
  // An incomplete list is asked for again and shown meanwhile.
  document.lang.server_list->incomplete = true;
  document.doc.insert("ph");
  document.after_edit();
  ASSERT_TRUE(document.suggest(false));
  EXPECT_TRUE(document.lang.completion_request.has_value());
  EXPECT_EQ(document.completion_popup()->labels, (std::vector<std::string>{"alpha"}));
}

TEST(Completion, AcceptingAfterAnEditDoesNothing) {
  OpenDocument document = served("a.ts", "x.");
  document.set_server_list(2, {item("alpha", "alpha")}, false);
  document.doc.insert("z");
  document.after_edit();
  EXPECT_FALSE(document.accept_completion(false, 0));
  EXPECT_EQ(document.doc.text.to_string(), "x.z");
}

TEST(Completion, AdditionalEditsThatReachThePrefixAreLeftOut) {
  OpenDocument document = served("a.ts", "head\nx.");
  ServerItem it = item("alpha", "alpha");
  it.start = 5;  // the item replaces "x." too
  it.additional = {ItemEdit{0, 4, "HEAD"}, ItemEdit{5, 7, "no"}};
  document.set_server_list(7, {it}, false);
  ASSERT_TRUE(document.accept_completion(false, 0));
  EXPECT_EQ(document.doc.text.to_string(), "HEAD\nalpha");
  EXPECT_EQ(document.doc.selection.primary().head, document.doc.len_chars());

  // Kept edits that overlap one another: the text alone goes in.
  OpenDocument other = served("a.ts", "head\nx.");
  ServerItem clash = item("alpha", "alpha");
  clash.additional = {ItemEdit{0, 3, "a"}, ItemEdit{2, 4, "b"}};
  other.set_server_list(7, {clash}, false);
  ASSERT_TRUE(other.accept_completion(false, 0));
  EXPECT_EQ(other.doc.text.to_string(), "head\nx.alpha");
}

TEST(Completion, AdditionalEditsShiftTheCursor) {
  OpenDocument document = served("a.ts", "x.");
  ServerItem it = item("alpha", "alpha");
  it.additional = {ItemEdit{0, 0, "import y;\n"}};
  it.data = "resolve-me";
  document.set_server_list(2, {it}, false);
  ASSERT_TRUE(document.accept_completion(false, 0));
  EXPECT_EQ(document.doc.text.to_string(), "import y;\nx.alpha");
  EXPECT_EQ(document.doc.selection.primary().head, document.doc.len_chars());
  ASSERT_TRUE(document.lang.resolve.has_value());
  EXPECT_EQ(document.lang.resolve->data, "resolve-me");
  EXPECT_EQ(document.lang.resolve->start, 12u);
  EXPECT_FALSE(document.lang.server_list.has_value());
}

TEST(Completion, WindowsLineBreaksInItemsCountAsInserted) {
  OpenDocument document = served("a.ts", "x.;");
  testing::put_cursor(document, 2);
  ServerItem it = item("two", "a\r\nb");
  it.additional = {ItemEdit{0, 0, "//\r\n"}};
  document.set_server_list(2, {it}, false);
  ASSERT_TRUE(document.accept_completion(false, 0));
  EXPECT_EQ(document.doc.text.to_string(), "//\nx.a\nb;");
  EXPECT_EQ(document.doc.selection.primary(),
            editor::selection::Range::cursor(document.doc.len_chars() - 1));

  OpenDocument snippet = served("a.ts", "x.");
  snippet.set_server_list(2, {item("s", "${1:one}\r\n${2:two}$0", true)}, false);
  ASSERT_TRUE(snippet.accept_completion(false, 0));
  ASSERT_TRUE(snippet.snippet_next());
  EXPECT_EQ(snippet.doc.selected_text(), "two");
}

TEST(Snippets, PlaceholderThenFinalStop) {
  OpenDocument document = served("a.ts", "x.");
  document.set_server_list(2, {item("key", "${1:name}: $0", true)}, false);
  ASSERT_TRUE(document.accept_completion(false, 0));
  EXPECT_EQ(document.doc.text.to_string(), "x.name: ");
  EXPECT_EQ(document.doc.selection.primary(), editor::selection::Range::span(2, 6));
  ASSERT_TRUE(document.snippet.has_value());
  // Typing over the placeholder keeps the session going.
  document.doc.insert("id");
  document.after_edit();
  ASSERT_TRUE(document.snippet.has_value());
  EXPECT_TRUE(document.snippet_next());
  EXPECT_FALSE(document.snippet.has_value());
  EXPECT_EQ(document.doc.text.to_string(), "x.id: ");
  EXPECT_EQ(document.doc.selection.primary(), editor::selection::Range::cursor(6));
  EXPECT_FALSE(document.snippet_next());
  EXPECT_FALSE(document.snippet_end());
}

TEST(Snippets, ChoicesOpenAPopupAtTheStop) {
  OpenDocument document = served("a.ts", "x.");
  document.set_server_list(2, {item("pick", "${1|one,two|} $0", true)}, false);
  ASSERT_TRUE(document.accept_completion(false, 0));
  const Completion* popup = document.completion_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->labels, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(popup->anchor, 2u);
  EXPECT_EQ(popup->selected, 0u);
  ASSERT_TRUE(document.accept_completion(true, 1));
  EXPECT_EQ(document.doc.text.to_string(), "x.two ");
}

TEST(Snippets, AnEditOutsideTheStopsEndsTheSession) {
  OpenDocument document = served("a.ts", "x.");
  document.set_server_list(2, {item("f", "f(${1:a}, ${2:b})$0", true)}, false);
  ASSERT_TRUE(document.accept_completion(false, 0));
  ASSERT_TRUE(document.snippet.has_value());
  testing::edit(document, 0, 1, "");
  EXPECT_TRUE(document.snippet.has_value());  // before the snippet: it moves
  testing::edit(document, 0, 5, "");
  EXPECT_FALSE(document.snippet.has_value());
}

TEST(Snippets, AFinalStopReplacedAsAWholeEndsWithoutAPlace) {
  OpenDocument document = served("a.ts", "x.;");
  testing::put_cursor(document, 2);
  document.set_server_list(2, {item("f", "f(${1:a})$0", true)}, false);
  ASSERT_TRUE(document.accept_completion(false, 0));
  ASSERT_EQ(document.doc.text.to_string(), "x.f(a);");
  // Deleting ");" takes the final stop's place with it; the session goes on
  // with the placeholder, and Tab then has no final place to go to.
  testing::edit(document, 5, 7, "");
  ASSERT_TRUE(document.snippet.has_value());
  ASSERT_TRUE(document.snippet->stops.back().ranges.empty());
  const std::size_t cursor = document.doc.selection.primary().head;
  EXPECT_TRUE(document.snippet_next());
  EXPECT_FALSE(document.snippet.has_value());
  EXPECT_EQ(document.doc.selection.primary().head, cursor);
}

struct VariableCase {
  std::string path;
  std::string variable;
  std::string value;
};

class SnippetVariables : public ::testing::TestWithParam<VariableCase> {};

TEST_P(SnippetVariables, ExpandFromTheDocument) {
  const VariableCase& c = GetParam();
  OpenDocument document = served(c.path, "  line one\nab.");
  document.set_server_list(14, {item("v", "$" + c.variable, true)}, false);
  ASSERT_TRUE(document.accept_completion(false, 0));
  EXPECT_EQ(document.doc.line_text(1), "ab." + c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SnippetVariables,
    ::testing::Values(VariableCase{"archive.tar.gz", "TM_FILENAME_BASE", "archive.tar"},
                      VariableCase{"src/Makefile", "TM_FILENAME_BASE", "Makefile"},
                      VariableCase{"top.ts", "TM_DIRECTORY", ""},
                      VariableCase{"src/ui/a.ts", "TM_DIRECTORY", "src/ui"},
                      VariableCase{"src/ui/a.ts", "RELATIVE_FILEPATH", "src/ui/a.ts"},
                      VariableCase{"src/ui/a.ts", "TM_FILENAME", "a.ts"},
                      VariableCase{"a.ts", "TM_LINE_INDEX", "1"},
                      VariableCase{"a.ts", "TM_LINE_NUMBER", "2"},
                      VariableCase{"a.ts", "TM_CURRENT_LINE", "ab."},
                      VariableCase{"a.ts", "TM_SELECTED_TEXT", ""},
                      VariableCase{"a.ts", "{UNKNOWN_ONE:own default}", "own default"}));

}  // namespace
}  // namespace vem::workbench::documents
