#include "workbench/forms/form.h"

#include <algorithm>

namespace vem::workbench::forms {
namespace {

template <typename F>
decltype(auto) error_of(F& value) {
  return std::visit([](auto& form) -> decltype(auto) { return (form.error); }, value);
}

template <typename T>
bool busy_of(const T& form) {
  if constexpr (requires { form.busy; }) {
    return form.busy;
  } else {
    return false;
  }
}

}  // namespace

CommitRequest CommitForm::request() const {
  CommitRequest out;
  for (const CommitFile& file : files) {
    if (!file.ticked) continue;
    out.paths.push_back(file.path);
    if (file.old_path) out.paths.push_back(*file.old_path);
    if (file.kind == core::git::ChangeKind::Untracked) out.untracked.push_back(file.path);
  }
  out.message = message;
  out.amend = amend;
  return out;
}

const Error& Form::error() const {
  return error_of(value);
}
Error& Form::error() {
  return error_of(value);
}

bool Form::busy() const {
  return std::visit([](const auto& form) { return busy_of(form); }, value);
}

std::string Form::title() const {
  switch (kind()) {
    case FormKind::NewProject:
      return "New Project";
    case FormKind::RenameProject:
      return "Rename Project";
    case FormKind::Clone:
      return "Clone Repository";
    case FormKind::NewBranch:
      return "New Branch";
    case FormKind::RenameBranch:
      return "Rename Branch";
    case FormKind::NewWorktree:
      return "New Worktree";
    case FormKind::CheckoutRevision:
      return "Checkout Tag or Revision";
    case FormKind::Commit:
      return "Commit Changes";
    case FormKind::ResumeClaude:
      return "Resume Claude Session";
    case FormKind::AndroidConnect:
      return "Connect Android Device";
    case FormKind::AndroidPair:
      return "Pair Wireless Android Device";
    case FormKind::NewEntry:
      return get<NewEntry>()->is_folder ? "New Folder" : "New File";
    case FormKind::RenameEntry:
      return get<RenameEntry>()->is_folder ? "Rename Folder" : "Rename File";
    case FormKind::Move:
      return "Move";
    case FormKind::NewTask:
      return "New Agent Task";
  }
  return {};
}

FormTicket FormSlot::open(Form form) {
  form_ = std::move(form);
  return FormTicket{form_->kind(), ++generation_};
}

std::optional<FormKind> FormSlot::kind() const {
  if (!form_) return std::nullopt;
  return form_->kind();
}

std::optional<FormTicket> FormSlot::ticket() const {
  if (!form_) return std::nullopt;
  return FormTicket{form_->kind(), generation_};
}

Form* FormSlot::current(const FormTicket& ticket) {
  if (!form_ || form_->kind() != ticket.kind || generation_ != ticket.generation) return nullptr;
  return &*form_;
}

std::string form_error(const core::CoreError& error) {
  if (const auto* message = error.get<core::CoreError::Message>()) return message->text;
  if (const auto* invalid = error.get<core::CoreError::InvalidArgument>()) return invalid->reason;
  return error.to_string();
}

std::optional<std::string> first_clone_account(const std::vector<std::string>& accounts,
                                               const std::optional<std::string>& gh_active,
                                               const std::optional<std::string>& remembered) {
  const auto signed_in = [&](const std::optional<std::string>& account) {
    return account && std::find(accounts.begin(), accounts.end(), *account) != accounts.end();
  };
  if (signed_in(remembered)) return remembered;
  if (signed_in(gh_active)) return gh_active;
  if (accounts.empty()) return std::nullopt;
  return accounts.front();
}

void set_form_error(FormSlot& slot, std::string text) {
  const std::optional<FormKind> kind = slot.kind();
  if (kind != FormKind::NewEntry && kind != FormKind::RenameEntry && kind != FormKind::Move) return;
  slot.form()->error() = std::move(text);
}

void set_branch_form_error(FormSlot& slot, std::string text) {
  const std::optional<FormKind> kind = slot.kind();
  if (kind != FormKind::NewBranch && kind != FormKind::RenameBranch &&
      kind != FormKind::NewWorktree) {
    return;
  }
  slot.form()->error() = std::move(text);
}

std::string branch_name_error(std::string_view name, const core::CoreError& error) {
  if (name.empty()) return "Type a name for the branch.";
  return form_error(error);
}

void write_picked_folder(FormSlot& slot, const FormTicket& ticket,
                         const std::filesystem::path& folder) {
  Form* form = slot.current(ticket);
  if (form == nullptr) return;
  const std::string text = folder.string();
  if (auto* project = form->get<NewProject>()) {
    project->location = text;
    project->error.reset();
  } else if (auto* clone = form->get<CloneForm>()) {
    clone->location = text;
    if (!clone->busy) clone->error.reset();
  } else if (auto* worktree = form->get<NewWorktree>()) {
    worktree->location = text;
    worktree->error.reset();
  }
}

bool report_failure(FormSlot& slot, const FormTicket& ticket, std::string text) {
  Form* form = slot.current(ticket);
  if (form == nullptr) return false;
  std::visit(
      [](auto& open) {
        if constexpr (requires { open.busy; }) open.busy = false;
      },
      form->value);
  form->error() = std::move(text);
  return true;
}

}  // namespace vem::workbench::forms
