#pragma once

// What the open form asks of the workbench, raised while drawing and carried
// out by the window shell after the frame, in the order raised.

#include <string>
#include <variant>

namespace vem::ui::forms {

namespace action {
struct Submit {};
struct Cancel {};
struct Browse {};
struct SetCloneSource {
  bool github = false;
};
struct SetCloneAccount {
  std::string account;
};
struct SetGitHubOwner {
  std::string owner;
};
struct SelectGitHubRepo {
  std::string repository;
};
struct CloneNameFollows {};
struct CommitAndPush {};
struct AmendChanged {};
}  // namespace action

using FormAction =
    std::variant<action::Submit, action::Cancel, action::Browse, action::SetCloneSource,
                 action::SetCloneAccount, action::SetGitHubOwner, action::SelectGitHubRepo,
                 action::CloneNameFollows, action::CommitAndPush, action::AmendChanged>;

}  // namespace vem::ui::forms
