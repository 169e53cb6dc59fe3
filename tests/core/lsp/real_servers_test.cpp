// The client against real language servers where they are installed: each
// answers initialize, publishes a diagnostic for a planted error and shuts
// down cleanly with no process left.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <gtest/gtest.h>
#include <signal.h>

#include "core/lsp/client.h"
#include "core/lsp/document_sync.h"
#include "core/lsp/uri.h"
#include "core/process/tool_command.h"
#include "core/support/temp_tree.h"

namespace vem::core::lsp {
namespace {

using namespace std::chrono_literals;

class Session {
 public:
  Session() : guard_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
  ~Session() {
    guard_.reset();
    io_.stop();
    thread_.join();
  }
  EventSink sink() {
    return [this](ServerEvent event) {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
      changed_.notify_all();
    };
  }
  // The first event that `wanted` accepts, within a generous bound.
  template <typename E, typename F>
  std::optional<E> wait(F wanted) {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (true) {
      while (!events_.empty()) {
        auto event = std::move(events_.front());
        events_.pop_front();
        if (auto* e = std::get_if<E>(&event); e != nullptr && wanted(*e)) return std::move(*e);
      }
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) return std::nullopt;
    }
  }
  asio::any_io_executor executor() { return io_.get_executor(); }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ServerEvent> events_;
  std::thread thread_;
};

void round_trip(const std::string& program, std::vector<std::string> args,
                const test::TempTree& project, const std::string& file, const std::string& language,
                const std::string& text) {
  const auto found = process::resolve_program(program);
  if (!found) GTEST_SKIP() << program << " is not installed";
  Session session;
  Launch launch{"real", *found, std::move(args), {}, project.path(), std::nullopt, std::nullopt};
  auto client = Client::start(session.executor(), launch, session.sink());
  ASSERT_TRUE(client) << client.error().to_string();
  const auto pid = static_cast<pid_t>(*client->pid());
  ASSERT_TRUE(session.wait<event::Ready>([](const auto&) { return true; }));
  const auto uri = uri::from_path(project / file);
  client->notify("textDocument/didOpen", did_open_params(uri, language, text));
  const auto published = session.wait<event::Diagnostics>(
      [&](const event::Diagnostics& d) { return d.uri == uri && !d.diagnostics.empty(); });
  ASSERT_TRUE(published) << program << " published no diagnostic";
  client->shutdown();
  const auto exited = session.wait<event::Exited>([](const auto&) { return true; });
  ASSERT_TRUE(exited);
  EXPECT_TRUE(exited->stopping);
  EXPECT_TRUE(::kill(pid, 0) != 0 && errno == ESRCH);
  // The whole group is gone too.
  EXPECT_TRUE(::kill(-pid, 0) != 0 && errno == ESRCH);
}

TEST(RealServers, Clangd) {
  test::TempTree project;
  project.write("compile_flags.txt", "-std=c++17\n");
  round_trip("clangd", {"--log=error"}, project, "main.cpp", "cpp",
             "int main() { return undefined_name; }\n");
}

TEST(RealServers, Pylsp) {
  test::TempTree project;
  round_trip("pylsp", {}, project, "main.py", "python", "import os\nprint(undefined_name)\n");
}

}  // namespace
}  // namespace vem::core::lsp
