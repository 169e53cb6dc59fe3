#pragma once

// What the open form asks of the workbench. The form renderer raises these
// while it draws (and the shell's key routing raises Cancel for Escape); the
// shell carries them out after the frame, in the order raised, through
// apply_form_action.

#include <string>
#include <variant>

namespace vem::workbench::forms {

namespace action {
struct Submit {
  friend bool operator==(const Submit&, const Submit&) = default;
};
struct Cancel {
  friend bool operator==(const Cancel&, const Cancel&) = default;
};
struct Browse {
  friend bool operator==(const Browse&, const Browse&) = default;
};
struct SetCloneSource {
  bool github = false;  // the GitHub list instead of a URL
  friend bool operator==(const SetCloneSource&, const SetCloneSource&) = default;
};
struct SetCloneAccount {
  std::string account;
  friend bool operator==(const SetCloneAccount&, const SetCloneAccount&) = default;
};
struct SetGitHubOwner {
  std::string owner;
  friend bool operator==(const SetGitHubOwner&, const SetGitHubOwner&) = default;
};
struct SelectGitHubRepo {
  std::string repository;
  friend bool operator==(const SelectGitHubRepo&, const SelectGitHubRepo&) = default;
};
struct CloneNameFollows {
  friend bool operator==(const CloneNameFollows&, const CloneNameFollows&) = default;
};
struct CommitAndPush {
  friend bool operator==(const CommitAndPush&, const CommitAndPush&) = default;
};
struct AmendChanged {
  friend bool operator==(const AmendChanged&, const AmendChanged&) = default;
};
}  // namespace action

using FormAction =
    std::variant<action::Submit, action::Cancel, action::Browse, action::SetCloneSource,
                 action::SetCloneAccount, action::SetGitHubOwner, action::SelectGitHubRepo,
                 action::CloneNameFollows, action::CommitAndPush, action::AmendChanged>;

}  // namespace vem::workbench::forms
