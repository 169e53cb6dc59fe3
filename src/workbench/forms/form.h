#pragma once

// The window's one modal form: a value with one variant per kind, held by the
// window's Workbench in a FormSlot. The renderer edits the open form's fields
// in place; submission checks and carries it out; operations started by a
// form report back into it until it is closed.
//
// Every opening of a form gets a new generation. A result that arrives later
// names the form it was started from by its ticket (kind and generation), and
// is written only while that very form is still open: not into a form of the
// same kind that the user opened again meanwhile.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/branch_ref.h"
#include "core/git/change_kind.h"

namespace vem::workbench::forms {

// The tags of the variants, in variant order.
enum class FormKind : std::uint8_t {
  NewProject = 0,
  RenameProject = 1,
  Clone = 2,
  NewBranch = 3,
  RenameBranch = 4,
  NewWorktree = 5,
  CheckoutRevision = 6,
  Commit = 7,
  ResumeClaude = 8,
  AndroidConnect = 9,
  AndroidPair = 10,
  NewEntry = 11,
  RenameEntry = 12,
  Move = 13,
  NewTask = 14,
};

using Error = std::optional<std::string>;

struct NewProject {
  std::string location;  // the parent folder, as typed
  std::string name;
  Error error;
  bool create_git = false;
  bool busy = false;
};

struct RenameProject {
  std::string name;  // empty: the folder's name
  Error error;
};

struct GitHubRepo {
  std::string name;
  std::optional<std::string> description;
  bool is_private = false;
  bool is_fork = false;
};

struct GitHubPicker {
  std::vector<std::string> accounts;  // signed-in accounts
  std::vector<std::string> owners;    // the account and its organisations
  std::vector<GitHubRepo> repos;
  std::string search;
  std::optional<std::string> gh_active;  // the GitHub CLI's active account
  std::string account;                   // the chosen account; empty shows "—"
  std::optional<std::string> owner;
  std::optional<std::string> selected;  // the chosen repository
  Error list_error;
  bool loading = false;
};

struct CloneForm {
  std::string url;
  std::string location;
  std::string folder;  // follows the URL or the chosen repository until edited
  GitHubPicker picker;
  std::optional<std::string> progress;
  bool has_percent = false;
  std::uint8_t percent = 0;
  Error error;
  bool github = false;  // the source is the GitHub list, not a URL
  bool folder_edited = false;
  bool busy = false;
  bool cancel_requested = false;
};

struct NewBranch {
  std::string base;  // what the branch starts from, as shown
  std::string name;
  std::optional<core::git::BranchRef> start;  // none: start from base
  Error error;
  bool checkout = true;
};

struct RenameBranch {
  std::string old_name;
  std::string new_name;
  Error error;
};

struct NewWorktree {
  core::git::BranchRef base;
  std::string location;  // the parent folder
  std::string folder;    // the new folder's name
  std::string branch;    // the new branch; empty: none
  Error error;
};

struct CheckoutRevision {
  std::string revision;
  Error error;
};

struct CommitFile {
  std::string path;
  std::optional<std::string> old_path;  // the path before a rename
  bool ticked = true;
  core::git::ChangeKind kind = core::git::ChangeKind::Modified;
};

// The input of a commit, as the git commit operation takes it.
struct CommitRequest {
  std::vector<std::string> paths;
  std::vector<std::string> untracked;
  std::string message;
  bool amend = false;

  friend bool operator==(const CommitRequest&, const CommitRequest&) = default;
};

// What the commit form read about the repository when it opened.
struct CommitInfo {
  std::optional<std::string> last_message;  // of the commit an amend replaces
  bool merging = false;                     // a merge waits to be committed
};

struct CommitForm {
  std::vector<CommitFile> files;
  std::string message;
  std::optional<std::string> branch;  // none: a detached HEAD
  Error error;
  CommitInfo info;
  bool amend = false;
  bool partial = false;  // not every change is listed
  bool push = false;     // push after the commit
  bool busy = false;

  // Ticked paths in list order, each followed by its old path; untracked ones
  // listed again on their own.
  CommitRequest request() const;
};

struct ResumeClaude {
  std::string session_id;
  Error error;
};

struct AndroidConnect {
  std::string address;  // host or host:port
  Error error;
  bool busy = false;
};

struct AndroidPair {
  std::string address;
  std::string port;  // the pairing port
  std::string code;  // emptied when pairing starts
  Error error;
  bool busy = false;
};

struct NewEntry {
  std::string folder;  // relative to the project; empty: the project folder
  std::string name;    // may hold a relative path
  Error error;
  bool is_folder = false;
  bool busy = false;
};

struct RenameEntry {
  std::string path;  // relative to the project
  std::string name;  // starts as the old name
  Error error;
  std::size_t open_documents = 0;
  std::size_t unsaved_documents = 0;
  bool is_folder = false;
  bool busy = false;
};

struct Move {
  std::vector<std::string> paths;
  std::string destination;  // relative to the project
  Error error;
  bool busy = false;
};

struct NewTask {
  std::string title;
  std::string description;
  std::string base;
  std::optional<std::string> profile;  // an environment profile key
  Error error;
  bool start = false;         // queue it; else it stays a draft
  std::uint8_t priority = 1;  // 0 Low, 1 Normal, 2 High, 3 Urgent
};

struct Form {
  using Variant = std::variant<NewProject, RenameProject, CloneForm, NewBranch, RenameBranch,
                               NewWorktree, CheckoutRevision, CommitForm, ResumeClaude,
                               AndroidConnect, AndroidPair, NewEntry, RenameEntry, Move, NewTask>;
  Variant value;

  FormKind kind() const { return static_cast<FormKind>(value.index()); }
  // The error field of whichever kind this is.
  const Error& error() const;
  Error& error();
  // Whether its operation runs; kinds without a busy flag are never busy.
  bool busy() const;
  // The title the renderer shows.
  std::string title() const;

  template <typename T>
  T* get() {
    return std::get_if<T>(&value);
  }
  template <typename T>
  const T* get() const {
    return std::get_if<T>(&value);
  }
};

struct FormTicket {
  FormKind kind = FormKind::NewProject;
  std::uint64_t generation = 0;

  friend bool operator==(const FormTicket&, const FormTicket&) = default;
};

class FormSlot {
 public:
  // Opens a form, dropping the one open before.
  FormTicket open(Form form);
  template <typename T>
  FormTicket open(T form) {
    return open(Form{std::move(form)});
  }
  void close() { form_.reset(); }
  bool is_open() const { return form_.has_value(); }
  Form* form() { return form_ ? &*form_ : nullptr; }
  const Form* form() const { return form_ ? &*form_ : nullptr; }
  std::optional<FormKind> kind() const;
  std::optional<FormTicket> ticket() const;

  // The open form as this kind; null when another or none is open.
  template <typename T>
  T* get() {
    return form_ ? form_->get<T>() : nullptr;
  }
  template <typename T>
  const T* get() const {
    return form_ ? form_->get<T>() : nullptr;
  }
  // The open form when it is still the one the ticket was issued for.
  Form* current(const FormTicket& ticket);
  template <typename T>
  T* current(const FormTicket& ticket) {
    Form* open = current(ticket);
    return open ? open->get<T>() : nullptr;
  }

 private:
  std::optional<Form> form_;
  std::uint64_t generation_ = 0;
};

// The text a form shows for a failure: a plain message or an invalid
// argument's reason as it is, any other error's display text.
std::string form_error(const core::CoreError& error);

// The account preselected in the clone form's GitHub list: the remembered one
// when signed in, else the GitHub CLI's active one when signed in, else the
// first; none without accounts.
std::optional<std::string> first_clone_account(const std::vector<std::string>& accounts,
                                               const std::optional<std::string>& gh_active,
                                               const std::optional<std::string>& remembered);

// Writes the text into the open form when it is NewEntry, RenameEntry or
// Move (the forms whose work runs as file operations); else drops it.
void set_form_error(FormSlot& slot, std::string text);
// The same for the NewBranch, RenameBranch and NewWorktree forms.
void set_branch_form_error(FormSlot& slot, std::string text);
// The text shown for a refused branch name.
std::string branch_name_error(std::string_view name, const core::CoreError& error);

// A folder chosen in the desktop's folder chooser for the ticket's form goes
// into its location field and clears its error (a running clone keeps its
// error); nothing when that form is closed or replaced, or is of a kind
// without a location.
void write_picked_folder(FormSlot& slot, const FormTicket& ticket,
                         const std::filesystem::path& folder);

// A result of the operation started from the ticket's form ends its busy
// state and shows the error; nothing when that form is no longer open. True
// when it was written.
bool report_failure(FormSlot& slot, const FormTicket& ticket, std::string text);

}  // namespace vem::workbench::forms
