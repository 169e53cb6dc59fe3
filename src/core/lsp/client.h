#pragma once

// One running language server: the child process started from a Launch, the
// JSON-RPC connection over its standard streams and the tasks that serve it
// on the window's asynchronous runtime (a writer fed by an unbounded queue,
// a standard-error collector, a start-up timer and a reader that frames the
// output and dispatches every message in order). The client keeps no table
// of outstanding requests: every answer goes up as event::Response with its
// id. Dropping a client that was not shut down kills the server at once.
//
// The server leads its own process group, and the group is killed when the
// server ends or is stopped, always before the leader is reaped, so that a
// group number the system handed out again never receives the kill.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <asio/any_io_executor.hpp>

#include "core/error/core_error.h"
#include "core/json/value.h"
#include "core/lsp/launch.h"
#include "core/lsp/server_event.h"

namespace vem::core::lsp {

// The two waits of a connection. Tests shorten them; the window keeps these.
struct ClientTimeouts {
  // How long the server may take to answer initialize.
  std::chrono::milliseconds startup{90'000};
  // How long a stopped server may take to exit, and how long the client
  // waits for a server whose output ended before it kills it.
  std::chrono::milliseconds grace{3'000};
};

inline constexpr std::uint64_t kFirstRequestId = 10;
inline constexpr std::size_t kStderrTail = 4096;

class Shared;

class Client {
 public:
  // Spawns the server on the runtime (the seam to the window's asynchronous
  // runtime: any Asio executor whose threads keep running, and which outlives
  // its clients), queues the initialize request and starts the tasks. Events
  // reach `sink` on the runtime's threads.
  static Result<Client> start(const asio::any_io_executor& runtime, Launch launch, EventSink sink,
                              ClientTimeouts timeouts = {});

  ~Client();
  Client(Client&& other) noexcept = default;
  Client& operator=(Client&& other) noexcept;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Queues a request; its id (10, 11, ...; distinct for every caller).
  std::uint64_t request(std::string_view method, json::Value params);
  void notify(std::string_view method, json::Value params);
  // "$/cancelRequest" for the id.
  void cancel(std::uint64_t id);
  // The answer to a server's "workspace/applyEdit" request.
  void answer_apply_edit(const json::Value& id, bool applied,
                         std::optional<std::string> failure_reason);
  // The orderly stop: "shutdown", then "exit" when answered; killed after
  // the grace time whatever happens. A second call does nothing.
  void shutdown();
  bool has_exited() const;
  // The forced end at program exit: SIGKILL to the server's group unless it
  // has ended or its process id now names another process.
  void kill_at_exit();
  std::optional<std::uint32_t> pid() const;

 private:
  explicit Client(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  void abandon();

  std::shared_ptr<Shared> shared_;
};

// The parameters of the initialize request for a server of `root`.
json::Value initialize_params(const Launch& launch, const json::Value& workspace_folders);
// The one-element workspace folder list of a root.
json::Value workspace_folders(const std::filesystem::path& root);

}  // namespace vem::core::lsp
