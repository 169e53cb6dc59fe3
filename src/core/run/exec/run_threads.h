#pragma once

// The threads of one captured run: a reader per output pipe, the wait thread
// and the pump, which alone calls the sink and, after its last call, joins
// the others. They meet in one bounded channel
// of 64 messages, so a slow sink slows the readers, and through the full
// pipes the program, instead of buffering without limit.

#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/os/unique_fd.h"
#include "core/process/bounded_channel.h"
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
using MsgChannel = process::BoundedChannel<Msg>;

// Reads the pipe to its end, or until `stop` (the run's stop_reading) is
// readable.
void reader_loop(os::UniqueFd pipe, Stream stream, int stop, const MsgChannel::Sender& sender);
void wait_loop(const std::shared_ptr<Inner>& inner, const MsgChannel::Sender& sender);
void pump_loop(MsgChannel::Receiver& receiver, int readers, std::shared_ptr<OutputSink> sink);

// Joins the readers and the wait thread, then the stop watchers, which the
// run's end (marked by the wait thread) lets go. A reader whose pipe a
// process left behind holds open is waited for until it closes.
void join_run_threads(std::vector<std::thread>& threads, Inner& inner);

}  // namespace vem::core::run::exec
