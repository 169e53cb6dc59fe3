#pragma once

// The limits the host gives every external agent endpoint it starts. The
// endpoint and the orchestration host that starts and stops it are not built
// yet; this record is where they take the host's values from.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vem::native::host {

struct OrchestrationLimits {
  std::chrono::seconds session_idle_expiry{3600};
  std::chrono::seconds evict_idle_without_tool_calls{30};
  std::chrono::seconds evict_idle_with_tool_calls{600};
  std::chrono::seconds socket_write_timeout{10};
  std::chrono::seconds event_keep_alive{15};
  std::size_t request_head_bytes = 16384;
  std::size_t request_header_lines = 64;
  std::size_t request_body_bytes = 1048576;
  std::chrono::seconds request_read_deadline{10};
  std::chrono::seconds keep_alive_idle{60};
  std::size_t connections = 32;
  std::size_t sessions = 16;
  std::size_t sessions_per_credential = 4;
  std::size_t calls_in_flight_per_client = 8;
  std::size_t answer_bytes = 1048576;
  std::size_t event_streams = 8;
  std::size_t event_history = 512;
  std::uint32_t request_burst_per_client = 60;
  std::uint32_t request_refill_per_second = 20;
};

}  // namespace vem::native::host
