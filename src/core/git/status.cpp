#include "core/git/status.h"

#include <array>

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/git/git_command.h"
#include "core/git/git_text.h"
#include "core/unicode/utf8.h"

namespace vem::core::git {
namespace {

std::optional<ChangeKind> change_of(char letter) {
  switch (letter) {
    case 'M':
      return ChangeKind::Modified;
    case 'A':
      return ChangeKind::Added;
    case 'D':
      return ChangeKind::Deleted;
    case 'R':
      return ChangeKind::Renamed;
    case 'C':
      return ChangeKind::Copied;
    case 'T':
      return ChangeKind::TypeChanged;
    default:
      return std::nullopt;
  }
}

std::optional<ConflictKind> conflict_of(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, ConflictKind>, 7> kCodes{{
      {"UU", ConflictKind::BothModified},
      {"AA", ConflictKind::BothAdded},
      {"DD", ConflictKind::BothDeleted},
      {"AU", ConflictKind::AddedByUs},
      {"UA", ConflictKind::AddedByThem},
      {"DU", ConflictKind::DeletedByUs},
      {"UD", ConflictKind::DeletedByThem},
  }};
  for (const auto& [text, kind] : kCodes) {
    if (text == code) return kind;
  }
  return std::nullopt;
}

// At most `limit` parts split at spaces; the last part keeps the rest.
std::vector<std::string_view> split_spaces(std::string_view text, std::size_t limit) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < limit) {
    const auto space = text.find(' ');
    if (space == std::string_view::npos) break;
    parts.push_back(text.substr(0, space));
    text.remove_prefix(space + 1);
  }
  parts.push_back(text);
  return parts;
}

CoreError unexpected(std::string_view record) {
  return CoreError::ToolFailed{"git", fmt::format("unexpected status record: {}",
                                                  unicode::to_valid_utf8(record.substr(0, 80)))};
}

void read_header(std::string_view record, BranchInfo& branch) {
  const auto parts = split_spaces(record, 3);
  const std::string_view key = parts.size() > 1 ? parts[1] : std::string_view();
  const std::string_view value = parts.size() > 2 ? parts[2] : std::string_view();
  if (key == "branch.oid") {
    if (value == "(initial)") {
      branch.oid.reset();
    } else {
      branch.oid = std::string(unicode::to_valid_utf8(value).substr(0, 10));
    }
  } else if (key == "branch.head") {
    if (value == "(detached)") {
      branch.head.reset();
    } else {
      branch.head = std::string(value);
    }
  } else if (key == "branch.upstream") {
    branch.upstream = std::string(value);
  } else if (key == "branch.ab") {
    for (const std::string_view part : split_spaces(value, std::string_view::npos)) {
      if (starts_with(part, "+")) branch.ahead = parse_u32(part.substr(1)).value_or(0);
      if (starts_with(part, "-")) branch.behind = parse_u32(part.substr(1)).value_or(0);
    }
  }
}

StatusEntry sided(std::string_view xy, std::string_view path) {
  StatusEntry entry;
  entry.path = std::string(path);
  entry.index = change_of(xy[0]);
  entry.worktree = change_of(xy[1]);
  return entry;
}

}  // namespace

std::string_view to_string(ChangeKind kind) {
  static constexpr std::array<std::string_view, 8> kNames{"Modified",  "Added",     "Deleted",
                                                          "Renamed",   "Copied",    "TypeChanged",
                                                          "Untracked", "Conflicted"};
  return kNames[static_cast<std::size_t>(kind)];
}

Result<ParsedStatus> parse_status_v2(std::string_view bytes) {
  ParsedStatus parsed;
  const auto raw = split_nul(bytes);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i].empty()) continue;
    const std::string record = unicode::to_valid_utf8(raw[i]);
    switch (record.front()) {
      case '#':
        read_header(record, parsed.branch);
        break;
      case '1': {
        const auto parts = split_spaces(record, 9);
        if (parts.size() != 9 || parts[1].size() != 2) return fail(unexpected(raw[i]));
        parsed.entries.push_back(sided(parts[1], parts[8]));
        break;
      }
      case '2': {
        const auto parts = split_spaces(record, 10);
        if (parts.size() != 10 || parts[1].size() != 2) return fail(unexpected(raw[i]));
        StatusEntry entry = sided(parts[1], parts[9]);
        std::size_t next = i + 1;
        while (next < raw.size() && raw[next].empty())
          ++next;
        if (next < raw.size()) {
          entry.old_path = unicode::to_valid_utf8(raw[next]);
          i = next;
        }
        parsed.entries.push_back(std::move(entry));
        break;
      }
      case 'u': {
        const auto parts = split_spaces(record, 11);
        if (parts.size() != 11) return fail(unexpected(raw[i]));
        StatusEntry entry;
        entry.path = std::string(parts[10]);
        entry.index = ChangeKind::Conflicted;
        entry.worktree = ChangeKind::Conflicted;
        if (parts[1].size() == 2) entry.conflict = conflict_of(parts[1]);
        parsed.entries.push_back(std::move(entry));
        break;
      }
      case '?': {
        if (record.size() < 2) return fail(unexpected(raw[i]));
        StatusEntry entry;
        entry.path = record.substr(2);
        entry.worktree = ChangeKind::Untracked;
        parsed.entries.push_back(std::move(entry));
        break;
      }
      case '!':
        break;
      default:
        return fail(unexpected(raw[i]));
    }
  }
  return parsed;
}

asio::awaitable<Result<RepoStatus>> status(std::filesystem::path root) {
  ToolCommand output_command =
      git(root).args({"status", "--porcelain=v2", "--branch", "-z", "--untracked-files=all",
                      "--ignore-submodules=dirty"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  auto parsed = parse_status_v2(output->stdout_bytes);
  if (!parsed) co_return fail(parsed.error());
  RepoStatus result;
  result.entries = std::move(parsed->entries);
  result.branch = std::move(parsed->branch);
  if (result.entries.size() > kMaxStatusEntries) {
    result.truncated = true;
    result.entries.resize(kMaxStatusEntries);
  }
  auto state = co_await state::repo_state(root);
  if (!state) co_return fail(state.error());
  result.state = std::move(*state);
  result.root = unicode::to_valid_utf8(root.string());
  co_return result;
}

}  // namespace vem::core::git
