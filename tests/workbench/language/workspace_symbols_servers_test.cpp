// Search Everywhere's symbols from real language servers where they are
// installed: the text typed is sent as "workspace/symbol" to a running
// server that offers it, its answer fills the symbol rows, and a chosen row
// opens the file at the symbol. A server that does not offer the query is
// never asked, and the symbols list says that none can answer.

#include "core/lsp/servers.h"
#include "core/process/tool_command.h"
#include "workbench/language/language_fixture.h"
#include "workbench/support/fake_platform.h"

namespace vem::workbench::language {
namespace {

constexpr std::string_view kNoSymbolServerStatus =
    "No language server is running for this project; symbols come from one.";

struct ServerSymbols : testing::LanguageWindowTest {
  // A window whose one server for Python is the named program.
  bool start_with(const std::string& name, const std::string& program,
                  std::vector<std::string> args) {
    if (!core::process::resolve_program(program)) return false;
    core::config::Settings settings = shared.settings().first;
    core::lsp::ServerConfig entry;
    entry.command = program;
    entry.args = std::move(args);
    entry.languages = std::vector<std::string>{"python"};
    settings.language_servers[name] = std::move(entry);
    settings.language_servers["pyright"].enabled = false;
    trust_project();
    start_window_with(std::move(settings));
    return true;
  }
  bool has_symbol_row(std::string_view label) const {
    if (!window->picker()) return false;
    for (const picker::PickItem& row : window->picker()->items) {
      if (row.label == label && std::holds_alternative<picker::Place>(row.target)) return true;
    }
    return false;
  }
  // Types the text, then its shorter form and the text again while the
  // server is still indexing, until a symbol row of that label shows.
  bool type_until_shown(const std::string& text, std::string_view label) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool full = true;
    while (!has_symbol_row(label)) {
      if (std::chrono::steady_clock::now() > bound) return false;
      window->set_picker_query(full ? text : text.substr(0, text.size() - 1), now);
      full = !full;
      const auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!has_symbol_row(label) && std::chrono::steady_clock::now() < wait) {
        (void)window->process(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return true;
  }
};

TEST_F(ServerSymbols, PylspIsAskedForSymbolsWhenItOffersThem) {
  tree.write("project/shop/cart.py",
             "class Cart:\n    def compute_total(self):\n        return 0\n");
  if (!start_with("pylsp", "pylsp", {})) GTEST_SKIP() << "pylsp is not installed";
  ASSERT_NE(open("main.py", "from shop.cart import Cart\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  window->open_search_everywhere(now);
  if (!offers_workspace_symbols(*server())) {
    // Running, but not a source of symbols: nothing is sent.
    window->set_picker_query("compute", now);
    window->apply_picker(picker::pick::Tab{3}, now);
    EXPECT_EQ(window->picker()->status, kNoSymbolServerStatus);
    EXPECT_EQ(window->languages().symbol_query(), 1u);
    GTEST_SKIP() << "this pylsp does not offer workspace symbols (no workspaceSymbolProvider)";
  }
  ASSERT_TRUE(type_until_shown("compute_total", "compute_total"));
}

// clangd answers project symbol queries from its background index of the
// files named in compile_commands.json; configured as the Python server it
// starts with the Python file the test opens, and stands for any server
// that offers the query.
TEST_F(ServerSymbols, ASymbolFromARunningServerOpensAtItsPlace) {
  tree.write("project/src/util.c",
             "int unused;\n\n/* \xC3\xA9t\xC3\xA9 */ int compute_total(int a) { return a; }\n");
  tree.write("project/compile_commands.json",
             R"([{"directory":")" + project.string() +
                 R"(","file":"src/util.c","arguments":["cc","-c","src/util.c"]}])");
  if (!start_with("clangd", "clangd", {"--background-index", "--log=error"})) {
    GTEST_SKIP() << "clangd is not installed";
  }
  ASSERT_NE(open("main.py", "x = 1\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  ASSERT_TRUE(offers_workspace_symbols(*server()));
  window->open_search_everywhere(now);
  // Typed on the files list, the text is asked about when the symbols list
  // is chosen.
  window->apply_picker(picker::pick::Tab{1}, now);
  window->set_picker_query("compute_total", now);
  EXPECT_EQ(window->languages().symbol_query(), 1u);
  window->apply_picker(picker::pick::Tab{3}, now);
  EXPECT_EQ(window->languages().symbol_query(), 2u);
  EXPECT_TRUE(window->picker()->status.empty());
  ASSERT_TRUE(type_until_shown("compute_total", "compute_total"));

  std::optional<std::size_t> position;
  const std::vector<std::size_t> visible = window->picker()->visible();
  for (std::size_t i = 0; i < visible.size(); ++i) {
    if (window->picker()->items[visible[i]].label == "compute_total") position = i;
  }
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(window->picker()->items[visible[*position]].detail, "Symbol · src/util.c");
  test::FakePlatform platform;
  window->accept_picker(*position, platform, now);
  ASSERT_TRUE(tick_until([&] { return window->documents().get("src/util.c") != nullptr; }));
  const documents::OpenDocument* document = window->documents().get("src/util.c");
  const std::size_t caret = document->doc.selection.primary().head;
  // The name's start, after two two-byte characters counted as one unit
  // each in UTF-16: clangd's columns land on the same character.
  const std::size_t line = document->doc.text.line_to_char(2);
  EXPECT_EQ(document->doc.text.substr(caret, caret + 13), "compute_total");
  EXPECT_GT(caret, line);
}

}  // namespace
}  // namespace vem::workbench::language
