#include "workbench/forms/submit_form.h"

#include <charconv>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <fmt/format.h>

#include "core/fileops/entry_names.h"
#include "core/fileops/project_paths.h"
#include "core/git/clone.h"
#include "core/git/git_command.h"
#include "core/git/validate.h"
#include "core/log/log.h"
#include "core/project/project.h"
#include "core/unicode/trim.h"
#include "core/workspace/canonical_path.h"
#include "workbench/forms/log_target.h"
#include "workbench/session/async_runtime.h"

namespace vem::workbench::forms {
namespace {

namespace log = core::log;
namespace bo = core::git::branch_op;
using session::Instant;
using session::Workbench;

constexpr std::string_view kFileOpRunning =
    "Another file operation is running; wait for it to finish.";
constexpr std::string_view kDeviceOpRunning =
    "Another device operation is still running. Try again when it has ended.";

std::string trimmed(std::string_view text) {
  return std::string(core::unicode::trim_white_space(text));
}

// Refusals and failures are written only into the form the submission began
// with, while it is still open.
void refuse(Workbench& window, const FormTicket& ticket, std::string text) {
  report_failure(window.form(), ticket, std::move(text));
}

bool missing(const void* service, FormKind kind) {
  if (service != nullptr) return false;
  log::warn(kLogTarget, "form cannot be submitted: its service is missing",
            {log::field("kind", static_cast<unsigned>(kind))});
  return true;
}

bool file_op_running(Workbench& window) {
  return window.file_ops().busy();
}

void tell_file_op_running(Workbench& window, Instant now) {
  window.notifications().push_for(notify::kInfo, kFileOpRunning, now, notify::kInfoSecs);
}

asio::awaitable<void> init_repository(std::filesystem::path folder, session::Inbox inbox,
                                      FormTicket ticket) {
  // Built before the await: g++ 12 cannot keep an initializer list alive
  // across one.
  core::process::ToolCommand command = core::git::git(folder).arg(std::string("init"));
  command = std::move(command).arg(std::string("-q"));
  core::Result<core::process::ToolOutput> ran = co_await std::move(command).run();
  std::optional<std::string> error;
  if (!ran) error = ran.error().to_string();
  inbox.send(session::Message{session::MessageKind::ProjectCreated, 0,
                              session::ProjectMade{folder, std::move(error), ticket}});
}

void submit_new_project(Workbench& window, const NewProject& form, const FormTicket& ticket,
                        Instant now) {
  core::Result<std::filesystem::path> folder =
      core::project::create_folder(trimmed(form.location), form.name);
  if (!folder) {
    refuse(window, ticket, form_error(folder.error()));
    return;
  }
  if (!form.create_git) {
    window.handle(session::Message{session::MessageKind::ProjectCreated, 0,
                                   session::ProjectMade{*folder, std::nullopt, ticket}},
                  now);
    return;
  }
  if (NewProject* open = window.form().current<NewProject>(ticket)) {
    open->busy = true;
    open->error.reset();
  }
  std::shared_ptr<session::AsyncRuntime> runtime = window.runtime_handle();
  if (!runtime) {
    // The folder is made; it opens without a repository, as after a failed
    // git init.
    window.handle(
        session::Message{
            session::MessageKind::ProjectCreated, 0,
            session::ProjectMade{*folder, std::string("cannot start the async runtime"), ticket}},
        now);
    return;
  }
  asio::co_spawn(runtime->executor(), init_repository(*folder, window.inbox(), ticket),
                 asio::detached);
}

void submit_new_entry(Workbench& window, FileForms& files, const NewEntry& form,
                      const FormTicket& ticket, Instant now) {
  std::string name = form.name;
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
    name.pop_back();
  if (auto split = core::fileops::split_new_path_for(name); !split) {
    refuse(window, ticket, split.error().get<core::CoreError::InvalidArgument>()->reason);
    return;
  }
  if (file_op_running(window)) {
    tell_file_op_running(window, now);
    return;
  }
  if (!window.workspace()) return;
  if (NewEntry* open = window.form().current<NewEntry>(ticket)) {
    open->busy = true;
    open->error.reset();
  }
  const std::uint64_t op =
      window.begin_op(session::OpKind::Create, fmt::format("Creating {}", name), {}, now);
  files.create_entry(NewEntryJob{form.folder, std::move(name), form.is_folder, op, ticket});
}

void submit_rename_entry(Workbench& window, FileForms& files, const RenameEntry& form,
                         const FormTicket& ticket, Instant now) {
  if (core::Status checked = core::fileops::check_name_for(form.name); !checked) {
    refuse(window, ticket, form_error(checked.error()));
    return;
  }
  const std::string old_name = core::fileops::name_of(form.path);
  if (form.name == old_name) {
    window.form().close();
    return;
  }
  if (file_op_running(window)) {
    tell_file_op_running(window, now);
    return;
  }
  if (!window.workspace()) return;
  if (RenameEntry* open = window.form().current<RenameEntry>(ticket)) {
    open->busy = true;
    open->error.reset();
  }
  const std::string new_path = core::fileops::join(core::fileops::parent_of(form.path), form.name);
  // A document of the entry's new place that is not the entry itself would
  // be overwritten in the editor's view of it: it is saved or closed first.
  for (const OpenDocumentState& document : files.open_documents()) {
    if (!core::fileops::is_within(document.path, new_path) ||
        core::fileops::is_within(document.path, form.path)) {
      continue;
    }
    if (document.unsaved || document.deleted) {
      refuse(window, ticket,
             fmt::format("{} is open in the editor with unsaved changes or as deleted: save or "
                         "close it first.",
                         document.path));
      return;
    }
  }
  const std::uint64_t op = window.begin_op(session::OpKind::Rename,
                                           fmt::format("Renaming {} to {}", old_name, form.name),
                                           {form.path, new_path}, now);
  files.rename_entry(RenameEntryJob{form.path, new_path, op, ticket});
}

void submit_move(Workbench& window, FileForms& files, const Move& form, const FormTicket& ticket) {
  const std::string destination(
      core::fileops::trim_slashes(core::unicode::trim_white_space(form.destination)));
  if (!window.workspace()) return;
  core::Result<std::filesystem::path> resolved = window.workspace()->resolve(destination);
  std::error_code error;
  if (!resolved || !std::filesystem::is_directory(*resolved, error)) {
    refuse(window, ticket,
           fmt::format("\"{}\" is not a folder of the project. Type a path relative to the "
                       "project folder.",
                       destination));
    return;
  }
  window.form().close();
  files.move_entries(MoveRequest{form.paths, destination});
}

void submit_new_branch(Workbench& window, GitForms& git, const NewBranch& form) {
  const std::string name = trimmed(form.name);
  if (core::Status valid = core::git::validate_branch_name(name); !valid) {
    set_branch_form_error(window.form(), branch_name_error(name, valid.error()));
    return;
  }
  window.form().close();
  git.run_branch_op(bo::Create{name, form.start, form.checkout});
}

void submit_rename_branch(Workbench& window, GitForms& git, const RenameBranch& form) {
  const std::string name = trimmed(form.new_name);
  if (core::Status valid = core::git::validate_branch_name(name); !valid) {
    set_branch_form_error(window.form(), branch_name_error(name, valid.error()));
    return;
  }
  window.form().close();
  if (name == form.old_name) return;
  git.run_branch_op(bo::Rename{form.old_name, name});
}

void submit_new_worktree(Workbench& window, GitForms& git, const NewWorktree& form) {
  const std::string branch = trimmed(form.branch);
  const std::string folder = trimmed(form.folder);
  const std::string location = trimmed(form.location);
  const std::filesystem::path path = std::filesystem::path(location) / folder;
  const auto refuse_with = [&](std::string text) {
    set_branch_form_error(window.form(), std::move(text));
  };
  if (folder.empty() || folder.find_first_of("/\\") != std::string::npos) {
    refuse_with("Type a name for the working tree's folder.");
    return;
  }
  if (!path.string().starts_with('/')) {
    refuse_with("The location must be an absolute path.");
    return;
  }
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::status(path, error))) {
    refuse_with(fmt::format("{} exists already.", path.string()));
    return;
  }
  if (branch.empty() && form.base.remote) {
    refuse_with("Type a name for the local branch of the remote one.");
    return;
  }
  const std::optional<std::string> here = git.checked_out_branch();
  if (branch.empty() && !form.base.remote && here == form.base.name) {
    refuse_with(
        fmt::format("'{}' is checked out here: type a name for a new branch.", form.base.name));
    return;
  }
  if (!branch.empty()) {
    if (core::Status valid = core::git::validate_branch_name(branch); !valid) {
      refuse_with(branch_name_error(branch, valid.error()));
      return;
    }
  }
  window.form().close();
  git.run_branch_op(bo::AddWorktree{
      path, form.base, branch.empty() ? std::nullopt : std::optional<std::string>(branch)});
}

void submit_checkout(Workbench& window, GitForms& git, const CheckoutRevision& form,
                     const FormTicket& ticket) {
  const std::string revision = trimmed(form.revision);
  if (core::Status valid = core::git::validate_revision(revision); !valid) {
    refuse(window, ticket, form_error(valid.error()));
    return;
  }
  window.form().close();
  git.run_branch_op(bo::CheckoutRevision{revision});
}

void submit_resume_claude(Workbench& window, ClaudeForms& claude, const ResumeClaude& form,
                          const FormTicket& ticket) {
  const std::string id = trimmed(form.session_id);
  if (!valid_session_id(id)) {
    refuse(window, ticket,
           "Type a session ID: the full one, or the short one Claude Code prints for a session "
           "in the background.");
    return;
  }
  window.form().close();
  claude.resume_session(id);
}

void submit_new_task(Workbench& window, TaskForms& tasks, const NewTask& form,
                     const FormTicket& ticket) {
  const std::optional<std::filesystem::path> repository =
      window.workspace() ? tasks.repository() : std::nullopt;
  if (!repository) {
    refuse(window, ticket, "The project is not in a Git repository.");
    return;
  }
  if (form.profile && !tasks.profile_exists(*form.profile)) {
    refuse(window, ticket, "That environment profile no longer exists.");
    return;
  }
  NewTaskRequest request{form.title,
                         form.description,
                         trimmed(form.base),
                         form.priority,
                         form.profile,
                         core::workspace::path_text(window.workspace()->root()),
                         core::workspace::path_text(*repository)};
  std::expected<std::string, TaskRefusal> created = tasks.create(std::move(request));
  if (!created) {
    refuse(window, ticket,
           created.error().not_saved
               ? fmt::format("The task could not be saved: {}", created.error().text)
               : created.error().text);
    return;
  }
  window.form().close();
  tasks.show_tasks();
  tasks.select(*created);
  if (form.start) tasks.queue(*created);
}

}  // namespace

bool valid_session_id(std::string_view id) {
  if (id.empty() || id.size() > 64 || id.front() == '-') return false;
  for (const char c : id) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::uint16_t> pairing_port(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port == 0) return std::nullopt;
  return port;
}

void start_clone(Workbench& window, CloneForms& clones) {
  CloneForm* form = window.form().get<CloneForm>();
  const std::optional<FormTicket> ticket = window.form().ticket();
  if (form == nullptr || form->busy) return;
  const std::string location = trimmed(form->location);
  const std::string folder = trimmed(form->folder);
  std::string repository;
  if (form->github) {
    if (!form->picker.selected) {
      form->error = "Choose a repository.";
      return;
    }
    repository = *form->picker.selected;
  } else {
    core::Result<std::string> url = core::git::clone::validate_url(form->url);
    if (!url) {
      form->error = form_error(url.error());
      return;
    }
    repository = std::move(*url);
  }
  if (folder.empty()) {
    form->error = "Enter a folder name.";
    return;
  }
  form->busy = true;
  form->cancel_requested = false;
  form->error.reset();
  form->progress.reset();
  std::optional<std::string> account;
  if (!form->picker.account.empty()) account = form->picker.account;
  core::process::Cancel cancel;
  window.clone_cancel() = cancel;
  clones.start_clone(CloneRequest{form->github, std::move(repository), location, folder,
                                  std::move(account), form->picker.gh_active, std::move(cancel),
                                  *ticket});
}

void submit_android_connect(Workbench& window, DeviceForms& devices) {
  const AndroidConnect* form = window.form().get<AndroidConnect>();
  if (form == nullptr || form->busy) return;
  const FormTicket ticket = *window.form().ticket();
  if (devices.operation_running()) {
    refuse(window, ticket, std::string(kDeviceOpRunning));
    return;
  }
  std::expected<Endpoint, std::string> endpoint = devices.parse_endpoint(form->address, 5555);
  if (!endpoint) {
    refuse(window, ticket, std::move(endpoint.error()));
    return;
  }
  if (std::optional<std::string> reason = devices.adb_missing_reason()) {
    refuse(window, ticket, std::move(*reason));
    return;
  }
  if (AndroidConnect* open = window.form().current<AndroidConnect>(ticket)) {
    open->busy = true;
    open->error.reset();
  }
  std::string label = fmt::format("{}:{}", endpoint->host, endpoint->port);
  devices.connect(ConnectRequest{std::move(*endpoint), std::move(label), ticket});
}

void submit_android_pair(Workbench& window, DeviceForms& devices) {
  const AndroidPair* form = window.form().get<AndroidPair>();
  if (form == nullptr || form->busy) return;
  const FormTicket ticket = *window.form().ticket();
  if (devices.operation_running()) {
    refuse(window, ticket, std::string(kDeviceOpRunning));
    return;
  }
  const std::optional<std::uint16_t> port =
      pairing_port(core::unicode::trim_white_space(form->port));
  if (!port) {
    refuse(window, ticket,
           "Type the pairing port the device shows (a number up to 65535). It is not the port of "
           "Wireless debugging itself.");
    return;
  }
  std::expected<Endpoint, std::string> endpoint =
      devices.new_endpoint(trimmed(form->address), *port);
  if (!endpoint) {
    refuse(window, ticket, std::move(endpoint.error()));
    return;
  }
  std::expected<std::string, std::string> code = devices.parse_pairing_code(form->code);
  if (!code) {
    refuse(window, ticket, std::move(code.error()));
    return;
  }
  if (std::optional<std::string> reason = devices.adb_missing_reason()) {
    refuse(window, ticket, std::move(*reason));
    return;
  }
  if (AndroidPair* open = window.form().current<AndroidPair>(ticket)) {
    open->busy = true;
    open->error.reset();
    open->code.clear();
  }
  std::string label = endpoint->display;
  devices.pair(PairRequest{std::move(*endpoint), std::move(*code), std::move(label), ticket});
}

void submit_form(Workbench& window, const FormServices& services, Instant now) {
  const Form* open = window.form().form();
  if (open == nullptr) return;
  const FormKind kind = open->kind();
  // A busy form's work runs: pressing Enter again starts nothing. The commit
  // form's own submission looks at its busy flag itself.
  if (open->busy() && kind != FormKind::Commit) return;
  const FormTicket ticket = *window.form().ticket();
  // The copy lets the work close or rewrite the window's form meanwhile.
  const Form form = *open;
  switch (kind) {
    case FormKind::NewProject:
      submit_new_project(window, *form.get<NewProject>(), ticket, now);
      return;
    case FormKind::RenameProject:
      if (missing(services.project.get(), kind)) return;
      window.form().close();
      services.project->rename_project(form.get<RenameProject>()->name);
      return;
    case FormKind::Clone:
      if (missing(services.clone.get(), kind)) return;
      start_clone(window, *services.clone);
      return;
    case FormKind::NewBranch:
      if (missing(services.git.get(), kind)) return;
      submit_new_branch(window, *services.git, *form.get<NewBranch>());
      return;
    case FormKind::RenameBranch:
      if (missing(services.git.get(), kind)) return;
      submit_rename_branch(window, *services.git, *form.get<RenameBranch>());
      return;
    case FormKind::NewWorktree:
      if (missing(services.git.get(), kind)) return;
      submit_new_worktree(window, *services.git, *form.get<NewWorktree>());
      return;
    case FormKind::CheckoutRevision:
      if (missing(services.git.get(), kind)) return;
      submit_checkout(window, *services.git, *form.get<CheckoutRevision>(), ticket);
      return;
    case FormKind::Commit:
      if (missing(services.git.get(), kind)) return;
      services.git->submit_commit(false);
      return;
    case FormKind::ResumeClaude:
      if (missing(services.claude.get(), kind)) return;
      submit_resume_claude(window, *services.claude, *form.get<ResumeClaude>(), ticket);
      return;
    case FormKind::AndroidConnect:
      if (missing(services.devices.get(), kind)) return;
      submit_android_connect(window, *services.devices);
      return;
    case FormKind::AndroidPair:
      if (missing(services.devices.get(), kind)) return;
      submit_android_pair(window, *services.devices);
      return;
    case FormKind::NewEntry:
      if (missing(services.files.get(), kind)) return;
      submit_new_entry(window, *services.files, *form.get<NewEntry>(), ticket, now);
      return;
    case FormKind::RenameEntry:
      if (missing(services.files.get(), kind)) return;
      submit_rename_entry(window, *services.files, *form.get<RenameEntry>(), ticket, now);
      return;
    case FormKind::Move:
      if (missing(services.files.get(), kind)) return;
      submit_move(window, *services.files, *form.get<Move>(), ticket);
      return;
    case FormKind::NewTask:
      if (missing(services.tasks.get(), kind)) return;
      submit_new_task(window, *services.tasks, *form.get<NewTask>(), ticket);
      return;
  }
}

}  // namespace vem::workbench::forms
