#pragma once

// A window on a temporary project with real files whose workers run every job
// at once on the test's thread: a job's answer waits in the inbox until the
// next process(), so between the two a read or write is "in flight" as the
// window sees it, and every test runs in one deterministic order.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/held_threads.h"

namespace vem::workbench::session::testing {

struct DocumentIoTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  std::filesystem::path config = tree.path() / "config";
  app::Shared shared = app::Shared::create(core::config::ConfigStore(config));
  std::shared_ptr<test::FakeWaker> waker = test::make_waker();
  Instant now = Clock::now();
  std::unique_ptr<Workbench> window;

  void SetUp() override {
    WorkbenchOptions options;
    options.starter = test::refusing_starter();
    options.parts.watching = nullptr;
    window = Workbench::in_app(shared, waker, std::move(options));
    ASSERT_TRUE(window->open_workspace(project, now));
  }

  std::filesystem::path write(const std::string& name, std::string_view content) {
    return tree.write("project/" + name, content);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(project / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Handles every answer the workers have sent (and those its handling
  // causes).
  void pump() { (void)window->process(now); }

  // Opens the file and lets its read finish.
  documents::OpenDocument* open(const std::string& name) {
    window->open_file(name);
    pump();
    return doc(name);
  }
  documents::OpenDocument* doc(const std::string& name) {
    return window->documents().get_mut(name);
  }

  // Types text at the start of the document, as one undo step of its own.
  void type(const std::string& name, const std::string& text) {
    documents::OpenDocument* document = doc(name);
    ASSERT_NE(document, nullptr);
    document->doc.history.sealed = true;
    document->doc.replace_ranges({editor::document::Repl{text, 0, 0}});
    document->after_edit();
  }

  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    for (const notify::Toast& toast : window->notifications().toasts())
      texts.push_back(toast.message);
    return texts;
  }
  bool toasted(const std::string& text) const {
    const std::vector<std::string> all = toasts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  std::uint8_t last_level() const { return window->notifications().toasts().back().level; }
};

}  // namespace vem::workbench::session::testing
