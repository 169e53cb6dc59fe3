#pragma once

// What a submitted form hands to the subsystems that carry out its work. Each
// interface belongs to a subsystem that has not landed yet and is filled by
// it: the form side checks the typed input, shapes the request record and
// hands it over; the subsystem runs the work and reports back through the
// window's inbox with the request's form ticket, so that its result reaches
// only the form it was started from.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/git/branch_ops.h"
#include "core/process/cancel.h"
#include "workbench/forms/form.h"

namespace vem::workbench::forms {

// The project file's rename (the session core's project record).
class ProjectForms {
 public:
  virtual ~ProjectForms() = default;
  // Writes the name into the project file (empty: the folder's name) and
  // reports "Cannot rename the project: {}" itself on failure.
  virtual void rename_project(std::string name) = 0;
};

struct NewEntryJob {
  std::string folder;  // relative to the project; empty: the project folder
  std::string name;    // may hold a relative path; already checked
  bool is_folder = false;
  std::uint64_t op = 0;  // the file operation begun for it
  FormTicket form;

  friend bool operator==(const NewEntryJob&, const NewEntryJob&) = default;
};

struct RenameEntryJob {
  std::string old_path;  // relative to the project
  std::string new_path;
  std::uint64_t op = 0;
  FormTicket form;

  friend bool operator==(const RenameEntryJob&, const RenameEntryJob&) = default;
};

struct MoveRequest {
  std::vector<std::string> paths;
  std::string destination;  // a folder relative to the project, checked to exist

  friend bool operator==(const MoveRequest&, const MoveRequest&) = default;
};

struct OpenDocumentState {
  std::string path;  // relative to the project
  bool unsaved = false;
  bool deleted = false;  // marked as deleted on disk
};

// The file operations subsystem: its worker jobs, whose results end the file
// operation and close the form or write the failure into it while the
// ticket's form is open; and the shared copy-and-move operation.
class FileForms {
 public:
  virtual ~FileForms() = default;
  virtual void create_entry(NewEntryJob job) = 0;
  virtual void rename_entry(RenameEntryJob job) = 0;
  // Refuses itself while another file operation runs and asks about name
  // collisions.
  virtual void move_entries(MoveRequest request) = 0;
  // The open documents of the editor, with their state.
  virtual std::vector<OpenDocumentState> open_documents() const = 0;
};

// The clone the clone form starts, run as a task on the window's runtime.
struct CloneRequest {
  bool github = false;
  std::string repository;                // the chosen GitHub repository, or the trimmed URL
  std::string location;                  // trimmed
  std::string folder;                    // trimmed
  std::optional<std::string> account;    // the picker's chosen account
  std::optional<std::string> gh_active;  // the GitHub CLI's active account
  core::process::Cancel cancel;          // the form's cancel action sets it
  FormTicket form;
};

// Cloning a repository into a new folder: needs no project, so it is the
// window's own from the start. The run reports its progress and its end
// through the window's inbox for the request's form.
class CloneForms {
 public:
  virtual ~CloneForms() = default;
  virtual void start_clone(CloneRequest request) = 0;
};

// The Git operation runner, the window's branch list and the commit form's
// own submission.
class GitForms {
 public:
  virtual ~GitForms() = default;
  // Runs the operation as the window's busy Git operation, which reports its
  // own result.
  virtual void run_branch_op(core::git::BranchOp op) = 0;
  virtual void submit_commit(bool push) = 0;
  // The name of the branch marked as HEAD in the window's loaded branch
  // list; none while the list is not loaded or HEAD is detached.
  virtual std::optional<std::string> checked_out_branch() const = 0;
};

struct Endpoint {
  std::string host;
  std::uint16_t port = 0;
  std::string display;  // as the device operation's label shows it
};

struct ConnectRequest {
  Endpoint endpoint;
  std::string label;  // of the window's device operation
  FormTicket form;
};

struct PairRequest {
  Endpoint endpoint;
  std::string code;   // the six digits
  std::string label;  // of the window's device operation
  FormTicket form;
};

// The Android subsystem: address and code parsing, the located adb and the
// window's one device operation.
class DeviceForms {
 public:
  virtual ~DeviceForms() = default;
  // Refusals are the display texts the form shows.
  virtual std::expected<Endpoint, std::string> parse_endpoint(std::string_view text,
                                                              std::uint16_t default_port) = 0;
  virtual std::expected<Endpoint, std::string> new_endpoint(std::string_view host,
                                                            std::uint16_t port) = 0;
  virtual std::expected<std::string, std::string> parse_pairing_code(std::string_view text) = 0;
  // Nothing when adb is there; else why not.
  virtual std::optional<std::string> adb_missing_reason() = 0;
  virtual bool operation_running() const = 0;
  // Takes the window's device operation slot and starts the task.
  virtual void connect(ConnectRequest request) = 0;
  virtual void pair(PairRequest request) = 0;
};

// The Claude Code views: resuming a session by id with the window's pending
// profile choice for it (taken, leaving the default).
class ClaudeForms {
 public:
  virtual ~ClaudeForms() = default;
  virtual void resume_session(std::string session_id) = 0;
};

struct NewTaskRequest {
  std::string title;
  std::string description;
  std::string base;  // trimmed
  std::uint8_t priority = 1;
  std::optional<std::string> profile;
  std::string project;     // the project folder as text
  std::string repository;  // the repository folder as text

  friend bool operator==(const NewTaskRequest&, const NewTaskRequest&) = default;
};

struct TaskRefusal {
  bool not_saved = false;  // the task list could not be written
  std::string text;        // the error's display text
};

// The agent task store and lifecycle.
class TaskForms {
 public:
  virtual ~TaskForms() = default;
  // The Git repository known for the window's project, if any.
  virtual std::optional<std::filesystem::path> repository() const = 0;
  // Whether the shared profile store still has a profile with this key.
  virtual bool profile_exists(const std::string& key) const = 0;
  // Builds the task (stamped with the current time) and inserts it into the
  // project's task list; its key, or why not.
  virtual std::expected<std::string, TaskRefusal> create(NewTaskRequest request) = 0;
  virtual void show_tasks() = 0;
  virtual void select(const std::string& key) = 0;
  virtual void queue(const std::string& key) = 0;
  // The environment profiles a new task may run with, as (key, label) pairs
  // in display order.
  virtual std::vector<std::pair<std::string, std::string>> profile_choices() const = 0;
};

// The GitHub subsystem's background loads that fill the clone form's picker:
// the signed-in accounts, an account's owners (itself and its
// organisations), and an owner's repositories. Each answers through the
// window's inbox for the ticket's form, which clears the picker's loading
// flag and fills its list or its list error.
class GitHubForms {
 public:
  virtual ~GitHubForms() = default;
  virtual void load_accounts(FormTicket form) = 0;
  virtual void load_owners(std::string account, FormTicket form) = 0;
  virtual void load_repos(std::string account, std::string owner, FormTicket form) = 0;
};

// The subsystems a submission may reach; a missing one leaves its forms
// unsubmittable (logged).
struct FormServices {
  std::shared_ptr<ProjectForms> project;
  std::shared_ptr<FileForms> files;
  std::shared_ptr<GitForms> git;
  std::shared_ptr<DeviceForms> devices;
  std::shared_ptr<ClaudeForms> claude;
  std::shared_ptr<TaskForms> tasks;
  std::shared_ptr<GitHubForms> github;
  std::shared_ptr<CloneForms> clone;
};

}  // namespace vem::workbench::forms
