// The client against the scripted fake server (fake_server.cpp, built with
// the tests) run as a real child process.

#include "core/lsp/client.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <gtest/gtest.h>
#include <signal.h>

#include "core/json/parse.h"
#include "core/json/write.h"
#include "core/lsp/document_sync.h"
#include "core/lsp/types/json_access.h"
#include "core/lsp/uri.h"
#include "core/support/json_text.h"
#include "core/unicode/utf8.h"
#include "vemi_fake_server_path.h"

namespace vem::core::lsp {
namespace {

using namespace std::chrono_literals;

constexpr auto kBound = 30s;

// The window's runtime: an io_context run by two threads until the test ends.
class Runtime {
 public:
  Runtime() : guard_(asio::make_work_guard(io_)) {
    for (int i = 0; i < 2; ++i)
      threads_.emplace_back([this] { io_.run(); });
  }
  ~Runtime() {
    guard_.reset();
    io_.stop();
    for (auto& thread : threads_)
      thread.join();
  }
  asio::any_io_executor executor() { return io_.get_executor(); }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::vector<std::thread> threads_;
};

// The events of one client, waited for with a generous bound.
class Events {
 public:
  EventSink sink() {
    return [this](ServerEvent event) {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
      changed_.notify_all();
    };
  }

  // The next event of type E, skipping others (kept in `skipped`).
  template <typename E>
  std::optional<E> next() {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (true) {
      while (!events_.empty()) {
        auto event = std::move(events_.front());
        events_.pop_front();
        if (auto* wanted = std::get_if<E>(&event)) return std::move(*wanted);
        skipped.push_back(std::move(event));
      }
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && events_.empty())
        return std::nullopt;
    }
  }

  // The answer to request `id`.
  std::optional<event::Response> response(std::uint64_t id) {
    while (auto answer = next<event::Response>()) {
      if (answer->id == id) return answer;
    }
    return std::nullopt;
  }

  std::vector<ServerEvent> skipped;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ServerEvent> events_;
};

Launch fake(std::vector<std::string> flags = {}) {
  Launch launch;
  launch.name = "fake";
  launch.program = VEMI_FAKE_LANGUAGE_SERVER;
  launch.args = std::move(flags);
  launch.root = std::filesystem::temp_directory_path();
  return launch;
}

using fixtures::parsed;

const json::Value& result_of(const event::Response& response) {
  return std::get<json::Value>(response.result);
}

bool process_gone(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// The messages the fake server received so far.
json::Array received(Client& client, Events& events) {
  const auto id = client.request("test/received", json::Value());
  const auto answer = events.response(id);
  if (!answer) return {};
  return *result_of(*answer).if_array();
}

std::vector<std::string> methods(const json::Array& messages) {
  std::vector<std::string> out;
  for (const auto& message : messages) {
    const auto* method = types::string_at(message, "method");
    out.push_back(method ? *method : "(answer)");
  }
  return out;
}

TEST(Client, StartsInitializesAndShutsDownCleanly) {
  Runtime runtime;
  Events events;
  auto launch = fake();
  launch.settings = parsed(R"({"a":{"b":1}})");
  launch.initialization_options = parsed(R"({"opt":true})");
  auto client = Client::start(runtime.executor(), launch, events.sink());
  ASSERT_TRUE(client) << client.error().to_string();
  const auto ready = events.next<event::Ready>();
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->capabilities->encoding, PositionEncoding::Utf16);
  EXPECT_TRUE(ready->capabilities->hover);

  const auto first = client->request("test/echo", parsed("[1]"));
  const auto second = client->request("test/echo", json::Value());
  EXPECT_EQ(first, 10u);
  EXPECT_EQ(second, 11u);
  EXPECT_EQ(result_of(*events.response(first)), parsed("[1]"));
  EXPECT_EQ(result_of(*events.response(second)), json::Value());
  client->cancel(12);
  client->answer_apply_edit(json::Value("7"), false, std::nullopt);

  const auto messages = received(*client, events);
  ASSERT_GE(messages.size(), 7u);
  EXPECT_EQ(methods(messages),
            (std::vector<std::string>{"initialize", "initialized",
                                      "workspace/didChangeConfiguration", "test/echo", "test/echo",
                                      "$/cancelRequest", "(answer)", "test/received"}));
  const auto& init = *types::member(messages[0], "params");
  EXPECT_EQ(*types::member(messages[0], "id"), json::Value(1));
  EXPECT_EQ(*types::member(init, "initializationOptions"), parsed(R"({"opt":true})"));
  EXPECT_EQ(*types::string_at(init, "rootUri"), uri::from_path(launch.root));
  EXPECT_EQ(*types::member(init, "clientInfo"), parsed(R"({"name":"vemi","version":"0.1.0"})"));
  EXPECT_EQ(*types::member(messages[2], "params"), parsed(R"({"settings":{"a":{"b":1}}})"));
  EXPECT_EQ(*types::member(messages[4], "params"), json::Value());
  EXPECT_EQ(*types::member(messages[5], "params"), parsed(R"({"id":12})"));
  EXPECT_EQ(
      messages[6],
      parsed(R"({"id":"7","jsonrpc":"2.0","result":{"applied":false,"failureReason":null}})"));

  const auto pid = static_cast<pid_t>(*client->pid());
  client->shutdown();
  client->shutdown();
  const auto exited = events.next<event::Exited>();
  ASSERT_TRUE(exited);
  EXPECT_TRUE(exited->stopping);
  EXPECT_EQ(exited->code, 0);
  EXPECT_TRUE(client->has_exited());
  EXPECT_TRUE(process_gone(pid));
}

TEST(Client, MissingProgramIsAToolError) {
  Runtime runtime;
  Events events;
  auto launch = fake();
  launch.program = "/nonexistent/server";
  const auto client = Client::start(runtime.executor(), launch, events.sink());
  ASSERT_FALSE(client);
  EXPECT_TRUE(client.error().to_string().starts_with("required tool is not available: "))
      << client.error().to_string();
}

TEST(Client, ServerThatNeverAnswersIsKilledAtTheStartUpLimit) {
  Runtime runtime;
  Events events;
  auto client = Client::start(runtime.executor(), fake({"--silent"}), events.sink(),
                              {.startup = 200ms, .grace = 3000ms});
  ASSERT_TRUE(client);
  const auto exited = events.next<event::Exited>();
  ASSERT_TRUE(exited);
  EXPECT_FALSE(exited->stopping);
  EXPECT_EQ(exited->text, "it did not answer the start-up request");
  EXPECT_FALSE(exited->code);
}

TEST(Client, ErrorAnswerToInitializeKillsTheServer) {
  Runtime runtime;
  Events events;
  auto client = Client::start(runtime.executor(), fake({"--init-error"}), events.sink());
  ASSERT_TRUE(client);
  const auto exited = events.next<event::Exited>();
  ASSERT_TRUE(exited);
  EXPECT_EQ(exited->text, "it did not answer the start-up request");
  EXPECT_TRUE(events.skipped.empty());
}

TEST(Client, AServerThatFailsAtOnceLeavesItsLastWordsInTheExitText) {
  // Reaping can win the race against reading the error pipe; the text must
  // not depend on which comes first.
  for (int run = 0; run < 10; ++run) {
    Runtime runtime;
    Events events;
    auto launch = fake();
    launch.program = "/bin/sh";
    launch.args = {"-c", "echo 'fatal: no configuration found' >&2; exit 3"};
    auto client = Client::start(runtime.executor(), launch, events.sink());
    ASSERT_TRUE(client);
    const auto exited = events.next<event::Exited>();
    ASSERT_TRUE(exited);
    EXPECT_EQ(exited->code, 3);
    EXPECT_EQ(exited->text, "fatal: no configuration found") << "run " << run;
  }
}

TEST(Client, FramingErrorsStopTheServerWithTheReason) {
  Runtime runtime;
  Events events;
  auto client = Client::start(runtime.executor(), fake({"--bad-header"}), events.sink());
  ASSERT_TRUE(client);
  const auto exited = events.next<event::Exited>();
  ASSERT_TRUE(exited);
  EXPECT_FALSE(exited->stopping);
  EXPECT_EQ(exited->text, "not a message header: Content-Type: x");
}

TEST(Client, OversizedOrInvalidMessagesAfterStartStopTheServer) {
  struct Case {
    std::string raw;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"Content-Length: 99999999999\r\n\r\n", "a message of 99999999999 bytes is too large"},
      {"Content-Length: 3\r\n\r\n{x}", "a message is not JSON: "},
  };
  for (const auto& c : cases) {
    Runtime runtime;
    Events events;
    auto client = Client::start(runtime.executor(), fake(), events.sink());
    ASSERT_TRUE(client);
    ASSERT_TRUE(events.next<event::Ready>());
    json::Object params;
    params.add("raw", c.raw);
    client->request("test/raw", json::Value(std::move(params)));
    const auto exited = events.next<event::Exited>();
    ASSERT_TRUE(exited);
    EXPECT_TRUE(exited->text.starts_with(c.text)) << exited->text;
  }
}

TEST(Client, ExitCodesSignalsAndTheStderrTail) {
  Runtime runtime;
  {
    Events events;
    auto client = Client::start(runtime.executor(), fake({"--stderr=10000"}), events.sink());
    ASSERT_TRUE(client);
    ASSERT_TRUE(events.next<event::Ready>());
    client->request("test/exit", parsed(R"({"code":3})"));
    const auto exited = events.next<event::Exited>();
    ASSERT_TRUE(exited);
    EXPECT_FALSE(exited->stopping);
    EXPECT_EQ(exited->code, 3);
    EXPECT_LE(exited->text.size(), kStderrTail);
    EXPECT_GE(exited->text.size(), kStderrTail - 2);
    EXPECT_TRUE(exited->text.ends_with("eeetail")) << exited->text;
  }
  {
    Events events;
    auto client = Client::start(runtime.executor(), fake(), events.sink());
    ASSERT_TRUE(client);
    ASSERT_TRUE(events.next<event::Ready>());
    client->request("test/signal", parsed(R"({"signal":11})"));
    const auto exited = events.next<event::Exited>();
    ASSERT_TRUE(exited);
    EXPECT_FALSE(exited->code);
    EXPECT_EQ(exited->signal, SIGSEGV);
  }
}

TEST(Client, DroppingAClientKillsTheServerAndItsGroup) {
  Runtime runtime;
  Events events;
  pid_t server = 0;
  pid_t grandchild = 0;
  {
    auto client = Client::start(runtime.executor(), fake(), events.sink());
    ASSERT_TRUE(client);
    ASSERT_TRUE(events.next<event::Ready>());
    server = static_cast<pid_t>(*client->pid());
    const auto id = client->request("test/spawn", json::Value());
    grandchild = static_cast<pid_t>(*result_of(*events.response(id)).if_uint64());
    EXPECT_EQ(::getpgid(server), server);
    EXPECT_EQ(::getpgid(grandchild), server);
  }
  const auto exited = events.next<event::Exited>();
  ASSERT_TRUE(exited);
  EXPECT_TRUE(exited->stopping);
  EXPECT_TRUE(process_gone(server));
  EXPECT_TRUE(process_gone(grandchild));
}

TEST(Client, ServerThatIgnoresExitIsKilledAfterTheGraceTime) {
  Runtime runtime;
  Events events;
  auto client = Client::start(runtime.executor(), fake({"--linger"}), events.sink(),
                              {.startup = 90s, .grace = 200ms});
  ASSERT_TRUE(client);
  ASSERT_TRUE(events.next<event::Ready>());
  const auto id = client->request("test/spawn", json::Value());
  const auto grandchild = static_cast<pid_t>(*result_of(*events.response(id)).if_uint64());
  client->shutdown();
  const auto exited = events.next<event::Exited>();
  ASSERT_TRUE(exited);
  EXPECT_TRUE(exited->stopping);
  EXPECT_EQ(exited->signal, SIGKILL);
  EXPECT_TRUE(process_gone(grandchild));
}

TEST(Client, ServerThatClosesItsOutputIsKilledAfterTheGraceTime) {
  Runtime runtime;
  Events events;
  auto client =
      Client::start(runtime.executor(), fake(), events.sink(), {.startup = 90s, .grace = 200ms});
  ASSERT_TRUE(client);
  ASSERT_TRUE(events.next<event::Ready>());
  client->request("test/close-stdout", json::Value());
  const auto exited = events.next<event::Exited>();
  ASSERT_TRUE(exited);
  EXPECT_FALSE(exited->stopping);
  EXPECT_EQ(exited->signal, SIGKILL);
}

TEST(Client, KillAtExitEndsTheGroup) {
  Runtime runtime;
  Events events;
  auto client = Client::start(runtime.executor(), fake(), events.sink());
  ASSERT_TRUE(client);
  ASSERT_TRUE(events.next<event::Ready>());
  const auto id = client->request("test/spawn", json::Value());
  const auto grandchild = static_cast<pid_t>(*result_of(*events.response(id)).if_uint64());
  client->kill_at_exit();
  EXPECT_TRUE(process_gone(grandchild));
  ASSERT_TRUE(events.next<event::Exited>());
  client->kill_at_exit();  // after the end: nothing
}

// The document as the fake server rebuilt it from the notifications.
std::optional<std::string> server_text(Client& client, Events& events, const std::string& uri) {
  json::Object params;
  params.add("uri", uri);
  const auto answer = events.response(client.request("test/text", json::Value(std::move(params))));
  if (!answer) return std::nullopt;
  const auto* text = result_of(*answer).if_string();
  return text ? std::optional(*text) : std::nullopt;
}

// A text as characters, with the point of a character index in every unit.
LoggedPoint point_of(const std::u32string& text, std::size_t index) {
  LoggedPoint point;
  for (std::size_t i = 0; i < index; ++i) {
    if (text[i] == U'\n') {
      ++point.line;
      point.columns = {};
      continue;
    }
    const char32_t c = text[i];
    point.columns.chars += 1;
    point.columns.utf16 += c > 0xFFFF ? 2 : 1;
    point.columns.bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return point;
}

std::string utf8(const std::u32string& text) {
  std::string out;
  for (const auto c : text)
    unicode::append_utf8(out, c);
  return out;
}

TEST(Client, DocumentSyncReplaysRandomEditsInEveryEncoding) {
  const std::u32string alphabet = U"ab \n\u00fc\u20ac\U0001F600\u4e2d";
  for (const auto encoding :
       {PositionEncoding::Utf8, PositionEncoding::Utf16, PositionEncoding::Utf32}) {
    Runtime runtime;
    Events events;
    auto client =
        Client::start(runtime.executor(), fake({"--encoding=" + std::string(wire_name(encoding))}),
                      events.sink());
    ASSERT_TRUE(client);
    const auto ready = events.next<event::Ready>();
    ASSERT_TRUE(ready);
    ASSERT_EQ(ready->capabilities->encoding, encoding);

    std::u32string text = U"h\u00e9llo \U0001F600 w\u00f6rld\nzweite \u20ac Zeile\n";
    const std::string uri = uri::from_path("/p/doc \u00e4.txt");
    client->notify("textDocument/didOpen", did_open_params(uri, "plaintext", utf8(text)));
    std::mt19937 random(42 + static_cast<int>(encoding));
    std::uint64_t version = 1;
    for (int batch = 0; batch < 20; ++batch) {
      std::vector<LoggedEdit> edits;
      for (int n = 0; n < 5; ++n) {
        const auto start = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        const auto length = std::uniform_int_distribution<std::size_t>(
            0, std::min<std::size_t>(4, text.size() - start))(random);
        std::u32string inserted;
        const auto count = std::uniform_int_distribution<int>(0, 3)(random);
        for (int i = 0; i < count; ++i)
          inserted +=
              alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        edits.push_back(
            LoggedEdit{utf8(inserted), point_of(text, start), point_of(text, start + length)});
        text.replace(start, length, inserted);
      }
      client->notify("textDocument/didChange", did_change_params(uri, ++version, edits, encoding));
    }
    EXPECT_EQ(server_text(*client, events, uri), utf8(text)) << wire_name(encoding);
    client->notify("textDocument/didChange", did_change_full_params(uri, ++version, "x\u00fc"));
    EXPECT_EQ(server_text(*client, events, uri), "x\u00fc");
  }
}

}  // namespace
}  // namespace vem::core::lsp
