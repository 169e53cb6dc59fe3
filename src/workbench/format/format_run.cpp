#include "workbench/format/format_run.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::workbench::format {
namespace {

// A failing formatter's own words: the first lines it wrote that say
// something, and no more than a notice can show.
constexpr std::size_t kStderrLines = 5;
constexpr std::size_t kStderrChars = 600;

std::string said_on_stderr(std::string_view bytes) {
  const std::string text = core::unicode::to_valid_utf8(bytes);
  std::vector<std::string_view> kept;
  std::string_view rest = text;
  while (!rest.empty() && kept.size() < kStderrLines) {
    const std::size_t feed = rest.find('\n');
    std::string_view line = rest.substr(0, feed);
    rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
    if (feed != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (!blank(line)) kept.push_back(line);
  }
  std::string joined;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) joined.push_back('\n');
    joined.append(kept[i]);
  }
  joined.resize(core::unicode::byte_offset_of_scalar(joined, kStderrChars));
  return joined;
}

}  // namespace

bool blank(std::string_view text) {
  return core::unicode::trim_white_space(text).empty();
}

FormatResult run_outcome(std::string_view program,
                         const core::Result<core::process::ToolOutput>& ran, bool input_blank) {
  if (!ran) {
    const core::CoreError& error = ran.error();
    if (error.is<core::CoreError::ToolMissing>()) {
      return result::Failed{fmt::format("{} is not installed", program)};
    }
    if (const auto* timeout = error.get<core::CoreError::Timeout>()) {
      return result::Failed{fmt::format("{} did not finish within {} seconds and was stopped",
                                        program, timeout->seconds)};
    }
    if (error.is<core::CoreError::Cancelled>()) return result::Failed{std::string(kCancelled)};
    return result::Failed{fmt::format("{} could not be run: {}", program, error.to_string())};
  }
  const core::process::ToolOutput& output = *ran;
  if (output.code == 0) {
    if (!core::unicode::is_valid_utf8(output.stdout_bytes)) {
      return result::Failed{fmt::format("{} printed text that is not UTF-8", program)};
    }
    if (blank(output.stdout_bytes) && !input_blank) {
      return result::Failed{fmt::format("{} printed nothing", program)};
    }
    return result::Text{output.stdout_bytes};
  }
  const std::string said = said_on_stderr(output.stderr_bytes);
  if (said.empty()) {
    const std::string status =
        output.code ? fmt::format("Some({})", *output.code) : std::string("None");
    return result::Failed{fmt::format("{} failed (exit status {})", program, status)};
  }
  return result::Failed{fmt::format("{} failed: {}", program, said)};
}

asio::awaitable<void> run_formatter(FormatRun run) {
  const bool input_blank = blank(run.text);
  core::Result<core::process::ToolOutput> ran =
      co_await std::move(run.command).output_with_input(std::move(run.text), run.cancel);
  auto finished = std::make_unique<FormatFinished>();
  finished->document = run.document;
  finished->version = run.version;
  finished->result = run_outcome(run.program, ran, input_blank);
  run.inbox.send(session::Message::seam(session::MessageKind::FormatFinished, run.generation,
                                        std::move(finished)));
}

}  // namespace vem::workbench::format
