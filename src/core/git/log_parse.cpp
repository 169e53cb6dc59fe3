#include <fmt/format.h>

#include "core/git/git_text.h"
#include "core/git/log.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::log {
namespace {

CoreError unexpected(std::string_view reason) {
  return CoreError::ToolFailed{"git", fmt::format("unexpected log output: {}", reason)};
}

}  // namespace

Result<std::vector<LogCommit>> parse_log(std::string_view output, const LabelMap& refs) {
  const std::string text = unicode::to_valid_utf8(output);
  const auto fields = split_nul(text);
  std::vector<LogCommit> commits;
  std::size_t next = 0;
  while (next < fields.size()) {
    const std::string_view id = drop_leading_newlines(fields[next]);
    if (id.empty()) break;
    if (next + 6 > fields.size()) return fail(unexpected("short record"));
    if (!is_commit_id(id)) return fail(unexpected("object name"));
    LogCommit commit;
    commit.hash = std::string(id);
    const std::string_view parents = fields[next + 1];
    std::size_t at = 0;
    while (at < parents.size()) {
      const auto start = parents.find_first_not_of(" \t\n\r\v\f", at);
      if (start == std::string_view::npos) break;
      auto end = parents.find_first_of(" \t\n\r\v\f", start);
      if (end == std::string_view::npos) end = parents.size();
      commit.parents.emplace_back(parents.substr(start, end - start));
      at = end;
    }
    commit.author = std::string(fields[next + 2]);
    commit.email = std::string(fields[next + 3]);
    commit.time = parse_i64(fields[next + 4]).value_or(0);
    commit.subject = std::string(fields[next + 5]);
    if (const auto found = refs.find(commit.hash); found != refs.end()) {
      commit.refs = found->second;
    }
    commits.push_back(std::move(commit));
    next += 6;
  }
  return commits;
}

std::vector<ChangedFile> parse_name_status(std::string_view output) {
  const std::string text = unicode::to_valid_utf8(output);
  std::vector<std::string_view> fields;
  for (const std::string_view field : split_nul(text)) {
    if (!field.empty()) fields.push_back(field);
  }
  std::vector<ChangedFile> files;
  std::size_t i = 0;
  while (i < fields.size()) {
    const std::string_view status = drop_leading_newlines(fields[i++]);
    const char letter = status.empty() ? '\0' : status.front();
    std::optional<ChangeKind> kind;
    switch (letter) {
      case 'A':
        kind = ChangeKind::Added;
        break;
      case 'C':
        kind = ChangeKind::Copied;
        break;
      case 'D':
        kind = ChangeKind::Deleted;
        break;
      case 'M':
        kind = ChangeKind::Modified;
        break;
      case 'R':
        kind = ChangeKind::Renamed;
        break;
      case 'T':
        kind = ChangeKind::TypeChanged;
        break;
      default:
        break;
    }
    if (!kind) {
      ++i;
      continue;
    }
    if (letter == 'R' || letter == 'C') {
      if (i + 2 > fields.size()) break;
      files.push_back(ChangedFile{std::string(fields[i + 1]), std::string(fields[i]), *kind});
      i += 2;
    } else {
      if (i + 1 > fields.size()) break;
      files.push_back(ChangedFile{std::string(fields[i]), std::nullopt, *kind});
      i += 1;
    }
  }
  return files;
}

std::string escape_regex(std::string_view text) {
  constexpr std::string_view kSpecial = "\\.^$|?*+()[]{}";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (kSpecial.find(c) != std::string_view::npos) escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace vem::core::git::log
