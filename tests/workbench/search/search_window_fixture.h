#pragma once

// A window on a temporary project for Find and Replace in Files: the IO
// worker runs its jobs at once on the test's thread (their answers wait in
// the inbox until the next pump), searches run on their real threads, and
// the ripgrep detection thread is held until the test lets it run.

#include <chrono>
#include <string>
#include <thread>

#include "workbench/search/window_search.h"
#include "workbench/session/document_io_fixture.h"
#include "workbench/support/held_threads.h"

namespace vem::workbench::search::testing {

struct SearchWindowTest : session::testing::DocumentIoTest {
  test::HeldThreads detection;

  void SetUp() override {
    DocumentIoTest::SetUp();
    pump();  // the window takes in the opened project
    search().set_thread_starter(detection.starter());
  }

  WindowSearch& search() { return window->search(); }
  Panel& panel() { return search().panel(); }

  // Searches decide on the built-in engine without a detection.
  void without_ripgrep() { search().runtime().rg = RgNotAvailable{"not wanted in this test"}; }

  // Pumps until the search has ended (or five seconds passed).
  void finish_search() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      pump();
      if (!search().runtime().search && !std::holds_alternative<PhaseRunning>(panel().phase)) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "the search did not end";
  }

  void search_for(std::string query) {
    panel().query = std::move(query);
    search().run_search(now, true);
    finish_search();
  }

  std::vector<std::string> group_paths() {
    std::vector<std::string> paths;
    for (const FileGroup& group : panel().results.groups)
      paths.push_back(group.path);
    std::ranges::sort(paths);
    return paths;
  }
};

}  // namespace vem::workbench::search::testing
