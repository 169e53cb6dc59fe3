#include "workbench/git/git_refresh.h"

#include <asio/awaitable.hpp>

#include "workbench/git/git_load.h"

namespace vem::workbench::git {
namespace {

asio::awaitable<void> refresh_and_answer(std::filesystem::path root, std::uint64_t epoch,
                                         session::Inbox inbox, bool probe) {
  auto loaded = std::make_unique<Loaded>(co_await load(std::move(root), probe));
  inbox.send(
      session::Message::seam(session::MessageKind::GitStatusLoaded, epoch, std::move(loaded)));
}

}  // namespace

core::Awaitable<void> GitRefresh::refresh(std::filesystem::path root, std::uint64_t epoch,
                                          session::Inbox inbox) {
  // Decided here, on the UI thread: the task itself never reads the state.
  const bool probe = !state_.available.has_value();
  return refresh_and_answer(std::move(root), epoch, std::move(inbox), probe);
}

void GitRefresh::apply(std::unique_ptr<session::SeamPayload> loaded) {
  if (auto* read = dynamic_cast<Loaded*>(loaded.get())) state_.apply(std::move(*read));
}

}  // namespace vem::workbench::git

namespace vem::workbench::session {

std::shared_ptr<GitStatus> git_status_refresh() {
  return std::make_shared<git::GitRefresh>();
}

}  // namespace vem::workbench::session
