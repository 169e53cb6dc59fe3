#include "core/lsp/client.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "core/log/log.h"
#include "core/lsp/client_capabilities.h"
#include "core/lsp/dispatch.h"
#include "core/lsp/protocol.h"
#include "core/lsp/uri.h"
#include "core/process/async_child.h"
#include "core/process/tool_command.h"
#include "core/runtime/process_identity.h"
#include "core/unicode/utf8.h"

namespace vem::core::lsp {
namespace {

constexpr std::string_view kTarget = "vem_core::lsp::client";
constexpr std::size_t kReadBlock = 65536;
constexpr std::size_t kStderrBlock = 2048;
constexpr std::chrono::milliseconds kStderrDrainWait{500};
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

std::string trimmed(std::string_view text) {
  const auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!text.empty() && is_space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_space(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

json::Value message(std::optional<json::Value> id, std::string_view method,
                    std::optional<json::Value> params) {
  json::Object object;
  if (id) object.add("id", std::move(*id));
  object.add("jsonrpc", "2.0");
  object.add("method", std::string(method));
  if (params) object.add("params", std::move(*params));
  return json::Value(std::move(object));
}

// The last bytes the server wrote to its standard error.
struct StderrTail {
  explicit StderrTail(asio::strand<asio::any_io_executor> strand) : drained(std::move(strand)) {}

  std::mutex mutex;
  std::string bytes;
  // On the strand: set when the pipe reached its end; the timer wakes the
  // reader waiting for that.
  bool finished = false;
  asio::steady_timer drained;
};

}  // namespace

// The state a client shares with its tasks. Everything but the atomics and
// the reap guard is touched only on the strand.
class Shared final : public Connection, public std::enable_shared_from_this<Shared> {
 public:
  explicit Shared(const asio::any_io_executor& executor)
      : strand(asio::make_strand(executor)),
        writer_wake(strand),
        startup_timer(strand),
        grace_timer(strand),
        shutdown_timer(strand) {}

  void send(json::Value value) override {
    asio::post(strand, [self = shared_from_this(), value = std::move(value)]() mutable {
      if (self->writer_closed) return;
      self->queue.push_back(std::move(value));
      self->writer_wake.cancel();
    });
  }

  void mark_initialized() override { initialized.exchange(true); }

  void raise_stop() override {
    asio::post(strand, [self = shared_from_this()] {
      if (self->on_stop) {
        self->on_stop();
      } else if (!self->reader_done) {
        self->stop_pending = true;
      }
    });
  }

  asio::strand<asio::any_io_executor> strand;
  std::optional<std::uint64_t> started;
  std::optional<std::uint32_t> pid;
  std::atomic<std::uint64_t> next_id{kFirstRequestId};
  std::atomic<bool> stopping{false};
  std::atomic<bool> initialized{false};
  std::atomic<bool> exited{false};

  // Group kills happen under this guard and only while `reaped` is false, and
  // the reader sets it just before it reaps the leader.
  std::mutex reap_mutex;
  bool reaped = false;

  // Strand only.
  std::deque<json::Value> queue;
  bool writer_closed = false;
  asio::steady_timer writer_wake;
  asio::steady_timer startup_timer;
  asio::steady_timer grace_timer;
  asio::steady_timer shutdown_timer;
  std::chrono::milliseconds grace{0};
  std::function<void()> on_stop;
  bool stop_pending = false;
  bool reader_done = false;

  void kill_group_now() {
    std::lock_guard lock(reap_mutex);
    if (!reaped && pid) process::kill_group(*pid);
  }
};

namespace {

asio::awaitable<void> write_task(std::shared_ptr<Shared> shared, process::AsyncChild::Pipe input) {
  while (true) {
    while (shared->queue.empty() && !shared->writer_closed) {
      shared->writer_wake.expires_at(asio::steady_timer::time_point::max());
      co_await shared->writer_wake.async_wait(kTuple);
    }
    if (shared->writer_closed) co_return;
    json::Value value = std::move(shared->queue.front());
    shared->queue.pop_front();
    auto bytes = protocol::encode(value);
    if (!bytes) {
      log::warn(kTarget, "cannot write a message to a server",
                {log::field("error", bytes.error())});
      continue;
    }
    auto [error, written] = co_await asio::async_write(input, asio::buffer(*bytes), kTuple);
    if (error || written == 0) {
      shared->writer_closed = true;
      shared->queue.clear();
      co_return;
    }
  }
}

asio::awaitable<void> stderr_task(process::AsyncChild::Pipe errors, std::string name,
                                  std::shared_ptr<StderrTail> tail) {
  std::vector<char> block(kStderrBlock);
  while (true) {
    auto [error, count] = co_await errors.async_read_some(asio::buffer(block), kTuple);
    if (error || count == 0) {
      tail->finished = true;
      tail->drained.cancel();
      co_return;
    }
    const std::string_view chunk(block.data(), count);
    if (log::enabled(log::Level::Debug, kTarget))
      log::debug(kTarget, trimmed(unicode::to_valid_utf8(chunk)), {log::field("server", name)});
    std::lock_guard lock(tail->mutex);
    tail->bytes.append(chunk);
    if (tail->bytes.size() > kStderrTail) tail->bytes.erase(0, tail->bytes.size() - kStderrTail);
  }
}

asio::awaitable<void> startup_task(std::shared_ptr<Shared> shared,
                                   std::chrono::milliseconds limit) {
  shared->startup_timer.expires_after(limit);
  auto [error] = co_await shared->startup_timer.async_wait(kTuple);
  if (!error && !shared->initialized.load()) shared->raise_stop();
}

struct ReaderArgs {
  std::shared_ptr<Shared> shared;
  process::AsyncChild child;
  process::AsyncChild::Pipe output;
  EventSink sink;
  std::optional<json::Value> settings;
  json::Value folders;
  std::string name;
  std::shared_ptr<StderrTail> tail;
  std::chrono::milliseconds grace;
};

// What the stop signal and the read loop share.
struct ReaderState {
  std::optional<std::string> reason;
  bool killed = false;
};

asio::awaitable<void> read_task(std::shared_ptr<ReaderArgs> args) {
  auto& shared = *args->shared;
  auto state = std::make_shared<ReaderState>();
  const auto stop = [state, weak = std::weak_ptr<ReaderArgs>(args)] {
    const auto args = weak.lock();
    if (!args || state->killed) return;
    if (!args->shared->initialized.load() && !args->shared->stopping.load())
      state->reason = "it did not answer the start-up request";
    state->killed = true;
    args->child.kill();
    std::error_code ignored;
    args->output.cancel(ignored);
  };
  shared.on_stop = stop;
  if (std::exchange(shared.stop_pending, false)) stop();

  protocol::FrameReader frames;
  std::vector<char> block(kReadBlock);
  while (!state->killed) {
    auto [error, count] = co_await args->output.async_read_some(asio::buffer(block), kTuple);
    if (state->killed || error || count == 0) break;
    frames.append(std::string_view(block.data(), count));
    while (!state->killed) {
      auto next = frames.next_message();
      if (!next) {
        const auto text = next.error().to_string();
        log::warn(kTarget, "stopping a server that does not speak the protocol",
                  {log::field("server", args->name), log::field("error", text)});
        state->reason = text;
        state->killed = true;
        args->child.kill();
        break;
      }
      if (!*next) break;
      on_message(shared, args->sink, args->settings, args->folders, std::move(**next));
    }
  }
  shared.on_stop = nullptr;
  const bool forced = state->killed || state->reason.has_value();
  if (forced) shared.kill_group_now();

  // Wait for the end without reaping, so that the group can still be killed
  // safely; a server that lingers is killed after the grace time.
  auto ended = std::make_shared<bool>(false);
  shared.grace_timer.expires_after(args->grace);
  shared.grace_timer.async_wait([args, ended](std::error_code error) {
    if (error || *ended) return;
    args->child.kill();
    args->shared->kill_group_now();
  });
  co_await args->child.ended();
  *ended = true;
  shared.grace_timer.cancel();
  shared.kill_group_now();
  {
    std::lock_guard lock(shared.reap_mutex);
    shared.reaped = true;
  }
  const auto status = co_await args->child.wait();

  shared.exited.exchange(true);
  shared.reader_done = true;
  shared.startup_timer.cancel();
  shared.shutdown_timer.cancel();
  shared.writer_closed = true;
  shared.queue.clear();
  shared.writer_wake.cancel();

  // A server that writes why it fails and exits at once can be reaped before
  // its last words are read: the exit text waits for the end of its error
  // output, though not for a descendant that keeps the pipe open.
  if (!args->tail->finished) {
    args->tail->drained.expires_after(kStderrDrainWait);
    (void)co_await args->tail->drained.async_wait(kTuple);
  }

  event::Exited exited;
  exited.stopping = shared.stopping.load();
  if (status) {
    exited.code = status->code();
    exited.signal = status->signal();
  }
  if (state->reason) {
    exited.text = *state->reason;
  } else {
    std::lock_guard lock(args->tail->mutex);
    exited.text = trimmed(unicode::to_valid_utf8(args->tail->bytes));
  }
  args->sink(std::move(exited));
}

}  // namespace

json::Value workspace_folders(const std::filesystem::path& root) {
  auto last = root;
  if (!last.has_filename() && last.has_parent_path() && last != last.root_path())
    last = last.parent_path();
  std::string name = last.filename().native();
  if (name == "." || name == "..") name.clear();
  json::Object folder;
  folder.add("name", unicode::to_valid_utf8(name));
  folder.add("uri", uri::from_path(root));
  return json::Value(json::Array{json::Value(std::move(folder))});
}

json::Value initialize_params(const Launch& launch, const json::Value& folders) {
  json::Object client_info;
  client_info.add("name", "vemi");
  client_info.add("version", "0.1.0");
  json::Object params;
  params.add("capabilities", client_capabilities());
  params.add("clientInfo", json::Value(std::move(client_info)));
  params.add("initializationOptions", launch.initialization_options.value_or(json::Value()));
  params.add("processId", static_cast<std::int64_t>(::getpid()));
  params.add("rootPath", unicode::to_valid_utf8(launch.root.native()));
  params.add("rootUri", uri::from_path(launch.root));
  params.add("workspaceFolders", folders);
  return json::Value(std::move(params));
}

Result<Client> Client::start(const asio::any_io_executor& runtime, Launch launch, EventSink sink,
                             ClientTimeouts timeouts) {
  auto command = process::ToolCommand(launch.program).args(launch.args).current_dir(launch.root);
  for (const auto& [name, value] : launch.env)
    command = std::move(command).env(name, value);
  auto child = command.spawn_piped_group(runtime);
  if (!child) return fail(child.error());

  auto shared = std::make_shared<Shared>(runtime);
  shared->grace = timeouts.grace;
  if (child->id() > 0) {
    shared->pid = static_cast<std::uint32_t>(child->id());
    shared->started = runtime::start_time(*shared->pid);
  }
  auto input = child->take_stdin();
  auto output = child->take_stdout();
  auto errors = child->take_stderr();
  if (!input || !output || !errors)
    return fail(CoreError::Message{"a pipe to the server is missing"});

  asio::co_spawn(shared->strand, write_task(shared, std::move(*input)), asio::detached);
  auto tail = std::make_shared<StderrTail>(shared->strand);
  asio::co_spawn(shared->strand, stderr_task(std::move(*errors), launch.name, tail),
                 asio::detached);
  const auto folders = workspace_folders(launch.root);
  shared->send(
      message(json::Value(kInitializeId), "initialize", initialize_params(launch, folders)));
  asio::co_spawn(shared->strand, startup_task(shared, timeouts.startup), asio::detached);
  auto args = std::make_shared<ReaderArgs>(ReaderArgs{shared, std::move(*child), std::move(*output),
                                                      std::move(sink), std::move(launch.settings),
                                                      folders, launch.name, tail, timeouts.grace});
  asio::co_spawn(shared->strand, read_task(std::move(args)), asio::detached);
  return Client(std::move(shared));
}

Client::~Client() {
  abandon();
}

Client& Client::operator=(Client&& other) noexcept {
  if (this != &other) {
    abandon();
    shared_ = std::move(other.shared_);
  }
  return *this;
}

void Client::abandon() {
  if (!shared_) return;
  if (!shared_->stopping.exchange(true)) shared_->raise_stop();
  shared_.reset();
}

std::uint64_t Client::request(std::string_view method, json::Value params) {
  const auto id = shared_->next_id.fetch_add(1);
  shared_->send(message(json::Value(id), method, std::move(params)));
  return id;
}

void Client::notify(std::string_view method, json::Value params) {
  shared_->send(message(std::nullopt, method, std::move(params)));
}

void Client::cancel(std::uint64_t id) {
  json::Object params;
  params.add("id", id);
  notify("$/cancelRequest", json::Value(std::move(params)));
}

void Client::answer_apply_edit(const json::Value& id, bool applied,
                               std::optional<std::string> failure_reason) {
  json::Object result;
  result.add("applied", applied);
  result.add("failureReason",
             failure_reason ? json::Value(std::move(*failure_reason)) : json::Value());
  json::Object object;
  object.add("id", id);
  object.add("jsonrpc", "2.0");
  object.add("result", json::Value(std::move(result)));
  shared_->send(json::Value(std::move(object)));
}

void Client::shutdown() {
  if (shared_->stopping.exchange(true)) return;
  shared_->send(message(json::Value(kShutdownId), "shutdown", std::nullopt));
  asio::post(shared_->strand, [shared = shared_] {
    if (shared->reader_done) return;
    shared->shutdown_timer.expires_after(shared->grace);
    shared->shutdown_timer.async_wait([shared](std::error_code error) {
      if (!error) shared->raise_stop();
    });
  });
}

bool Client::has_exited() const {
  return shared_->exited.load();
}

std::optional<std::uint32_t> Client::pid() const {
  return shared_->pid;
}

void Client::kill_at_exit() {
  if (shared_->exited.load()) return;
  shared_->stopping.exchange(true);
  shared_->raise_stop();
  if (shared_->pid && shared_->started) {
    const auto now = runtime::start_time(*shared_->pid);
    if (now && *now != *shared_->started) return;
  }
  if (!shared_->exited.load() && shared_->pid && *shared_->pid >= 2) shared_->kill_group_now();
}

}  // namespace vem::core::lsp
