#pragma once

// The threads of one captured run: a reader per output pipe, the wait thread
// and the pump, which alone calls the sink. They meet in one bounded channel
// of 64 messages, so a slow sink slows the readers, and through the full
// pipes the program, instead of buffering without limit.

#include <memory>
#include <string>
#include <variant>

#include "core/os/unique_fd.h"
#include "core/run/exec/bounded_channel.h"
#include "core/run/exec/captured_process.h"
#include "core/run/exec/output_sink.h"

namespace vem::core::run::exec {

inline constexpr std::size_t kRunChannelCapacity = 64;

struct OutputMsg {
  Stream stream;
  std::string bytes;
};
struct StreamEndMsg {};
struct ExitMsg {
  ExitInfo exit;
};
using Msg = std::variant<OutputMsg, StreamEndMsg, ExitMsg>;

void reader_loop(os::UniqueFd pipe, Stream stream, const Sender<Msg>& sender);
void wait_loop(const std::shared_ptr<Inner>& inner, const Sender<Msg>& sender);
void pump_loop(Receiver<Msg>& receiver, int readers, std::shared_ptr<OutputSink> sink);

}  // namespace vem::core::run::exec
