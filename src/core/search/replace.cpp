#include "core/search/replace.h"

#include <cerrno>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/os/fd_io.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::replace {
namespace {

constexpr std::string_view kReplaceUtf8Mark = "\xEF\xBB\xBF";

std::string replace_io_reason(int os_error) {
  return reason(CoreError::from_errno(os_error));
}

// The real file behind a project-relative path, as a write would replace it.
std::variant<std::filesystem::path, std::string> replace_target(
    const workspace::Workspace& workspace, std::string_view path) {
  auto resolved = workspace.resolve(path);
  if (!resolved) return reason(resolved.error());
  auto target = workspace::Workspace::write_target(workspace.root(), *resolved, path);
  if (!target) return reason(target.error());
  return *target;
}

}  // namespace

std::string reason(CoreError error) {
  if (error.is<CoreError::NotFound>()) return "no longer exists";
  if (error.is<CoreError::AccessDenied>()) return "resolves outside the project";
  if (error.is<CoreError::ChangedOnDisk>()) return "changed since the preview";
  if (const auto* io = error.get<CoreError::Io>()) {
    if (io->os_error == ENOENT) return "no longer exists";
    if (io->os_error == EACCES || io->os_error == EPERM) return "permission denied";
  }
  return error.to_string();
}

std::vector<Edit> edits_in(std::string_view text, const matcher::Matcher& matcher,
                           std::string_view replacement) {
  std::vector<Edit> edits;
  std::size_t position = 0;
  std::size_t previous_line_start = 0;
  std::uint64_t line_feeds = 0;
  while (position <= text.size()) {
    const std::optional<MatchRange> found = matcher.find_candidate(text, position);
    if (!found) break;
    const std::size_t before =
        found->start == 0 ? std::string_view::npos : text.rfind('\n', found->start - 1);
    const std::size_t line_start = before == std::string_view::npos ? 0 : before + 1;
    const std::size_t feed = text.find('\n', line_start);
    const std::size_t line_end = feed == std::string_view::npos ? text.size() : feed;
    for (std::size_t i = previous_line_start; i < line_start; ++i) {
      if (text[i] == '\n') ++line_feeds;
    }
    previous_line_start = line_start;
    const std::string_view line = text.substr(line_start, line_end - line_start);
    const bool ends_with_cr = line.ends_with('\r');
    for (const MatchRange& range : matcher.line_matches(line)) {
      if (range.end > line.size() || range.start > range.end) continue;
      std::string new_text =
          unicode::to_valid_utf8(matcher.replacement(line, range.start, range.end, replacement));
      if (ends_with_cr && range.end == line.size() && !new_text.ends_with('\r')) {
        new_text.push_back('\r');
      }
      std::string old_text =
          unicode::to_valid_utf8(line.substr(range.start, range.end - range.start));
      if (old_text == new_text) continue;
      edits.push_back(Edit{std::string(line), std::move(old_text), std::move(new_text),
                           line_start + range.start, line_start + range.end, line_feeds + 1,
                           range.start, range.end});
    }
    if (feed == std::string_view::npos) break;
    position = feed + 1;
  }
  return edits;
}

Planned plan_file(const workspace::Workspace& workspace, std::string_view path,
                  const matcher::Matcher& matcher, std::string_view replacement,
                  std::uint64_t max_bytes) {
  auto target = replace_target(workspace, path);
  if (auto* refusal = std::get_if<std::string>(&target)) return *refusal;
  const auto& file = std::get<std::filesystem::path>(target);
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return replace_io_reason(errno);
  if (!S_ISREG(status.st_mode)) return std::string("not a file");
  if (static_cast<std::uint64_t>(status.st_size) > max_bytes) {
    return fmt::format("larger than the limit ({} bytes)", max_bytes);
  }
  if (::access(file.c_str(), W_OK) != 0) return std::string("read-only");
  auto content = os::read_file(file.c_str());
  if (!content) return reason(content.error());
  if (content->find('\0') != std::string::npos) return std::string("binary");
  std::string_view body = *content;
  const bool bom = body.starts_with(kReplaceUtf8Mark);
  if (bom) body.remove_prefix(kReplaceUtf8Mark.size());
  if (!unicode::is_valid_utf8(body)) return std::string("not UTF-8 text");
  std::vector<Edit> edits = edits_in(body, matcher, replacement);
  if (edits.empty()) return NothingToChange{};
  return FilePlan{std::string(path), workspace::content_hash(*content), file, std::move(edits),
                  bom};
}

std::optional<std::string> check(const workspace::Workspace& workspace, const FilePlan& plan) {
  auto target = replace_target(workspace, plan.path);
  if (auto* refusal = std::get_if<std::string>(&target)) return *refusal;
  const auto& file = std::get<std::filesystem::path>(target);
  if (!std::ranges::equal(file, plan.target)) {
    return "its path now leads elsewhere (a symbolic link changed)";
  }
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return replace_io_reason(errno);
  if (::access(file.c_str(), W_OK) != 0) return "read-only";
  auto content = os::read_file(file.c_str());
  if (!content) return reason(content.error());
  if (workspace::content_hash(*content) != plan.hash) return "changed since the preview";
  return std::nullopt;
}

ApplyReport revert(const workspace::Workspace& workspace, const std::vector<Applied>& files) {
  ApplyReport report;
  for (const Applied& file : files) {
    auto written = workspace.write_bytes(file.path, file.previous,
                                         workspace::ExistingUnchanged{file.version.hash});
    if (written) {
      report.applied.push_back(Applied{std::move(*written), file.path, {}, file.replaced});
      continue;
    }
    std::string why = reason(written.error());
    if (why == "changed since the preview") why = "changed since the replacement";
    report.refused.push_back(Refused{file.path, std::move(why)});
  }
  return report;
}

}  // namespace vem::core::search::replace
