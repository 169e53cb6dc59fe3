// The project symbol query: what an answer becomes (one row per symbol
// inside the project, in the server's order, with its container and path
// beside the name and the position the server gave), and which server is
// asked. Both answer forms (the older flat symbol with a location and
// range, the newer one whose location may name only the file) are read;
// whatever names no file inside the project is left out and does not count
// toward the limit.

#include <thread>

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/support/temp_tree.h"
#include "workbench/language/language_session.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"

namespace vem::workbench::language {
namespace {

namespace lsp = core::lsp;

struct WorkspaceSymbolRows : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path root = tree.mkdir("project");
  std::string base = "file://" + root.string();

  std::vector<SymbolRow> rows_of(const std::string& answer,
                                 lsp::PositionEncoding encoding = lsp::PositionEncoding::Utf16) {
    auto parsed = core::json::parse(answer);
    EXPECT_TRUE(parsed.has_value()) << answer;
    if (!parsed) return {};
    return workspace_symbol_rows(std::move(*parsed), root, encoding);
  }
  std::string flat(const std::string& name, const std::string& uri) const {
    return R"({"name":")" + name + R"(","kind":12,"location":{"uri":")" + uri +
           R"(","range":{"start":{"line":1,"character":2},"end":{"line":1,"character":5}}}})";
  }
};

TEST_F(WorkspaceSymbolRows, EachFormGivesItsRow) {
  struct Case {
    std::string what;
    std::string element;
    std::optional<SymbolRow> row;
  };
  const std::vector<Case> cases{
      {"a flat symbol with its container",
       R"({"name":"Parser","kind":5,"containerName":"parse","location":{"uri":")" + base +
           R"(/src/parse.py","range":{"start":{"line":3,"character":6},"end":{"line":3,"character":12}}}})",
       SymbolRow{"Parser", "parse  src/parse.py", "src/parse.py", 3, 6}},
      {"a symbol whose location names only its file",
       R"({"name":"run","kind":12,"location":{"uri":")" + base + R"(/main.py"}})",
       SymbolRow{"run", "main.py", "main.py", 0, 0}},
      {"an empty container",
       R"({"name":"e","containerName":"","location":{"uri":")" + base + R"(/a.py"}})",
       SymbolRow{"e", "a.py", "a.py", 0, 0}},
      {"a container that is not a text",
       R"({"name":"x","containerName":7,"location":{"uri":")" + base + R"(/a.py"}})",
       SymbolRow{"x", "a.py", "a.py", 0, 0}},
      {"an escaped name in the URI",
       R"({"name":"y","location":{"uri":")" + base + R"(/with%20space.py"}})",
       SymbolRow{"y", "with space.py", "with space.py", 0, 0}},
      {"no name", R"({"kind":12,"location":{"uri":")" + base + R"(/a.py"}})", std::nullopt},
      {"a name that is a number", R"({"name":3,"location":{"uri":")" + base + R"(/a.py"}})",
       std::nullopt},
      {"no location", R"({"name":"z","kind":12})", std::nullopt},
      {"a location of null", R"({"name":"z","location":null})", std::nullopt},
      {"a URI that is not a text", R"({"name":"z","location":{"uri":5}})", std::nullopt},
      {"a file outside the project", R"({"name":"z","location":{"uri":"file:///etc/passwd"}})",
       std::nullopt},
      {"a step out of the project",
       R"({"name":"z","location":{"uri":")" + base + R"(/../outside.py"}})", std::nullopt},
      {"the project itself", R"({"name":"z","location":{"uri":")" + base + R"("}})", std::nullopt},
      {"a folder", R"({"name":"z","location":{"uri":")" + base + R"(/src/"}})", std::nullopt},
      {"another scheme", R"({"name":"z","location":{"uri":"untitled:Untitled-1"}})", std::nullopt},
      {"another host",
       R"({"name":"z","location":{"uri":"file://elsewhere)" + root.string() + R"(/a.py"}})",
       std::nullopt},
      {"a broken escape", R"({"name":"z","location":{"uri":")" + base + R"(/a%zz.py"}})",
       std::nullopt},
      {"a node of a symbol tree",
       R"({"name":"tree","kind":5,"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},"selectionRange":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}}})",
       std::nullopt},
      {"an element that is not an object", R"("Parser")", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::vector<SymbolRow> rows = rows_of("[" + c.element + "]");
    if (c.row) {
      ASSERT_EQ(rows.size(), 1u) << c.what;
      EXPECT_EQ(rows.front(), *c.row) << c.what;
    } else {
      EXPECT_TRUE(rows.empty()) << c.what;
    }
  }
}

TEST_F(WorkspaceSymbolRows, ALinkOutOfTheProjectIsRefused) {
  const std::filesystem::path outside = tree.mkdir("outside");
  tree.write("outside/secret.py", "x = 1\n");
  tree.link("project/link", outside);
  EXPECT_TRUE(rows_of("[" + flat("secret", base + "/link/secret.py") + "]").empty());
}

TEST_F(WorkspaceSymbolRows, AnswersWithoutAListAndErrorsGiveNoRows) {
  for (const std::string answer : {"null", "{}", R"({"name":"x"})", "3", R"("text")"}) {
    EXPECT_TRUE(rows_of(answer).empty()) << answer;
  }
  EXPECT_TRUE(workspace_symbol_rows(std::string("server: internal error"), root,
                                    lsp::PositionEncoding::Utf16)
                  .empty());
}

TEST_F(WorkspaceSymbolRows, RowsKeepTheServersOrderAndUnitAndStopAtTheLimit) {
  std::string answer = "[";
  for (int i = 0; i < 50; ++i)
    answer += flat("far" + std::to_string(i), "file:///elsewhere/x.py") + ",";
  for (std::size_t i = 0; i < kMaxProjectSymbols + 100; ++i) {
    answer += (i ? "," : "") + flat("s" + std::to_string(i), base + "/a.py");
  }
  answer += "]";
  const std::vector<SymbolRow> rows = rows_of(answer, lsp::PositionEncoding::Utf8);
  ASSERT_EQ(rows.size(), kMaxProjectSymbols);
  EXPECT_EQ(rows.front().label, "s0");
  EXPECT_EQ(rows.back().label, "s" + std::to_string(kMaxProjectSymbols - 1));
  EXPECT_EQ(rows.front().line, 1u);
  EXPECT_EQ(rows.front().column, 2u);
  EXPECT_EQ(rows.front().encoding, lsp::PositionEncoding::Utf8);
}

}  // namespace
}  // namespace vem::workbench::language

namespace vem::workbench::language {
namespace {

// Which server a project symbol query goes to. Each server is a real child
// process that keeps what it is sent in a file and never answers; the
// window sees it as running with the capabilities the test gives it.
struct WorkspaceSymbolServers : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<session::Workbench> window;
  session::Instant now = session::Clock::now();

  void SetUp() override {
    session::WorkbenchOptions options;
    options.parts.watching = nullptr;
    window = session::Workbench::in_app(shared, test::make_waker(), std::move(options));
    core::config::Settings settings = shared.settings().first;
    settings.language_servers["rust-analyzer"].enabled = false;
    settings.language_servers["pyright"].enabled = false;
    ASSERT_TRUE(window->apply_settings(std::move(settings), now));
    ASSERT_TRUE(window->open_workspace(project, now));
  }
  void TearDown() override { window->shutdown(now); }

  Server& at(std::size_t index) { return window->languages().state().servers.at(index); }
  // A server of the language that keeps its input in "<name>.log"; its
  // place in the window's list.
  std::size_t add(const std::string& name, const std::string& language) {
    Server server;
    server.id = 100 + window->languages().state().servers.size();
    server.name = name;
    server.languages = {language};
    server.state = server_state::Running{};
    core::lsp::Launch launch{
        name,        "/bin/sh", {"-c", "cat > '" + (tree.path() / (name + ".log")).string() + "'"},
        {},          project,   std::nullopt,
        std::nullopt};
    auto client = core::lsp::Client::start(window->runtime_handle()->executor(), std::move(launch),
                                           [](core::lsp::ServerEvent) {});
    EXPECT_TRUE(client.has_value());
    if (client) server.client.emplace(std::move(*client));
    window->languages().state().servers.push_back(std::move(server));
    return window->languages().state().servers.size() - 1;
  }
  // Whether the server was sent a project symbol query for the text.
  bool asked(const std::string& name, const std::string& text) const {
    const std::string wanted = R"({"query":")" + text + R"("})";
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < bound) {
      const std::string log = test::TempTree::read(tree.path() / (name + ".log"));
      if (log.find("\"workspace/symbol\"") != std::string::npos &&
          log.find(wanted) != std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::size_t pending_queries(const Server& server) const {
    return static_cast<std::size_t>(
        std::count_if(server.pending.begin(), server.pending.end(), [](const auto& entry) {
          return std::holds_alternative<pending::WorkspaceSymbols>(entry.second);
        }));
  }
};

TEST_F(WorkspaceSymbolServers, TheServerOfTheActiveLanguageIsPreferredAndARegistrationCounts) {
  // The list grows as servers are added: each is reached by its place.
  const std::size_t starting = add("starting", "rust");
  at(starting).state = server_state::Starting{};
  at(starting).caps.workspace_symbol = true;
  const std::size_t silent = add("silent", "python");
  EXPECT_FALSE(window->languages().workspace_symbols_offered());
  window->ask_workspace_symbols("nothing");
  EXPECT_EQ(pending_queries(at(silent)), 0u);

  const std::size_t python = add("python", "python");
  at(python).caps.workspace_symbol = true;
  const std::size_t rust = add("rust", "rust");
  core::lsp::registration::Registration registration;
  registration.id = "symbols-1";
  registration.method = "workspace/symbol";
  at(rust).registrations.push_back(std::move(registration));
  EXPECT_TRUE(window->languages().workspace_symbols_offered());
  EXPECT_TRUE(offers_workspace_symbols(at(rust)));
  EXPECT_FALSE(offers_workspace_symbols(at(starting)));

  // No active document: the first server that answers such queries.
  const std::uint64_t before = window->languages().symbol_query();
  window->ask_workspace_symbols("first");
  EXPECT_EQ(window->languages().symbol_query(), before + 1);
  EXPECT_TRUE(asked("python", "first"));
  EXPECT_EQ(pending_queries(at(rust)), 0u);

  // A Rust file is active: the server serving Rust, known to answer only
  // through its registration, is asked.
  tree.write("project/main.rs", "fn main() {}\n");
  window->open_file("main.rs");
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (window->documents().active_document() == nullptr &&
         std::chrono::steady_clock::now() < bound) {
    (void)window->process(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(window->documents().active_document(), nullptr);
  window->ask_workspace_symbols("second");
  EXPECT_TRUE(asked("rust", "second"));
  EXPECT_EQ(pending_queries(at(rust)), 1u);
  EXPECT_EQ(pending_queries(at(python)), 1u);
  EXPECT_EQ(pending_queries(at(starting)), 0u);
}

TEST_F(WorkspaceSymbolServers, SearchEverywhereAsksForWhatItsSymbolListsShow) {
  const std::size_t python = add("python", "python");
  at(python).caps.workspace_symbol = true;
  window->open_search_everywhere(now);
  // An empty text is not asked about.
  window->set_picker_query("  ", now);
  EXPECT_EQ(pending_queries(at(python)), 0u);
  window->set_picker_query("cart", now);
  EXPECT_TRUE(asked("python", "cart"));
  EXPECT_EQ(pending_queries(at(python)), 1u);
  // Choosing another list, or a refill, asks nothing more.
  window->apply_picker(picker::pick::Tab{0}, now);
  EXPECT_EQ(pending_queries(at(python)), 1u);
  // Text typed on the files list is asked about once the symbols list, or
  // the first list, shows it, and only then.
  window->apply_picker(picker::pick::Tab{1}, now);
  window->set_picker_query("total", now);
  EXPECT_EQ(pending_queries(at(python)), 1u);
  window->apply_picker(picker::pick::Tab{3}, now);
  EXPECT_TRUE(asked("python", "total"));
  EXPECT_EQ(pending_queries(at(python)), 2u);
  window->apply_picker(picker::pick::Tab{0}, now);
  EXPECT_EQ(pending_queries(at(python)), 2u);
}

}  // namespace
}  // namespace vem::workbench::language
