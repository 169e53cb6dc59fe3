#include "core/search/ripgrep_producer.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/process/tool_command.h"
#include "core/search/rg_command.h"
#include "core/search/rg_json_reader.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::engine {
namespace {

constexpr std::size_t kStderrPiece = 8 * 1024;

// Reads a pipe to its end (or to a read error), keeping the first
// kStderrLimit bytes.
std::string read_stderr(os::UniqueFd pipe) {
  std::string kept;
  char buffer[kStderrPiece];
  while (true) {
    const ssize_t got = ::read(pipe.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::size_t room = kStderrLimit - kept.size();
    kept.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
  return unicode::to_valid_utf8(kept);
}

// Splits ripgrep's output into lines and feeds them to the reader.
class OutputReader {
 public:
  explicit OutputReader(Shared& shared) : shared_(shared) {}

  // False once the reading is to end.
  bool piece(std::string_view data) {
    while (!data.empty()) {
      const std::size_t feed = data.find('\n');
      const std::string_view part = data.substr(0, feed);
      if (!too_long_) {
        if (line_.size() + part.size() > kLineLimit) {
          too_long_ = true;
          line_.clear();
          line_.shrink_to_fit();
        } else if (feed == std::string_view::npos || !line_.empty()) {
          line_.append(part);
        }
      }
      if (feed == std::string_view::npos) return true;
      data.remove_prefix(feed + 1);
      if (too_long_) {
        too_long_ = false;
        if (shared_.stop().stopped()) return false;
        ++skipped_;
        continue;
      }
      // A line that lies whole in this piece is read where it lies.
      const std::string_view line = line_.empty() ? part : std::string_view(line_);
      const bool going = complete(line);
      line_.clear();
      if (!going) return false;
    }
    return true;
  }

  // The end of the output: a last line without a line feed counts unless
  // it is empty or was too long.
  void finish() {
    if (!too_long_ && !line_.empty()) complete(line_);
  }

  std::uint64_t skipped() const { return skipped_; }

 private:
  bool complete(std::string_view line) {
    if (shared_.stop().stopped()) return false;
    rg::JsonReader::Result result = reader_.line(line);
    switch (result.kind) {
      case rg::JsonReader::Result::Kind::Completed:
        return shared_.file(std::move(result.file));
      case rg::JsonReader::Result::Kind::Unusable:
        ++skipped_;
        return true;
      case rg::JsonReader::Result::Kind::Nothing:
        return true;
    }
    return true;
  }

  Shared& shared_;
  rg::JsonReader reader_;
  std::string line_;
  bool too_long_ = false;
  std::uint64_t skipped_ = 0;
};

std::string fallback(std::optional<int> code) {
  return fmt::format("ripgrep ended unexpectedly (status {}).",
                     code ? fmt::format("Some({})", *code) : std::string("None"));
}

}  // namespace

Summary run_ripgrep(Shared& shared, const std::filesystem::path& root, const SearchOptions& options,
                    std::span<const std::string> extra_excludes,
                    const std::filesystem::path& ripgrep,
                    std::chrono::steady_clock::time_point start) {
  // No time-out: the search lasts until ripgrep ends or is stopped. With
  // "--no-config" among the arguments no configuration file is read either.
  auto spawned = process::ToolCommand(ripgrep)
                     .args(rg::args(options, extra_excludes))
                     .current_dir(root)
                     .env_remove("RIPGREP_CONFIG_PATH")
                     .spawn_std();
  if (!spawned) {
    return shared.summary(Outcome::failed(fmt::format("ripgrep could not be started: {}",
                                                      spawned.error().to_string())),
                          0, start);
  }
  os::UniqueFd output = spawned->take_stdout();
  // A pipe as large as a read lets ripgrep's threads write on while this
  // one reads; where the system refuses, the usual size does.
  (void)::fcntl(output.get(), F_SETPIPE_SZ, static_cast<int>(kOutputPiece));
  os::UniqueFd errors = spawned->take_stderr();
  shared.stop().store_child(std::move(*spawned));

  // Standard error is read beside the output, so that neither pipe can fill
  // up and hold ripgrep. Without that thread nobody reads it: it is closed
  // at once, and ripgrep learns so on its first write instead of waiting.
  std::string stderr_text;
  auto stderr_thread =
      shared.start_thread()("search-stderr", [&stderr_text, pipe = std::move(errors)]() mutable {
        // A read that ends by an exception (logged by the thread) leaves
        // the text empty.
        stderr_text = read_stderr(std::move(pipe));
      });

  OutputReader reader(shared);
  std::optional<int> read_error;
  std::string buffer(kOutputPiece, '\0');
  while (true) {
    const ssize_t got = ::read(output.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      read_error = errno;
      break;
    }
    if (got == 0) {
      reader.finish();
      break;
    }
    if (!reader.piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) break;
  }
  if (read_error) {
    shared.problem(fmt::format("Reading ripgrep's output failed: {}", error_text(*read_error)));
  }
  output.reset();
  const bool stopped = shared.stop().stopped();

  const std::optional<Result<process::ExitStatus>> ended = shared.stop().end_child(stopped);
  if (stderr_thread) stderr_thread->join();
  const std::vector<std::string> problems = rg::problems(stderr_text);

  std::optional<int> code;
  bool exited = false;
  if (ended && *ended) {
    code = (*ended)->code();
    exited = code.has_value();
  }
  Outcome outcome = Outcome::finished();
  bool report = true;
  if (stopped) {
    outcome = Outcome::cancelled();
    report = false;
  } else if (exited && (*code == 0 || *code == 1)) {
    outcome = Outcome::finished();
  } else if (exited && *code == 2) {
    if (auto message = rg::pattern_error(stderr_text)) {
      outcome = Outcome::invalid_pattern(std::move(*message));
      report = false;
    }
  } else {
    outcome = Outcome::failed(problems.empty() ? fallback(code) : problems.front());
  }
  if (report) {
    for (const std::string& problem : problems)
      shared.problem(problem);
  }
  return shared.summary(std::move(outcome), reader.skipped(), start);
}

}  // namespace vem::core::search::engine
