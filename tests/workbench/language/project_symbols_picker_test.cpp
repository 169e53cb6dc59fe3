// "Symbols in Project…" in a window whose language server is a real child
// process: the command opens a waiting picker and asks for the empty text,
// every text typed is asked again, an answer replaces the rows and ends the
// wait, and a chosen row opens its file at the symbol. Without a server that
// can answer, the command says why and opens nothing.

#include "workbench/language/language_fixture.h"
#include "workbench/support/fake_platform.h"

namespace vem::workbench::language {
namespace {

constexpr std::string_view kSymbolsTitle = "Symbols in Project";

struct ProjectSymbolsPicker : testing::LanguageWindowTest {
  test::FakePlatform platform;

  std::vector<std::string> rows() const {
    std::vector<std::string> shown;
    if (!window->picker()) return shown;
    for (const std::size_t row : window->picker()->visible()) {
      shown.push_back(window->picker()->items[row].label + " | " +
                      window->picker()->items[row].detail);
    }
    return shown;
  }
  std::vector<std::string> queries() const {
    std::vector<std::string> asked;
    for (const core::json::Value& message : received("workspace/symbol")) {
      const core::json::Value* params = message.if_object()->find("params");
      const core::json::Value* query = params ? params->if_object()->find("query") : nullptr;
      asked.push_back(query && query->if_string() ? *query->if_string() : "?");
    }
    return asked;
  }
};

TEST_F(ProjectSymbolsPicker, WithoutAServerThatAnswersTheCommandSaysWhy) {
  start_window({"--symbols"});
  // No document is open and no server runs.
  ASSERT_TRUE(window->execute(CommandId::EditorWorkspaceSymbols, platform, now));
  EXPECT_FALSE(window->picker().has_value());
  EXPECT_EQ(toasts(), std::vector<std::string>{
                          "Symbols in Project is not available: no language server is running"});

  // With a document active, the reason is the one given for that document:
  // here the project's language tools were never allowed.
  const documents::OpenDocument* document = open("src/lib.rs", "fn main() {}\n");
  ASSERT_NE(document, nullptr);
  const std::string reason = window->why_no_server(document->id);
  EXPECT_NE(reason.find("not been allowed"), std::string::npos) << reason;
  ASSERT_TRUE(window->execute(CommandId::EditorWorkspaceSymbols, platform, now));
  EXPECT_FALSE(window->picker().has_value());
  EXPECT_EQ(toasts().back(), "Symbols in Project is not available: " + reason);
  EXPECT_TRUE(queries().empty());
}

TEST_F(ProjectSymbolsPicker, EachTextTypedIsAskedAndTheChosenSymbolOpens) {
  trust_project();
  start_window({"--symbols"});
  ASSERT_NE(open("src/lib.rs", "fn main() {}\nfn parse() {}\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  // The active document's language has no server: the query still goes to
  // the one server that offers it.
  ASSERT_NE(open("notes.py", "x = 1\n"), nullptr);

  ASSERT_TRUE(window->execute(CommandId::EditorWorkspaceSymbols, platform, now));
  ASSERT_TRUE(window->picker().has_value());
  EXPECT_EQ(window->picker()->kind, picker::PickerKind::ProjectSymbols);
  EXPECT_EQ(window->picker()->title, kSymbolsTitle);
  EXPECT_TRUE(window->picker()->busy);
  EXPECT_TRUE(window->picker()->items.empty());
  ASSERT_TRUE(tick_until([&] { return !window->picker()->busy; }));
  EXPECT_EQ(rows(), std::vector<std::string>{"every_symbol | lib  src/lib.rs"});

  window->set_picker_query("parse", now);
  // The rows of the last answer stay while the next one is awaited.
  EXPECT_TRUE(window->picker()->busy);
  EXPECT_EQ(rows(), std::vector<std::string>{"every_symbol | lib  src/lib.rs"});
  ASSERT_TRUE(tick_until([&] { return !window->picker()->busy; }));
  EXPECT_EQ(rows(), std::vector<std::string>{"parse_found | lib  src/lib.rs"});
  EXPECT_EQ(window->picker()->selected, 0u);
  EXPECT_EQ(queries(), (std::vector<std::string>{"", "parse"}));

  window->accept_picker(0, platform, now);
  EXPECT_FALSE(window->picker().has_value());
  const documents::OpenDocument* document = window->documents().get("src/lib.rs");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(window->documents().active_document(), document);
  EXPECT_EQ(document->doc.selection.primary().head, document->doc.text.line_to_char(1) + 4);
}

TEST_F(ProjectSymbolsPicker, AnAnswerForAnotherPickerChangesNothing) {
  trust_project();
  start_window({"--symbols"});
  ASSERT_NE(open("src/lib.rs", "fn main() {}\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  ASSERT_TRUE(window->execute(CommandId::EditorWorkspaceSymbols, platform, now));
  // Quick open replaces the symbol picker before the answer is read.
  window->open_quick_open(now);
  ASSERT_TRUE(tick_until([&] { return queries().size() == 1; }));
  for (int i = 0; i < 50; ++i) {
    (void)window->process(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(window->picker().has_value());
  EXPECT_EQ(window->picker()->kind, picker::PickerKind::Files);
  for (const picker::PickItem& item : window->picker()->items) {
    EXPECT_FALSE(std::holds_alternative<picker::Place>(item.target)) << item.label;
  }
}

}  // namespace
}  // namespace vem::workbench::language
