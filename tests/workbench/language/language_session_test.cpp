#include <random>

#include <signal.h>

#include "core/lsp/uri.h"
#include "workbench/language/language_fixture.h"

namespace vem::workbench::language {
namespace {

using testing::LanguageWindowTest;
namespace lsp = core::lsp;

std::string text_of(const documents::OpenDocument& document) {
  return document.doc.text.to_string();
}

TEST_F(LanguageWindowTest, AnUntrustedProjectNamesItsServerButStartsItOnlyOnceAllowed) {
  start_window({});
  documents::OpenDocument* doc = open("main.rs", "fn main() {}\n");
  ASSERT_NE(doc, nullptr);
  const std::uint64_t id = doc->id;
  (void)window->process(now);
  ASSERT_NE(server(), nullptr);
  EXPECT_EQ(server()->name, "fake");
  EXPECT_TRUE(server()->not_started());
  EXPECT_FALSE(server()->client.has_value());
  EXPECT_EQ(window->tools_offer(), std::vector<std::string>{"fake"});
  EXPECT_EQ(window->why_no_server(id),
            "language tools have not been allowed for this project (fake would serve it; "
            "Restart Language Servers asks again)");

  window->trust_language_tools(true);
  EXPECT_EQ(window->languages().trust(), LanguageTrust::Trusted);
  EXPECT_EQ(core::config::ConfigStore(config).load_trusted_projects().language_tools.size(), 1u);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  EXPECT_EQ(window->tools_offer(), std::nullopt);
  EXPECT_EQ(window->why_no_server(id), "fake does not offer it");
  // Allowing again writes nothing new.
  window->trust_language_tools(true);
  EXPECT_EQ(core::config::ConfigStore(config).load_trusted_projects().language_tools.size(), 1u);

  window->show_language_status();
  ASSERT_TRUE(window->picker().has_value());
  EXPECT_EQ(window->picker()->title, "Language Servers");
  const std::vector<picker::PickItem>& rows = window->picker()->items;
  ASSERT_EQ(rows.size(), 3u);
  for (const picker::PickItem& row : rows)
    EXPECT_EQ(row.hint, "status only");
  EXPECT_EQ(rows[0].label, "fake 1 — running");
  EXPECT_EQ(rows[0].detail, "rust  (allowed for this project)");
  EXPECT_EQ(rows[1].label, "    program: " + testing::fake_server_program());
  EXPECT_EQ(rows[2].label, "    Utf16, 0 registered");
  EXPECT_EQ(rows[2].detail, "completion, hover");
  const std::vector<ServerStatus> status = window->language_status();
  ASSERT_EQ(status.size(), 1u);
  EXPECT_TRUE(status[0].serves_active);
}

TEST_F(LanguageWindowTest, TheTrustQuestionAsksOnceAndAnyOtherAnswerDeclinesWithoutStoring) {
  start_window({});
  ASSERT_NE(open("main.rs", "fn main() {}\n"), nullptr);
  (void)window->process(now);
  window->restart_language_servers(now);
  ASSERT_TRUE(window->question().has_value());
  EXPECT_EQ(window->question()->first.title, "Run language tools for project?");
  EXPECT_EQ(window->languages().trust(), LanguageTrust::Prompted);
  // A second question is not stacked on the open one.
  EXPECT_FALSE(window->ask_trust({"fake"}));
  window->cancel_question();
  EXPECT_EQ(window->languages().trust(), LanguageTrust::Declined);
  EXPECT_TRUE(core::config::ConfigStore(config).load_trusted_projects().language_tools.empty());
  (void)window->process(now);
  EXPECT_TRUE(server()->not_started());
  // Restarting asks again; accepting starts the server.
  window->restart_language_servers(now);
  ASSERT_TRUE(window->question().has_value());
  auto question = window->take_question();
  window->continue_with(std::move(question->second), now);
  EXPECT_EQ(window->languages().trust(), LanguageTrust::Trusted);
  ASSERT_TRUE(tick_until([&] { return running(); }));
}

TEST_F(LanguageWindowTest, AStoredTrustStartsServersWithoutAQuestionAndAMissingProgramNever) {
  trust_project();
  core::config::Settings settings = shared.settings().first;
  lsp::ServerConfig missing;
  missing.command = "/nonexistent/server";
  missing.languages = std::vector<std::string>{"rust"};
  settings.language_servers["absent"] = missing;
  settings.language_servers["rust-analyzer"].enabled = false;
  start_window_with(std::move(settings));
  documents::OpenDocument* doc = open("main.rs", "fn main() {}\n");
  ASSERT_NE(doc, nullptr);
  (void)window->process(now);
  EXPECT_FALSE(window->question().has_value());
  ASSERT_NE(server(), nullptr);
  EXPECT_EQ(state_text(server()->state), "not installed (/nonexistent/server)");
  EXPECT_EQ(window->why_no_server(doc->id), "/nonexistent/server is not installed");
  EXPECT_EQ(window->tools_offer(), std::nullopt);
}

TEST_F(LanguageWindowTest, PublishedDiagnosticsAreStoredInTheDocumentsOffsets) {
  trust_project();
  start_window({"--diagnose"});
  documents::OpenDocument* doc = open("main.rs", "é = 1\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_until([&] { return !doc->lang.diagnostics.empty(); }));
  const documents::Diag& diag = doc->lang.diagnostics.front();
  EXPECT_EQ(diag.message, "planted");
  EXPECT_EQ(diag.severity, documents::Severity::Warning);
  EXPECT_EQ(diag.source, "fake");
  EXPECT_EQ(diag.server, server()->id);
  // One UTF-16 unit is "é", two bytes.
  EXPECT_EQ(diag.start, 0u);
  EXPECT_EQ(diag.end, 2u);
  EXPECT_TRUE(doc->lang.features.completion);
  EXPECT_EQ(doc->lang.features.completion_triggers, std::vector<char32_t>{U'.'});
  EXPECT_TRUE(doc->lang.features.hover);
  EXPECT_EQ(server()->docs.at(doc->id).published_version, 1u);

  // An edit: the next publication carries version 2.
  doc->doc.replace_ranges({editor::document::Repl{"x", 0, 0}});
  doc->after_edit();
  ASSERT_TRUE(tick_until([&] { return server()->docs.at(doc->id).published_version == 2u; }));
  EXPECT_EQ(doc->lang.diagnostics.size(), 1u);
}

// The fake server rebuilds each document from the notifications it
// receives; after every batch of random edits with multi-byte and astral
// characters its text must equal the document's, in every unit.
class DocumentsInSync : public LanguageWindowTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(DocumentsInSync, ServersRebuildEveryDocumentFromTheNotifications) {
  trust_project();
  start_window({std::string("--encoding=") + GetParam()});
  documents::OpenDocument* doc = open("main.rs", "a\nbé\n😀c\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_until([&] { return running() && server()->docs.contains(doc->id); }));
  const std::uint64_t id = doc->id;
  const std::string uri = server()->docs.at(id).uri;
  std::mt19937 random(7);
  const std::vector<std::string> pieces{"x", "é", "😀", "\n", "ab\ncd", "€"};
  for (int batch = 0; batch < 12; ++batch) {
    for (int edit = 0; edit < 3; ++edit) {
      const std::size_t length = doc->doc.text.len_chars();
      const std::size_t start = random() % (length + 1);
      const std::size_t end = std::min(length, start + random() % 3);
      doc->doc.replace_ranges(
          {editor::document::Repl{pieces[random() % pieces.size()], start, end}});
      doc->after_edit();
    }
    core::json::Object params;
    params.add("uri", uri);
    const std::optional<std::uint64_t> request = window->language_request(
        server()->id, "test/text", core::json::Value(std::move(params)), id);
    ASSERT_TRUE(request.has_value());
    std::optional<FeatureAnswer> answer;
    ASSERT_TRUE(tick_until([&] {
      for (FeatureAnswer& each : window->languages().take_feature_answers())
        answer = each;
      return answer.has_value();
    }));
    const auto* value = std::get_if<core::json::Value>(&answer->result);
    ASSERT_NE(value, nullptr);
    ASSERT_NE(value->if_string(), nullptr);
    EXPECT_EQ(*value->if_string(), text_of(*doc)) << "batch " << batch;
    EXPECT_EQ(server()->docs.at(id).version, static_cast<std::uint64_t>(batch + 2));
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, DocumentsInSync,
                         ::testing::Values("utf-8", "utf-16", "utf-32"));

TEST_F(LanguageWindowTest, AFullSyncServerGetsTheWholeTextAndANoChangeServerOnlyOpenAndClose) {
  trust_project();
  start_window({"--sync=1"});
  documents::OpenDocument* doc = open("main.rs", "ab\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_until([&] { return running() && server()->docs.contains(doc->id); }));
  doc->doc.replace_ranges({editor::document::Repl{"z", 1, 1}});
  doc->after_edit();
  (void)window->process(now);
  ASSERT_TRUE(tick_until([&] { return !received("textDocument/didChange").empty(); }));
  const core::json::Value change = received("textDocument/didChange").front();
  const core::json::Value* params = change.if_object()->find("params");
  const core::json::Array& changes = *params->if_object()->find("contentChanges")->if_array();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(*changes[0].if_object()->find("text")->if_string(), "azb\n");
  EXPECT_EQ(changes[0].if_object()->find("range"), nullptr);
}

TEST_F(LanguageWindowTest, SavingTellsTheServersThatAskedWithTheText) {
  trust_project();
  start_window({"--save"});
  documents::OpenDocument* doc = open("main.rs", "fn a() {}\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_until([&] { return running() && server()->docs.contains(doc->id); }));
  window->language_file_saved("main.rs");
  ASSERT_TRUE(tick_until([&] { return !received("textDocument/didSave").empty(); }));
  const core::json::Value save = received("textDocument/didSave").front();
  EXPECT_EQ(*save.if_object()->find("params")->if_object()->find("text")->if_string(),
            "fn a() {}\n");
}

TEST_F(LanguageWindowTest, ClosingADocumentClosesItOnTheServer) {
  trust_project();
  start_window({});
  documents::OpenDocument* doc = open("main.rs", "fn a() {}\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_until([&] { return running() && server()->docs.contains(doc->id); }));
  const std::uint64_t id = doc->id;
  window->documents().remove("main.rs");
  (void)window->process(now);
  EXPECT_FALSE(server()->docs.contains(id));
  ASSERT_TRUE(tick_until([&] { return !received("textDocument/didClose").empty(); }));
  // Closing the last document of a language does not stop its server.
  EXPECT_TRUE(running());
}

TEST_F(LanguageWindowTest, AServerThatKeepsEndingIsRestartedAfterOneTwoAndFourSecondsThenStopped) {
  trust_project();
  start_window({"--exit-at-start=3"});
  ASSERT_NE(open("main.rs", "fn a() {}\n"), nullptr);
  const std::chrono::seconds delays[] = {std::chrono::seconds(1), std::chrono::seconds(2),
                                         std::chrono::seconds(4)};
  for (std::chrono::seconds delay : delays) {
    ASSERT_TRUE(tick_until(
        [&] { return server() && server()->restart_at && *server()->restart_at > now; }));
    EXPECT_EQ(*server()->restart_at, now + delay);
    EXPECT_TRUE(server()->not_started());
    EXPECT_EQ(toasts().back(), "fake stopped unexpectedly and is started again.");
    // Nothing starts before the time; the tick asks to wake then.
    const std::optional<session::Delay> wake = window->sync_languages(now);
    ASSERT_TRUE(wake.has_value());
    EXPECT_LE(*wake, delay);
    EXPECT_FALSE(server()->client.has_value());
    now += delay;
  }
  ASSERT_TRUE(
      tick_until([&] { return std::holds_alternative<server_state::Stopped>(server()->state); }));
  EXPECT_EQ(state_text(server()->state), "stopped: exit code 3");
  EXPECT_EQ(toasts().back(),
            "fake stopped 4 times in a row and is not started again. Restart Language Servers "
            "tries once more.");
  EXPECT_EQ(window->notifications().toasts().back().level, notify::kError);
  // Restart Language Servers tries once more with a new server record.
  const std::uint64_t old_id = server()->id;
  window->restart_language_servers(now);
  ASSERT_NE(server(), nullptr);
  EXPECT_GT(server()->id, old_id);
}

TEST_F(LanguageWindowTest, ShutdownEndsTheServersWithNothingLeftRunning) {
  trust_project();
  start_window({});
  ASSERT_NE(open("main.rs", "fn a() {}\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  const std::optional<std::uint32_t> pid = server()->client->pid();
  ASSERT_TRUE(pid.has_value());
  window->shutdown(now);
  window.reset();
  EXPECT_NE(::kill(static_cast<pid_t>(*pid), 0), 0);
  EXPECT_EQ(received("shutdown").size(), 1u);
}

TEST_F(LanguageWindowTest, ChangingTheServersInTheSettingsStopsThemAndResolvesAgain) {
  trust_project();
  start_window({});
  ASSERT_NE(open("main.rs", "fn a() {}\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  const std::uint64_t old_id = server()->id;
  core::config::Settings settings = window->settings();
  settings.language_servers["fake"].env["X"] = "1";
  ASSERT_TRUE(window->apply_settings(std::move(settings), now));
  EXPECT_EQ(server(), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  EXPECT_GT(server()->id, old_id);
}

TEST_F(LanguageWindowTest, WatchedFilesReachTheServerThatRegisteredAWatcher) {
  trust_project();
  start_window({"--watch=**/*.toml"});
  ASSERT_NE(open("main.rs", "fn a() {}\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running() && !server()->watchers.empty(); }));
  tree.write("project/Cargo.toml", "[package]\n");
  // The program's own state files are never news for a server.
  window->language_watched_files({".vemi/workspace.json", "Cargo.toml", "gone.toml", "a.txt"});
  ASSERT_TRUE(tick_until([&] { return !received("workspace/didChangeWatchedFiles").empty(); }));
  const core::json::Value message = received("workspace/didChangeWatchedFiles").front();
  const core::json::Array& changes =
      *message.if_object()->find("params")->if_object()->find("changes")->if_array();
  ASSERT_EQ(changes.size(), 2u);
  const std::filesystem::path root = *core::workspace::canonical_path(project);
  EXPECT_EQ(*changes[0].if_object()->find("uri")->if_string(),
            lsp::uri::from_path(root / "Cargo.toml"));
  // A file that exists is changed, never created, without a catalogue.
  EXPECT_EQ(changes[0].if_object()->find("type")->if_uint64(), 2u);
  EXPECT_EQ(changes[1].if_object()->find("type")->if_uint64(), 3u);
}

TEST_F(LanguageWindowTest, FileOperationsReachOnlyServersThatAskedForThem) {
  trust_project();
  start_window({"--file-ops"});
  ASSERT_NE(open("main.rs", "fn a() {}\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  const std::filesystem::path root = *core::workspace::canonical_path(project);
  window->language_file_events({lsp::file_ops::event::Rename{root / "a.rs", root / "b.rs", false},
                                lsp::file_ops::event::Create{root / "c.txt", false}});
  ASSERT_TRUE(tick_until([&] { return !received("workspace/didRenameFiles").empty(); }));
  EXPECT_TRUE(received("workspace/didCreateFiles").empty());
}

TEST_F(LanguageWindowTest, EventsOfAServerOfAnEarlierProjectAreDropped) {
  trust_project();
  start_window({"--diagnose"});
  documents::OpenDocument* doc = open("main.rs", "x\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  const std::uint64_t old_epoch = window->epoch();
  const std::uint64_t id = server()->id;
  auto stale = std::make_unique<LanguageEvent>();
  stale->generation = old_epoch - 1;
  stale->server = id;
  stale->event = lsp::event::ShowMessage{1, "from the past"};
  window->inbox().send(session::Message::seam(session::MessageKind::LanguageServerEvent,
                                              old_epoch - 1, std::move(stale)));
  auto current = std::make_unique<LanguageEvent>();
  current->generation = old_epoch;
  current->server = id;
  current->event = lsp::event::ShowMessage{1, "now"};
  window->inbox().send(session::Message::seam(session::MessageKind::LanguageServerEvent, old_epoch,
                                              std::move(current)));
  (void)window->process(now);
  const std::vector<std::string> shown = toasts();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "fake: now"), 1);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "fake: from the past"), 0);
}

TEST_F(LanguageWindowTest, AnEditAskedForWithoutACommandIsRefused) {
  trust_project();
  start_window({});
  ASSERT_NE(open("main.rs", "x\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  window->on_language_event(server()->id,
                            lsp::event::ApplyEdit{core::json::Value(std::uint64_t{5}), {}}, now);
  EXPECT_EQ(toasts().back(), "An edit was not applied: no command asked for it");
  EXPECT_TRUE(window->languages().state().edit_requests.empty());
}

// A real server where one is installed: pylsp serves Python files in place
// of the built-in "pyright" entry, publishes a diagnostic for a planted
// error and shuts down with nothing left running.
TEST_F(LanguageWindowTest, PylspPublishesADiagnosticAndShutsDownCleanly) {
  if (!std::filesystem::exists("/usr/bin/pylsp")) {
    GTEST_SKIP() << "pylsp is not installed (Debian package python3-pylsp)";
  }
  trust_project();
  core::config::Settings settings = shared.settings().first;
  settings.language_servers["pyright"].command = "/usr/bin/pylsp";
  settings.language_servers["pyright"].args = std::vector<std::string>{};
  start_window_with(std::move(settings));
  documents::OpenDocument* doc = open("a.py", "import os\nprint(undefined_name)\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(tick_until([&] { return !doc->lang.diagnostics.empty(); }));
  const bool planted = std::any_of(
      doc->lang.diagnostics.begin(), doc->lang.diagnostics.end(), [](const documents::Diag& diag) {
        return diag.message.find("undefined_name") != std::string::npos;
      });
  EXPECT_TRUE(planted);
  const std::optional<std::uint32_t> pid = server()->client->pid();
  ASSERT_TRUE(pid.has_value());
  window->shutdown(now);
  window.reset();
  EXPECT_NE(::kill(static_cast<pid_t>(*pid), 0), 0);
}

}  // namespace
}  // namespace vem::workbench::language

namespace vem::workbench::language {
namespace {

namespace lsp = core::lsp;

core::json::Value registrations(int from, int to) {
  core::json::Array list;
  for (int i = from; i < to; ++i) {
    core::json::Object registration;
    registration.add("id", "r" + std::to_string(i));
    registration.add("method", "textDocument/hover");
    list.push_back(core::json::Value(std::move(registration)));
  }
  core::json::Object params;
  params.add("registrations", core::json::Value(std::move(list)));
  return core::json::Value(std::move(params));
}

TEST_F(LanguageWindowTest, RegistrationsAreReplacedByIdCappedAndWithdrawn) {
  trust_project();
  start_window({});
  ASSERT_NE(open("main.rs", "x\n"), nullptr);
  ASSERT_TRUE(tick_until([&] { return running(); }));
  const std::uint64_t id = server()->id;
  window->on_language_event(id, lsp::event::Register{registrations(0, 600)}, now);
  ASSERT_EQ(server()->registrations.size(), 500u);
  window->on_language_event(id, lsp::event::Register{registrations(0, 1)}, now);
  EXPECT_EQ(server()->registrations.back().id, "r0");
  EXPECT_EQ(server()->registrations.front().id, "r1");
  window->on_language_event(id, lsp::event::Unregister{{"r1", "r2"}}, now);
  EXPECT_EQ(server()->registrations.size(), 498u);
  EXPECT_EQ(server()->registrations.front().id, "r3");
  // An event for a server the session no longer has changes nothing.
  const std::size_t shown = toasts().size();
  window->on_language_event(id + 100, lsp::event::ShowMessage{1, "gone"}, now);
  EXPECT_EQ(toasts().size(), shown);
}

}  // namespace
}  // namespace vem::workbench::language

namespace vem::workbench::language {
namespace {

TEST_F(LanguageWindowTest, TurningSemanticHighlightingOffForALanguageDropsItsColours) {
  start_window({});
  documents::OpenDocument* doc = open("main.rs", "x\n");
  ASSERT_NE(doc, nullptr);
  doc->lang.tokens = documents::SemanticTokens{{documents::TokenSpan{0, 1}}};
  (void)window->process(now);
  EXPECT_TRUE(doc->lang.tokens.has_value());
  core::config::Settings settings = window->settings();
  settings.language_feature_overrides["rust"].semantic_highlighting = false;
  ASSERT_TRUE(window->apply_settings(std::move(settings), now));
  const std::uint64_t generation = doc->generation;
  (void)window->process(now);
  EXPECT_FALSE(doc->lang.tokens.has_value());
  EXPECT_GT(doc->generation, generation);
}

}  // namespace
}  // namespace vem::workbench::language
