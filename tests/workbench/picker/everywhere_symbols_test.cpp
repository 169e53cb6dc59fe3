// Search Everywhere's symbol rows in a window over a real project folder:
// a project symbol answer arrives as the language session delivers it (a
// server event through the window's inbox), fills the symbol rows of the
// first list and of the symbols list, and a chosen row opens its file at
// the place the server named, counted in the server's unit. Answers to an
// older query, or for a picker that is no longer open, change nothing.

#include <thread>

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/support/temp_tree.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::session {
namespace {

namespace lsp = core::lsp;

constexpr std::uint64_t kEverywhereServer = 900;
constexpr std::string_view kNoServerStatus =
    "No language server is running for this project; symbols come from one.";

struct EverywhereSymbols : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  test::FakePlatform platform;
  Instant now = Clock::now();
  std::uint64_t next_request = 1;

  void SetUp() override {
    // A line with a character outside the basic plane before the symbol:
    // two UTF-16 units, one character.
    tree.write("project/notes/one.txt", "first line\n  \xF0\x9F\x98\x80 target here\n");
    tree.write("project/two.txt", "alpha\nbeta\n");
    ASSERT_TRUE(window->open_workspace(project, now));
    // A server the window knows, standing for the one whose answer is
    // routed: the answer finds its request in the server's table.
    language::Server server;
    server.id = kEverywhereServer;
    server.name = "symbols";
    server.state = language::server_state::Running{};
    window->languages().state().servers.push_back(std::move(server));
  }

  // Files a project symbol request of the generation and delivers its
  // answer as the server's event through the inbox.
  void answer(std::variant<core::json::Value, std::string> result,
              std::optional<std::uint64_t> generation = std::nullopt) {
    language::Server* server = window->languages().state().server(kEverywhereServer);
    ASSERT_NE(server, nullptr);
    const std::uint64_t id = next_request++;
    server->pending.emplace(id, language::pending::WorkspaceSymbols{
                                    generation.value_or(window->languages().symbol_query())});
    auto event = std::make_unique<language::LanguageEvent>();
    event->generation = window->epoch();
    event->server = kEverywhereServer;
    event->event = lsp::event::Response{id, std::move(result)};
    window->inbox().send(
        Message::seam(MessageKind::LanguageServerEvent, window->epoch(), std::move(event)));
    (void)window->process(now);
  }
  core::json::Value symbols(
      const std::vector<std::tuple<std::string, std::string, int, int>>& list) {
    std::string text = "[";
    for (const auto& [name, path, line, column] : list) {
      if (text.size() > 1) text += ",";
      text += R"({"name":")" + name +
              R"(","kind":12,"containerName":"box","location":{"uri":"file://)" + project.string() +
              "/" + path + R"(","range":{"start":{"line":)" + std::to_string(line) +
              R"(,"character":)" + std::to_string(column) + R"(},"end":{"line":)" +
              std::to_string(line) + R"(,"character":)" + std::to_string(column + 1) + "}}}}";
    }
    return *core::json::parse(text + "]");
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> rows;
    for (const std::size_t row : window->picker()->visible()) {
      rows.push_back(window->picker()->items[row].label + " | " +
                     window->picker()->items[row].detail);
    }
    return rows;
  }
  template <typename F>
  bool tick_until(F condition) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > bound) return false;
      (void)window->process(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
};

TEST_F(EverywhereSymbols, AnAnswerFillsTheSymbolRowsAndAChosenOneOpensItsPlace) {
  window->open_search_everywhere(now);
  ASSERT_TRUE(window->picker().has_value());
  // The server record has no live connection: none can be asked, and the
  // symbols list says why it stays empty.
  window->apply_picker(picker::pick::Tab{3}, now);
  EXPECT_EQ(window->picker()->status, kNoServerStatus);
  window->apply_picker(picker::pick::Tab{0}, now);
  EXPECT_TRUE(window->picker()->status.empty());

  std::vector<std::tuple<std::string, std::string, int, int>> list;
  list.emplace_back("outside", "../elsewhere.txt", 0, 0);
  for (int i = 0; i < 7; ++i)
    list.emplace_back("s" + std::to_string(i), "two.txt", 1, 0);
  list.emplace_back("target", "notes/one.txt", 1, 5);
  answer(symbols(list));
  ASSERT_TRUE(window->picker().has_value());
  EXPECT_EQ(window->everywhere_symbols().size(), 8u);
  // The first list shows six of them, after the files and commands a query
  // would bring, each marked as a symbol.
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"s0 | Symbol · box  two.txt", "s1 | Symbol · box  two.txt",
                                      "s2 | Symbol · box  two.txt", "s3 | Symbol · box  two.txt",
                                      "s4 | Symbol · box  two.txt", "s5 | Symbol · box  two.txt"}));
  EXPECT_EQ(window->picker()->marks.size(), 6u);

  window->apply_picker(picker::pick::Tab{3}, now);
  ASSERT_EQ(shown().size(), 8u);
  EXPECT_EQ(shown().back(), "target | Symbol · box  notes/one.txt");
  EXPECT_EQ(window->picker()->status, kNoServerStatus);

  window->accept_picker(7, platform, now);
  EXPECT_FALSE(window->picker().has_value());
  ASSERT_TRUE(tick_until([&] { return window->documents().get("notes/one.txt") != nullptr; }));
  const documents::OpenDocument* document = window->documents().get("notes/one.txt");
  // Column 5 in UTF-16 units is the fifth character of the line: "t".
  const std::size_t caret = document->doc.selection.primary().head;
  EXPECT_EQ(caret, document->doc.text.line_to_char(1) + 4);
  EXPECT_EQ(document->doc.text.char_at(caret), U't');
  EXPECT_EQ(window->documents().active_document(), document);
}

TEST_F(EverywhereSymbols, AnErrorEmptiesTheRowsAndStaleAnswersChangeNothing) {
  window->open_search_everywhere(now);
  answer(symbols({{"kept", "two.txt", 0, 0}}));
  ASSERT_EQ(shown(), (std::vector<std::string>{"kept | Symbol · box  two.txt"}));
  // An answer to a query older than the newest one is dropped.
  answer(symbols({{"late", "two.txt", 0, 0}}), window->languages().symbol_query() - 1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"kept | Symbol · box  two.txt"}));
  // An error counts as an empty list, and says nothing.
  answer(std::string("internal error"));
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(window->notifications().toasts().empty());

  // An answer for a picker that has closed, or to what an earlier picker
  // asked, reaches no list.
  answer(symbols({{"again", "two.txt", 0, 0}}));
  window->open_quick_open(now);
  answer(symbols({{"lost", "two.txt", 0, 0}}));
  const std::uint64_t asked_before = window->languages().symbol_query();
  window->open_search_everywhere(now);
  answer(symbols({{"older", "two.txt", 0, 0}}), asked_before);
  EXPECT_TRUE(window->everywhere_symbols().empty());
  EXPECT_TRUE(shown().empty());
}

TEST_F(EverywhereSymbols, AJumpInAnOpenDocumentKeepsThePlaceItLeaves) {
  window->open_file("two.txt");
  ASSERT_TRUE(tick_until([&] { return window->documents().get("two.txt") != nullptr; }));
  window->open_search_everywhere(now);
  answer(symbols({{"beta", "two.txt", 1, 2}, {"past the end", "two.txt", 40, 0}}));
  window->accept_picker(0, platform, now);
  const documents::OpenDocument* document = window->documents().get("two.txt");
  EXPECT_EQ(document->doc.selection.primary().head, document->doc.text.line_to_char(1) + 2);
  EXPECT_TRUE(document->reveal);
  const auto& back = window->navigation().history().back_entries();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back.back().path, "two.txt");
  EXPECT_EQ(back.back().line, 0u);

  // A line past the end of the text puts the caret at its end.
  window->open_search_everywhere(now);
  answer(symbols({{"past the end", "two.txt", 40, 0}}));
  window->accept_picker(0, platform, now);
  EXPECT_EQ(document->doc.selection.primary().head, document->doc.text.len_chars());
}

}  // namespace
}  // namespace vem::workbench::session
