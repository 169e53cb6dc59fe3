#pragma once

// What happens to each message a server sends: its requests are answered at
// once, the answers to initialize and shutdown finish the connection's start
// and stop, and everything the window must know becomes a ServerEvent.

#include <optional>

#include "core/json/value.h"
#include "core/lsp/server_event.h"

namespace vem::core::lsp {

// What the dispatcher needs of its connection.
class Connection {
 public:
  virtual ~Connection() = default;
  // Queues one message for the server; dropped when the writer has gone.
  virtual void send(json::Value message) = 0;
  // Sets the initialized flag.
  virtual void mark_initialized() = 0;
  // Asks the connection to kill the server.
  virtual void raise_stop() = 0;
};

// Request ids of the connection's own requests.
inline constexpr std::uint64_t kInitializeId = 1;
inline constexpr std::uint64_t kShutdownId = 2;

void on_message(Connection& connection, const EventSink& sink,
                const std::optional<json::Value>& settings, const json::Value& workspace_folders,
                json::Value message);

// The answer to "workspace/configuration" for its params.
json::Value configuration_answer(const std::optional<json::Value>& settings,
                                 const json::Value& params);

// The text of a "$/progress" value: absent when the work ended.
std::optional<std::string> progress_text(const json::Value& value);

}  // namespace vem::core::lsp
