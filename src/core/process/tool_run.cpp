// The collecting operations of ToolCommand: start the child as the leader of
// a process group of its own, drain both output pipes and await the exit
// concurrently, and race that against the time-out and the cancel token. The
// loser of each race is cancelled; leaving the coroutine drops the child,
// which kills its whole group when it has not been reaped.

#include <array>
#include <chrono>
#include <system_error>
#include <variant>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <fmt/format.h>

#include "core/log/log.h"
#include "core/process/async_child.h"
#include "core/process/tool_command.h"
#include "core/unicode/utf8.h"

namespace vem::core::process {
namespace {

using namespace asio::experimental::awaitable_operators;
using asio::experimental::as_tuple;
using Clock = std::chrono::steady_clock;
using Pipe = AsyncChild::Pipe;

constexpr std::string_view kTarget = "vem_core::process";

struct Drained {
  std::string bytes;
  asio::error_code error;  // empty at the end of the stream
};

asio::awaitable<Drained> drain(std::optional<Pipe>& pipe) {
  Drained drained;
  if (!pipe) co_return drained;
  std::array<char, 16384> buffer;
  for (;;) {
    auto [error, n] =
        co_await pipe->async_read_some(asio::buffer(buffer), as_tuple(asio::use_awaitable));
    drained.bytes.append(buffer.data(), n);
    if (error) {
      if (error != asio::error::eof) drained.error = error;
      co_return drained;
    }
  }
}

// Reads standard error in pieces of at most 4 KiB, keeps every byte, and
// passes each non-empty line (cut at LF and at CR) on at once.
asio::awaitable<Drained> stream_lines(Pipe& pipe,
                                      const std::function<void(std::string_view)>& on_line) {
  Drained drained;
  std::string line;
  std::array<char, 4096> buffer;
  for (;;) {
    auto [error, n] =
        co_await pipe.async_read_some(asio::buffer(buffer), as_tuple(asio::use_awaitable));
    drained.bytes.append(buffer.data(), n);
    for (std::size_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\n' || c == '\r') {
        if (!line.empty()) on_line(unicode::to_valid_utf8(line));
        line.clear();
      } else {
        line.push_back(c);
      }
    }
    if (error) {
      if (error != asio::error::eof) drained.error = error;
      if (!line.empty()) on_line(unicode::to_valid_utf8(line));
      co_return drained;
    }
  }
}

asio::awaitable<void> sleep_until(Clock::time_point when) {
  asio::steady_timer timer(co_await asio::this_coro::executor, when);
  co_await timer.async_wait(asio::use_awaitable);
}

// Writes the input, closes the pipe, then waits until the race is decided
// elsewhere. A child that does not read its input is no error here.
asio::awaitable<void> feed(Pipe& pipe, const std::string& input) {
  auto [error, n] =
      co_await asio::async_write(pipe, asio::buffer(input), as_tuple(asio::use_awaitable));
  (void)error;
  (void)n;
  asio::error_code ignored;
  pipe.close(ignored);
  co_await sleep_until(Clock::time_point::max());
}

Clock::time_point deadline_after(Clock::time_point start, std::chrono::nanoseconds limit) {
  if (limit <= std::chrono::nanoseconds::zero()) return start;
  if (limit > Clock::time_point::max() - start) return Clock::time_point::max();
  return start + std::chrono::duration_cast<Clock::duration>(limit);
}

CoreError timed_out(std::chrono::nanoseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  return CoreError::Timeout{static_cast<std::uint64_t>(seconds < 0 ? 0 : seconds)};
}

// Builds the command, puts the child into a group of its own and starts it.
Result<AsyncChild> start(const ToolCommand& tool, bool stdin_piped,
                         const asio::any_io_executor& executor) {
  auto command = tool.std_command();
  if (!command) return fail(command.error());
  if (stdin_piped) command->stdin_mode = Stdio::pipe();
  command->new_process_group = true;
  auto spawned = spawn_process(*command);
  if (!spawned) return fail(start_failure(tool.name(), spawned.error().os_error()));
  return AsyncChild::adopt(executor, std::move(*spawned), true);
}

struct Collected {
  Drained out;
  Drained err;
  Result<ExitStatus> status;
};

Result<ToolOutput> to_output(Collected collected) {
  if (!collected.status) return fail(collected.status.error());
  if (collected.out.error) return fail(CoreError::from_error_code(collected.out.error));
  if (collected.err.error) return fail(CoreError::from_error_code(collected.err.error));
  return ToolOutput{std::move(collected.out.bytes), std::move(collected.err.bytes),
                    collected.status->code()};
}

asio::awaitable<Collected> collect(AsyncChild& child, std::optional<Pipe>& out,
                                   std::optional<Pipe>& err) {
  auto [o, e, status] = co_await (drain(out) && drain(err) && child.wait());
  co_return Collected{std::move(o), std::move(e), std::move(status)};
}

Result<ToolOutput> judge(const std::string& name, Result<ToolOutput> output) {
  if (!output) return output;
  if (output->success()) return output;
  std::string message = output->stderr_lossy();
  if (message.empty()) {
    message = output->code ? fmt::format("exited with status Some({})", *output->code)
                           : std::string("exited with status None");
  }
  return fail(CoreError::ToolFailed{name, std::move(message)});
}

asio::awaitable<Result<ToolOutput>> output_impl(ToolCommand tool) {
  const auto executor = co_await asio::this_coro::executor;
  const auto started_at = Clock::now();
  auto child = start(tool, false, executor);
  if (!child) co_return fail(child.error());
  auto out = child->take_stdout();
  auto err = child->take_stderr();
  auto raced = co_await (collect(*child, out, err) ||
                         sleep_until(deadline_after(started_at, tool.timeout_limit())));
  if (raced.index() != 0) co_return fail(timed_out(tool.timeout_limit()));
  Result<ToolOutput> output = to_output(std::get<0>(std::move(raced)));
  if (output) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_at).count();
    // Only the name, the status and the time: never arguments or environment values.
    if (output->code) {
      log::debug(kTarget, "tool finished",
                 {log::field("tool", tool.name()), log::field("status", *output->code),
                  log::field("elapsed_ms", elapsed)});
    } else {
      log::debug(kTarget, "tool finished",
                 {log::field("tool", tool.name()), log::field("elapsed_ms", elapsed)});
    }
  }
  co_return output;
}

asio::awaitable<Result<ToolOutput>> output_with_input_impl(ToolCommand tool, std::string input,
                                                           Cancel cancel) {
  const auto executor = co_await asio::this_coro::executor;
  const auto started_at = Clock::now();
  auto child = start(tool, true, executor);
  if (!child) co_return fail(child.error());
  auto in = child->take_stdin();
  if (!in) co_return fail(CoreError::Message{"no stdin"});
  auto out = child->take_stdout();
  auto err = child->take_stderr();
  auto raced = co_await (collect(*child, out, err) || feed(*in, input) ||
                         sleep_until(deadline_after(started_at, tool.timeout_limit())) ||
                         cancel.cancelled());
  switch (raced.index()) {
    case 0:
      co_return to_output(std::get<0>(std::move(raced)));
    case 3:
      co_return fail(CoreError::Cancelled{});
    default:
      co_return fail(timed_out(tool.timeout_limit()));
  }
}

asio::awaitable<Result<ToolOutput>> run_impl(ToolCommand tool) {
  const std::string name = tool.name();
  co_return judge(name, co_await output_impl(std::move(tool)));
}

asio::awaitable<Result<ToolOutput>> run_streaming_impl(
    ToolCommand tool, Cancel cancel, std::function<void(std::string_view)> on_line) {
  const auto executor = co_await asio::this_coro::executor;
  const auto started_at = Clock::now();
  auto child = start(tool, false, executor);
  if (!child) co_return fail(child.error());
  auto err = child->take_stderr();
  if (!err) co_return fail(CoreError::Message{"no stderr"});
  auto out = child->take_stdout();
  if (!out) co_return fail(CoreError::Message{"no stdout"});
  auto raced = co_await ((drain(out) && stream_lines(*err, on_line) && child->wait()) ||
                         sleep_until(deadline_after(started_at, tool.timeout_limit())) ||
                         cancel.cancelled());
  switch (raced.index()) {
    case 0: {
      auto [o, e, status] = std::get<0>(std::move(raced));
      co_return judge(tool.name(),
                      to_output(Collected{std::move(o), std::move(e), std::move(status)}));
    }
    case 2:
      co_return fail(CoreError::Cancelled{});
    default:
      co_return fail(timed_out(tool.timeout_limit()));
  }
}

// Runs the work on a strand of the caller's executor, so that its parallel
// branches never touch the child's descriptors from two threads at once, and
// turns whatever the runtime throws into an error value.
asio::awaitable<Result<ToolOutput>> guarded(asio::awaitable<Result<ToolOutput>> work) {
  try {
    const auto executor = co_await asio::this_coro::executor;
    co_return co_await asio::co_spawn(asio::make_strand(executor), std::move(work),
                                      asio::use_awaitable);
  } catch (const std::system_error& error) {
    if (error.code() == asio::error::operation_aborted) co_return fail(CoreError::Cancelled{});
    co_return fail(CoreError::from_error_code(error.code()));
  } catch (const std::exception& error) {
    co_return fail(CoreError::Other{error.what()});
  }
}

}  // namespace

asio::awaitable<Result<ToolOutput>> ToolCommand::output() && {
  return guarded(output_impl(std::move(*this)));
}

asio::awaitable<Result<ToolOutput>> ToolCommand::output_with_input(std::string input,
                                                                   Cancel cancel) && {
  return guarded(output_with_input_impl(std::move(*this), std::move(input), std::move(cancel)));
}

asio::awaitable<Result<ToolOutput>> ToolCommand::run() && {
  return guarded(run_impl(std::move(*this)));
}

asio::awaitable<Result<ToolOutput>> ToolCommand::run_streaming(
    Cancel cancel, std::function<void(std::string_view line)> on_line) && {
  return guarded(run_streaming_impl(std::move(*this), std::move(cancel), std::move(on_line)));
}

}  // namespace vem::core::process
