#pragma once

// A window on a temporary project whose language servers are real child
// processes: the scripted fake server of the client tests (or a real server
// where one is installed) configured through the "languageServers" setting.
// The window's workers and runtime run on their own threads; the tests tick
// the window until what they wait for has happened, with the instant the
// test sets.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/run_approvals.h"
#include "core/json/parse.h"
#include "core/support/temp_tree.h"
#include "core/workspace/canonical_path.h"
#include "vemi_fake_server_path.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"

namespace vem::workbench::language::testing {

// The scripted server built with the tests.
inline std::string fake_server_program() {
  return VEMI_FAKE_LANGUAGE_SERVER;
}

struct LanguageWindowTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  std::filesystem::path config = tree.path() / "config";
  std::filesystem::path server_log = tree.path() / "server.log";
  app::Shared shared = app::Shared::create(core::config::ConfigStore(config));
  std::shared_ptr<test::FakeWaker> waker = test::make_waker();
  session::Instant now = session::Clock::now();
  std::unique_ptr<session::Workbench> window;

  void TearDown() override {
    if (window) window->shutdown(now);
  }

  // A window whose one server "fake" serves Rust files with these flags.
  void start_window(std::vector<std::string> flags, std::string language = "rust") {
    core::config::Settings settings = shared.settings().first;
    core::lsp::ServerConfig entry;
    entry.command = fake_server_program();
    std::vector<std::string> args{"--log=" + server_log.string()};
    args.insert(args.end(), flags.begin(), flags.end());
    entry.args = std::move(args);
    entry.languages = std::vector<std::string>{std::move(language)};
    settings.language_servers["fake"] = std::move(entry);
    // The built-in Rust server would be named beside it where installed.
    settings.language_servers["rust-analyzer"].enabled = false;
    start_window_with(std::move(settings));
  }

  void start_window_with(core::config::Settings settings) {
    session::WorkbenchOptions options;
    options.parts.watching = nullptr;
    window = session::Workbench::in_app(shared, waker, std::move(options));
    ASSERT_TRUE(window->apply_settings(std::move(settings), now));
    ASSERT_TRUE(window->open_workspace(project, now));
  }

  void trust_project() {
    core::config::ConfigStore store(config);
    core::config::TrustedProjects trusted;
    trusted.language_tools.push_back(
        core::workspace::path_text(core::workspace::canonical_path(project).value_or(project)));
    ASSERT_TRUE(store.save_trusted_projects(trusted));
  }

  // Ticks until the condition holds; false after ten seconds.
  template <typename F>
  bool tick_until(F condition) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > bound) return false;
      (void)window->process(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  documents::OpenDocument* open(const std::string& name, std::string_view content) {
    tree.write("project/" + name, content);
    window->open_file(name);
    if (!tick_until([&] { return window->documents().get(name) != nullptr; })) return nullptr;
    return window->documents().get_mut(name);
  }

  const Server* server(std::size_t index = 0) const {
    const auto& servers = window->languages().state().servers;
    return index < servers.size() ? &servers[index] : nullptr;
  }
  bool running() const { return server() != nullptr && server()->running(); }

  // The messages the fake server received, in order.
  std::vector<core::json::Value> received() const {
    std::ifstream in(server_log);
    std::vector<core::json::Value> messages;
    std::string line;
    while (std::getline(in, line)) {
      if (auto value = core::json::parse(line)) messages.push_back(std::move(*value));
    }
    return messages;
  }
  std::vector<core::json::Value> received(std::string_view method) const {
    std::vector<core::json::Value> found;
    for (core::json::Value& message : received()) {
      const core::json::Object* object = message.if_object();
      const core::json::Value* name = object ? object->find("method") : nullptr;
      if (name && name->if_string() && *name->if_string() == method) found.push_back(message);
    }
    return found;
  }

  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    for (const notify::Toast& toast : window->notifications().toasts())
      texts.push_back(toast.message);
    return texts;
  }
};

}  // namespace vem::workbench::language::testing
