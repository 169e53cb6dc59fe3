#include "workbench/lang_edit/head_check.h"

#include <algorithm>
#include <memory>

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/git/log.h"
#include "core/unicode/ascii.h"

namespace vem::workbench::lang_edit {

namespace {

char head_ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

core::Awaitable<void> read_head(std::filesystem::path root, session::Inbox inbox,
                                std::uint64_t generation, std::uint64_t plan) {
  core::Result<std::optional<std::string>> read =
      co_await core::git::log::resolve_commit(std::move(root), "HEAD");
  auto payload = std::make_unique<EditHeadRead>();
  payload->plan = plan;
  if (read) {
    payload->head = std::move(*read);
  } else {
    payload->head = std::unexpected(git_words(read.error()));
  }
  inbox.send(
      session::Message::seam(session::MessageKind::EditHeadRead, generation, std::move(payload)));
}

std::string git_words(const core::CoreError& error) {
  if (const auto* invalid = error.get<core::CoreError::InvalidArgument>()) return invalid->reason;
  if (const auto* failed = error.get<core::CoreError::ToolFailed>()) {
    return std::string(core::unicode::trim_ascii_space(failed->detail));
  }
  return error.to_string();
}

std::string short_revision(std::string_view revision) {
  const bool hex = std::all_of(revision.begin(), revision.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
  if (revision.size() >= 40 && hex) return std::string(revision.substr(0, 8));
  for (std::string_view prefix : {"refs/heads/", "refs/remotes/", "refs/tags/"}) {
    if (revision.starts_with(prefix)) return std::string(revision.substr(prefix.size()));
  }
  return std::string(revision);
}

std::optional<Reason> head_mismatch(const HeadResult& checked_out, const std::string& head) {
  if (!checked_out) {
    return fmt::format("the commit checked out could not be read ({})", checked_out.error());
  }
  if (!*checked_out) {
    return fmt::format(
        "no commit is checked out, not the pull request's head commit {}; check it out first "
        "(Check Out…)",
        short_revision(head));
  }
  const std::string& id = **checked_out;
  const bool same = id.size() == head.size() &&
                    std::equal(id.begin(), id.end(), head.begin(), [](char a, char b) {
                      return head_ascii_lower(a) == head_ascii_lower(b);
                    });
  if (same) return std::nullopt;
  return fmt::format(
      "the project is at commit {}, not at the pull request's head commit {}; check it out first "
      "(Check Out…)",
      short_revision(id), short_revision(head));
}

}  // namespace vem::workbench::lang_edit
