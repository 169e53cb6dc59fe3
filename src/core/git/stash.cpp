#include "core/git/stash.h"

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/git/git_command.h"
#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::stash {

std::vector<StashEntry> parse_list(std::string_view output) {
  const std::string text = unicode::to_valid_utf8(output);
  const auto pieces = split_nul(text);
  std::vector<StashEntry> entries;
  for (std::size_t record = 0; record * 4 < pieces.size(); ++record) {
    const std::size_t at = record * 4;
    const std::string_view hash = drop_leading_newlines(pieces[at]);
    if (hash.empty() || at + 4 > pieces.size()) break;
    if (!is_commit_id(hash)) continue;
    std::size_t parents = 0;
    const std::string_view parent_text = pieces[at + 1];
    std::size_t i = 0;
    while (i < parent_text.size()) {
      const auto start = parent_text.find_first_not_of(" \t\n\r\v\f", i);
      if (start == std::string_view::npos) break;
      const auto end = parent_text.find_first_of(" \t\n\r\v\f", start);
      ++parents;
      i = end == std::string_view::npos ? parent_text.size() : end;
    }
    entries.push_back(StashEntry{record, std::string(hash), parse_i64(pieces[at + 2]).value_or(0),
                                 std::string(pieces[at + 3]), parents >= 3});
  }
  return entries;
}

asio::awaitable<Result<std::vector<StashEntry>>> list(std::filesystem::path root) {
  ToolCommand command = git(root).args({"stash", "list", "-z", "--format=%H%x00%P%x00%ct%x00%gs"});
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  co_return parse_list(output->stdout_bytes);
}

asio::awaitable<Result<std::string>> verify(std::filesystem::path root, std::size_t index,
                                            std::string expected) {
  if (!is_commit_id(expected)) {
    co_return fail(ops::invalid(fmt::format("invalid commit: {}", expected)));
  }
  std::string reference = fmt::format("stash@{{{}}}", index);
  ToolCommand command = git(root).args({"rev-parse", "--verify", "--quiet", reference});
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  if (lossy_trimmed(output->stdout_bytes) != expected) co_return fail(CoreError::ChangedOnDisk{});
  co_return reference;
}

asio::awaitable<Status> drop_stash(std::filesystem::path root, std::size_t index,
                                   std::string expected) {
  auto reference = co_await verify(root, index, std::move(expected));
  if (!reference) co_return fail(reference.error());
  ToolCommand command = git_op(root).args({"stash", "drop", "--quiet", *reference});
  auto output = co_await run_op(std::move(command));
  if (!output) co_return fail(output.error());
  co_return Status{};
}

}  // namespace vem::core::git::stash
