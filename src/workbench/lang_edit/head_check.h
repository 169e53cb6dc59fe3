#pragma once

// The check that a review suggestion is applied to the pull request's head:
// the task that reads the commit checked out in the project, and the texts
// of its outcome.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/process/awaitable_decl.h"
#include "workbench/lang_edit/edit_plan.h"
#include "workbench/session/inbox.h"

namespace vem::workbench::lang_edit {

// Resolves HEAD in `root` and sends the outcome as an EditHeadRead message
// for the plan, under the window's workspace generation.
core::Awaitable<void> read_head(std::filesystem::path root, session::Inbox inbox,
                                std::uint64_t generation, std::uint64_t plan);

// What a git failure says to the user: an invalid argument's text, a tool
// failure's message trimmed, any other error's display text.
std::string git_words(const core::CoreError& error);

// The display form of a revision: 40 or more hexadecimal digits are cut to
// 8; a leading "refs/heads/", "refs/remotes/" or "refs/tags/" is removed.
std::string short_revision(std::string_view revision);

// Why the suggestion may not be applied with this commit checked out, or
// none when it is the head (compared without regard to ASCII case).
std::optional<Reason> head_mismatch(const HeadResult& checked_out, const std::string& head);

}  // namespace vem::workbench::lang_edit
