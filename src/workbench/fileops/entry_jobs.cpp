// New entries and renames of the New File, New Folder and Rename forms on
// the file-operations worker, the Move form's hand-over to the transfer, and
// what the window does with their results.

#include <fmt/format.h>

#include "core/fileops/entry_change.h"
#include "core/fileops/identity.h"
#include "core/fileops/project_paths.h"
#include "workbench/fileops/explorer_follow.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace cf = core::fileops;
namespace fo = workbench::fileops;

// The forms' side of the file operations: it reaches the window it was made
// for, which owns it.
class WindowFileForms final : public forms::FileForms {
 public:
  explicit WindowFileForms(Workbench& window) : window_(window) {}
  void create_entry(forms::NewEntryJob job) override { window_.start_create(std::move(job)); }
  void rename_entry(forms::RenameEntryJob job) override { window_.start_rename(std::move(job)); }
  void move_entries(forms::MoveRequest request) override {
    window_.transfer(
        explorer::TransferRequest{std::move(request.paths), std::move(request.destination),
                                  explorer::TransferKind::Move, explorer::TransferOrigin::MoveForm},
        Clock::now());
  }
  std::vector<forms::OpenDocumentState> open_documents() const override {
    std::vector<forms::OpenDocumentState> states;
    for (const documents::OpenDocument& document : window_.documents().docs()) {
      states.push_back(
          {document.path, document.dirty(), document.disk_state == documents::DiskState::Deleted});
    }
    return states;
  }

 private:
  Workbench& window_;
};

// "Renaming a to b" gives "Rename a to b": only the leading verb changes, so
// that a name holding the word stays as it is.
std::string undo_label(const std::string& label, std::string_view verb, std::string_view noun) {
  if (!label.starts_with(verb)) return label;
  return std::string(noun) + label.substr(verb.size());
}

}  // namespace

std::shared_ptr<forms::FileForms> Workbench::file_forms() {
  if (!file_forms_) file_forms_ = std::make_shared<WindowFileForms>(*this);
  return file_forms_;
}

void Workbench::start_create(forms::NewEntryJob job) {
  if (!workspace_ || !file_ops_.running || file_ops_.running->id != job.op) return;
  file_op_form_ = std::make_pair(job.form, job.is_folder);
  fileops_.run([inbox = inbox_, workspace = workspace_, job = std::move(job), generation = epoch_] {
    core::Result<cf::Created> created = cf::create(*workspace, job.folder, job.name, job.is_folder);
    fo::event::CreateFinished finished;
    if (created) {
      std::optional<cf::Identity> identity = cf::identity(*workspace, created->path);
      finished.result = std::make_pair(std::move(*created), std::move(identity));
    } else {
      finished.result = forms::form_error(created.error());
    }
    inbox.send(fo::file_op_message(generation, job.op, std::move(finished)));
  });
}

void Workbench::start_rename(forms::RenameEntryJob job) {
  if (!workspace_ || !file_ops_.running || file_ops_.running->id != job.op) return;
  file_op_form_ = std::make_pair(job.form, false);
  const std::uint64_t op = job.op;
  run_on_file_worker(
      op,
      [inbox = inbox_, workspace = workspace_, job = std::move(job), generation = epoch_] {
        core::Result<std::string> renamed =
            cf::rename(*workspace, job.old_path, cf::name_of(job.new_path));
        fo::event::RenameFinished finished;
        if (renamed) {
          std::optional<cf::Identity> identity = cf::identity(*workspace, *renamed);
          finished.result = std::make_pair(std::move(*renamed), std::move(identity));
        } else {
          finished.result = forms::form_error(renamed.error());
        }
        inbox.send(fo::file_op_message(generation, job.op, std::move(finished)));
      },
      true);
}

void Workbench::apply_created(fo::event::CreateFinished finished, Instant now) {
  std::optional<RunningOp> ended = end_op();
  const std::optional<std::pair<forms::FormTicket, bool>> origin =
      std::exchange(file_op_form_, std::nullopt);
  forms::NewEntry* form = origin ? form_.current<forms::NewEntry>(origin->first) : nullptr;
  if (const std::string* error = std::get_if<std::string>(&finished.result)) {
    if (form != nullptr) {
      form->busy = false;
      form->error = *error;
    } else {
      notify(notify::kError, fmt::format("Could not create it: {}", *error), now);
    }
    return;
  }
  auto& [created, identity] =
      std::get<std::pair<cf::Created, std::optional<cf::Identity>>>(finished.result);
  const bool is_folder = origin ? origin->second : false;
  if (form != nullptr) form_.close();
  if (explorer::Explorer* model = file_op_explorer()) {
    file_op_list_dirs(fo::explorer_after_create(*model, created));
  }
  if (!is_folder) open_file(created.path);
  if (workspace_) {
    refresh_git(now);
    if (inbox_.waker()) inbox_.waker()->wake();
    std::vector<core::lsp::file_ops::FileEvent> events;
    for (const std::string& folder : created.folders) {
      if (auto absolute = workspace_->resolve(folder)) {
        events.push_back(core::lsp::file_ops::event::Create{*absolute, true});
      }
    }
    if (auto absolute = workspace_->resolve(created.path)) {
      events.push_back(core::lsp::file_ops::event::Create{*absolute, is_folder});
    }
    language_file_events(std::move(events));
  }
  if (identity && ended) {
    cf::TrashCreated action;
    action.entries.push_back({created.path, *identity});
    file_ops_.history.record({std::move(action), undo_label(ended->title, "Creating", "Create")});
  }
}

void Workbench::apply_renamed(fo::event::RenameFinished finished, Instant now) {
  const std::string old = file_ops_.running && !file_ops_.running->locked.empty()
                              ? file_ops_.running->locked.front()
                              : std::string();
  const std::optional<std::pair<forms::FormTicket, bool>> origin =
      std::exchange(file_op_form_, std::nullopt);
  if (const std::string* error = std::get_if<std::string>(&finished.result)) {
    (void)end_op();
    forms::RenameEntry* form = origin ? form_.current<forms::RenameEntry>(origin->first) : nullptr;
    if (form != nullptr) {
      form->busy = false;
      form->error = *error;
    } else {
      notify(notify::kError, fmt::format("Could not rename {}: {}", old, *error), now);
    }
    return;
  }
  auto& [renamed, identity] =
      std::get<std::pair<std::string, std::optional<cf::Identity>>>(finished.result);
  retarget_documents({{old, renamed}});
  std::optional<RunningOp> ended = end_op();
  if (origin && form_.current<forms::RenameEntry>(origin->first) != nullptr) form_.close();
  if (explorer::Explorer* model = file_op_explorer()) {
    const std::pair<std::string, std::string> moved[] = {{old, renamed}};
    explorer::Effect effect = model->moved(moved);
    if (effect.kind == explorer::Effect::Kind::Open) {
      open_file(effect.path);
    } else if (effect.kind == explorer::Effect::Kind::List) {
      file_op_list_dirs(std::move(effect.folders));
    }
  }
  if (workspace_) {
    refresh_git(now);
    if (inbox_.waker()) inbox_.waker()->wake();
    auto from = workspace_->resolve(old);
    auto to = workspace_->resolve(renamed);
    if (from && to) {
      std::error_code error;
      language_file_events({core::lsp::file_ops::event::Rename{
          *from, *to, std::filesystem::is_directory(*to, error)}});
    }
  }
  if (identity && ended) {
    cf::MoveBack action;
    action.entries.push_back({renamed, old, *identity});
    file_ops_.history.record({std::move(action), undo_label(ended->title, "Renaming", "Rename")});
  }
}

}  // namespace vem::workbench::session
