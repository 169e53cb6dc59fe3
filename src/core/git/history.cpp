#include "core/git/history.h"

#include <asio/awaitable.hpp>

#include "core/git/git_command.h"
#include "core/git/git_text.h"
#include "core/git/validate.h"
#include "core/unicode/utf8.h"

namespace vem::core::git {
namespace {

std::string_view trim_newlines(std::string_view text) {
  while (!text.empty() && text.front() == '\n')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == '\n')
    text.remove_suffix(1);
  return text;
}

// The records after each U+0001; the text before the first one is dropped.
std::vector<std::string_view> records_of(std::string_view output) {
  std::vector<std::string_view> records;
  const auto pieces = split_all(output, '\x01');
  for (std::size_t i = 1; i < pieces.size(); ++i)
    records.push_back(pieces[i]);
  return records;
}

std::string_view patch_name(std::string_view patch) {
  std::size_t start = 0;
  while (start < patch.size()) {
    std::size_t end = patch.find('\n', start);
    if (end == std::string_view::npos) end = patch.size();
    std::string_view line = patch.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (line.size() <= 1) continue;
    if (starts_with(line, "@@")) return {};
    if (starts_with(line, "+++ b/")) {
      std::string_view name = line.substr(6);
      while (!name.empty() && (name.back() == '\t' || name.back() == '\r'))
        name.remove_suffix(1);
      if (!validate_rel_path(name)) return {};
      return name;
    }
  }
  return {};
}

}  // namespace

std::vector<FileCommit> parse_file_history(std::string_view output, std::string_view path) {
  std::vector<FileCommit> commits;
  std::string current(path);
  for (const std::string_view record : records_of(output)) {
    const auto fields = split_all(record, '\0');
    if (fields.size() < 4 || !is_commit_id(fields[0])) continue;
    for (std::size_t i = 4; i < fields.size(); ++i) {
      const std::string_view name = trim_newlines(fields[i]);
      if (!name.empty()) {
        current = std::string(name);
        break;
      }
    }
    commits.push_back(FileCommit{std::string(fields[0]), std::string(fields[1]),
                                 parse_i64(fields[2]).value_or(0), std::string(fields[3]),
                                 current});
  }
  return commits;
}

std::vector<FileCommit> parse_line_history(std::string_view output, std::string_view path) {
  std::vector<FileCommit> commits;
  for (const std::string_view record : records_of(output)) {
    std::vector<std::string_view> fields;
    std::string_view rest = record;
    while (fields.size() < 4) {
      const auto nul = rest.find('\0');
      if (nul == std::string_view::npos) break;
      fields.push_back(rest.substr(0, nul));
      rest.remove_prefix(nul + 1);
    }
    if (fields.size() < 4 || !is_commit_id(fields[0])) continue;
    const std::string_view name = patch_name(rest);
    commits.push_back(FileCommit{std::string(fields[0]), std::string(fields[1]),
                                 parse_i64(fields[2]).value_or(0), std::string(fields[3]),
                                 std::string(name.empty() ? path : name)});
  }
  return commits;
}

asio::awaitable<Result<std::vector<FileCommit>>> compare_log(std::filesystem::path root,
                                                             std::string range) {
  ToolCommand command = git(root).args({"log", "-z", "--format=%x01%H%x00%an%x00%at%x00%s", "-n",
                                        "200", "--end-of-options", range, "--"});
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  co_return parse_file_history(unicode::to_valid_utf8(output->stdout_bytes), "");
}

}  // namespace vem::core::git
