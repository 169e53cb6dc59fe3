#include "workbench/forms/submit_form.h"

#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/fileops/project_paths.h"
#include "core/support/temp_tree.h"
#include "core/unicode/trim.h"
#include "workbench/forms/cancel_form.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::forms {
namespace {

namespace bo = core::git::branch_op;
using session::Instant;

struct RecordingGit final : GitForms, CloneForms {
  void run_branch_op(core::git::BranchOp op) override { ops.push_back(std::move(op)); }
  void submit_commit(bool push) override { commits.push_back(push); }
  void start_clone(CloneRequest request) override { clones.push_back(std::move(request)); }
  std::optional<std::string> checked_out_branch() const override { return head; }
  std::vector<core::git::BranchOp> ops;
  std::vector<bool> commits;
  std::vector<CloneRequest> clones;
  std::optional<std::string> head;
};

struct RecordingFiles final : FileForms {
  void create_entry(NewEntryJob job) override { created.push_back(std::move(job)); }
  void rename_entry(RenameEntryJob job) override { renamed.push_back(std::move(job)); }
  void move_entries(MoveRequest request) override { moved.push_back(std::move(request)); }
  std::vector<OpenDocumentState> open_documents() const override { return documents; }
  std::vector<NewEntryJob> created;
  std::vector<RenameEntryJob> renamed;
  std::vector<MoveRequest> moved;
  std::vector<OpenDocumentState> documents;
};

struct RecordingDevices final : DeviceForms {
  std::expected<Endpoint, std::string> parse_endpoint(std::string_view text,
                                                      std::uint16_t default_port) override {
    if (text.empty()) return std::unexpected(std::string("The address is not valid."));
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
      return Endpoint{std::string(text), default_port, fmt::format("{}:{}", text, default_port)};
    }
    return Endpoint{std::string(text.substr(0, colon)), 7000, std::string(text)};
  }
  std::expected<Endpoint, std::string> new_endpoint(std::string_view host,
                                                    std::uint16_t port) override {
    if (host.empty()) return std::unexpected(std::string("Type the device's address."));
    return Endpoint{std::string(host), port, fmt::format("{}:{}", host, port)};
  }
  std::expected<std::string, std::string> parse_pairing_code(std::string_view text) override {
    if (text.size() != 6) {
      return std::unexpected(std::string("The pairing code is the six digits the device shows."));
    }
    return std::string(text);
  }
  std::optional<std::string> adb_missing_reason() override { return adb_reason; }
  bool operation_running() const override { return running; }
  void connect(ConnectRequest request) override {
    running = true;
    connects.push_back(std::move(request));
  }
  void pair(PairRequest request) override {
    running = true;
    pairs.push_back(std::move(request));
  }
  std::optional<std::string> adb_reason;
  bool running = false;
  std::vector<ConnectRequest> connects;
  std::vector<PairRequest> pairs;
};

struct RecordingClaude final : ClaudeForms {
  void resume_session(std::string id) override { resumed.push_back(std::move(id)); }
  std::vector<std::string> resumed;
};

struct RecordingTasks final : TaskForms {
  std::optional<std::filesystem::path> repository() const override { return repo; }
  bool profile_exists(const std::string& key) const override { return key == "dev"; }
  std::expected<std::string, TaskRefusal> create(NewTaskRequest request) override {
    if (refusal) return std::unexpected(*refusal);
    requests.push_back(std::move(request));
    calls.push_back("create");
    return std::string("t1");
  }
  void show_tasks() override { calls.push_back("show"); }
  void select(const std::string& key) override { calls.push_back("select " + key); }
  void queue(const std::string& key) override { calls.push_back("queue " + key); }
  std::vector<std::pair<std::string, std::string>> profile_choices() const override { return {}; }
  std::optional<std::filesystem::path> repo;
  std::optional<TaskRefusal> refusal;
  std::vector<NewTaskRequest> requests;
  std::vector<std::string> calls;
};

struct RecordingProject final : ProjectForms {
  void rename_project(std::string name) override { names.push_back(std::move(name)); }
  std::vector<std::string> names;
};

using test::unwatched;

struct SubmitFixture : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<session::Workbench> window =
      session::Workbench::in_app(shared, test::make_waker(), unwatched());
  std::shared_ptr<RecordingGit> git = std::make_shared<RecordingGit>();
  std::shared_ptr<RecordingFiles> files = std::make_shared<RecordingFiles>();
  std::shared_ptr<RecordingDevices> devices = std::make_shared<RecordingDevices>();
  std::shared_ptr<RecordingClaude> claude = std::make_shared<RecordingClaude>();
  std::shared_ptr<RecordingTasks> tasks = std::make_shared<RecordingTasks>();
  std::shared_ptr<RecordingProject> projects = std::make_shared<RecordingProject>();
  FormServices services{projects, files, git, devices, claude, tasks, nullptr, git};
  Instant now = session::Clock::now();

  void open_project() { ASSERT_TRUE(window->open_workspace(project, now)); }
  void submit() { submit_form(*window, services, now); }
  const Error& error() { return window->form().form()->error(); }
};

// ---- the Git forms ----

struct BranchCase {
  std::string typed;
  std::optional<std::string> error;
};

TEST_F(SubmitFixture, NewBranchChecksTheTrimmedName) {
  const BranchCase cases[] = {
      {"   ", "Type a name for the branch."},
      {"", "Type a name for the branch."},
      {"a..b", "invalid branch name: a..b"},
      {"-x", "invalid branch name: -x"},
  };
  for (const BranchCase& c : cases) {
    NewBranch form;
    form.name = c.typed;
    window->form().open(form);
    submit();
    ASSERT_TRUE(window->form().is_open()) << c.typed;
    EXPECT_EQ(error(), c.error) << c.typed;
    EXPECT_EQ(window->form().get<NewBranch>()->name, c.typed);
  }
  EXPECT_TRUE(git->ops.empty());

  NewBranch form;
  form.name = "  feature  ";
  form.start = core::git::BranchRef{"origin/main", true};
  form.checkout = false;
  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());
  ASSERT_EQ(git->ops.size(), 1u);
  const auto* create = std::get_if<bo::Create>(&git->ops.front());
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->name, "feature");
  EXPECT_EQ(create->base->name, "origin/main");
  EXPECT_TRUE(create->base->remote);
  EXPECT_FALSE(create->checkout);
}

TEST_F(SubmitFixture, RenameBranchToItsOwnNameRunsNothing) {
  RenameBranch form;
  form.old_name = "main";
  form.new_name = " main ";
  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());
  EXPECT_TRUE(git->ops.empty());

  form.new_name = " ";
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "Type a name for the branch.");

  form.new_name = "trunk";
  window->form().open(form);
  submit();
  ASSERT_EQ(git->ops.size(), 1u);
  const auto* rename = std::get_if<bo::Rename>(&git->ops.front());
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->old_name, "main");
  EXPECT_EQ(rename->new_name, "trunk");
}

TEST_F(SubmitFixture, NewWorktreeChecksInOrder) {
  tree.mkdir("wt/taken");
  const std::string location = (tree.path() / "wt").string();
  struct Case {
    std::string folder, location, branch;
    core::git::BranchRef base;
    std::optional<std::string> head;
    std::string error;
  };
  const Case cases[] = {
      {"a/b",
       "relative",
       "",
       {"main", false},
       "main",
       "Type a name for the working tree's folder."},
      {"a\\b", location, "", {"main", false}, "main", "Type a name for the working tree's folder."},
      {"  ", location, "", {"main", false}, "main", "Type a name for the working tree's folder."},
      {"x", "relative", "", {"main", false}, "main", "The location must be an absolute path."},
      {"taken", location, "", {"main", false}, "main", location + "/taken exists already."},
      {"x",
       location,
       "",
       {"origin/main", true},
       "main",
       "Type a name for the local branch of the remote one."},
      {"x",
       location,
       " ",
       {"main", false},
       "main",
       "'main' is checked out here: type a name for a new branch."},
      {"x", location, "a..b", {"main", false}, "main", "invalid branch name: a..b"},
  };
  for (const Case& c : cases) {
    git->head = c.head;
    NewWorktree form;
    form.folder = c.folder;
    form.location = c.location;
    form.branch = c.branch;
    form.base = c.base;
    window->form().open(form);
    submit();
    ASSERT_TRUE(window->form().is_open()) << c.error;
    EXPECT_EQ(error(), c.error);
  }
  EXPECT_TRUE(git->ops.empty());

  // Without a loaded branch list the current branch does not count as
  // checked out; another local branch is checked out in the new folder.
  for (const std::optional<std::string>& head : {std::optional<std::string>(), {"trunk"}}) {
    git->head = head;
    NewWorktree form;
    form.folder = " x ";
    form.location = location + " ";
    form.base = {"main", false};
    window->form().open(form);
    submit();
    EXPECT_FALSE(window->form().is_open());
  }
  ASSERT_EQ(git->ops.size(), 2u);
  const auto* add = std::get_if<bo::AddWorktree>(&git->ops.back());
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->path, std::filesystem::path(location) / "x");
  EXPECT_EQ(add->base.name, "main");
  EXPECT_EQ(add->new_branch, std::nullopt);
}

TEST_F(SubmitFixture, CheckoutRevisionAndCommit) {
  CheckoutRevision form;
  form.revision = " ";
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "Type a tag, a branch or a commit.");
  form.revision = "-p";
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "'-p' is not a tag, branch or commit.");
  form.revision = " v1.0 ";
  window->form().open(form);
  submit();
  ASSERT_EQ(git->ops.size(), 1u);
  EXPECT_EQ(std::get<bo::CheckoutRevision>(git->ops.front()).revision, "v1.0");

  window->form().open(CommitForm{});
  submit();
  CommitForm running;
  running.busy = true;
  window->form().open(running);
  submit();
  EXPECT_EQ(git->commits, (std::vector<bool>{false, false}));
}

TEST_F(SubmitFixture, CloneChecksItsSourceAndRunsOnce) {
  struct Case {
    bool github;
    std::string url, folder;
    std::string error;
  };
  const Case cases[] = {
      {true, "", "x", "Choose a repository."},
      {false, "ext::sh -c touch% /tmp/pwned", "x", "This is not a repository URL."},
      {false, "ext::ssh%20-oProxyCommand=evil", "x",
       "Git remote helpers (transport::address) are not supported."},
      {false, "fd::17", "x", "Git remote helpers (transport::address) are not supported."},
      {false, "myhelper::https://example.com/r", "x",
       "Git remote helpers (transport::address) are not supported."},
      {false, "ftp://example.com/r", "x", "Use an https, ssh, git or file URL."},
      {false, "https:///r", "x", "The URL has no host."},
      {false, "https://example.com/r.git", "   ", "Enter a folder name."},
  };
  for (const Case& c : cases) {
    CloneForm form;
    form.github = c.github;
    form.url = c.url;
    form.folder = c.folder;
    window->form().open(form);
    submit();
    EXPECT_EQ(error(), c.error) << c.url;
    EXPECT_FALSE(window->form().form()->busy());
  }
  EXPECT_TRUE(git->clones.empty());

  CloneForm form;
  form.url = " https://example.com/r.git ";
  form.location = " /tmp/somewhere ";
  form.folder = " r ";
  form.picker.account = "me";
  form.error = "old";
  const FormTicket ticket = window->form().open(form);
  submit();
  submit();  // Enter again while it runs
  ASSERT_EQ(git->clones.size(), 1u);
  const CloneRequest& request = git->clones.front();
  EXPECT_FALSE(request.github);
  EXPECT_EQ(request.repository, "https://example.com/r.git");
  EXPECT_EQ(request.location, "/tmp/somewhere");
  EXPECT_EQ(request.folder, "r");
  EXPECT_EQ(request.account, "me");
  EXPECT_EQ(request.form, ticket);
  const CloneForm* open = window->form().get<CloneForm>();
  EXPECT_TRUE(open->busy);
  EXPECT_EQ(open->error, std::nullopt);
  EXPECT_EQ(open->folder, " r ");
  // The form's cancel reaches the clone through the window's token.
  ASSERT_TRUE(window->clone_cancel().has_value());
  window->clone_cancel()->cancel();
  EXPECT_TRUE(request.cancel.is_cancelled());
}

// ---- project and file forms ----

TEST_F(SubmitFixture, NewProjectWithoutGitOpensTheFolder) {
  NewProject form;
  form.location = (tree.path() / "missing").string();
  form.name = "demo";
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), fmt::format("{} is not a folder.", (tree.path() / "missing").string()));
  form.location = " " + tree.path().string() + " ";
  form.name = "..";
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "\"..\" cannot be a folder name.");
  form.name = "demo";
  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());
  ASSERT_NE(window->workspace(), nullptr);
  EXPECT_EQ(window->workspace()->root().filename(), "demo");
}

TEST_F(SubmitFixture, NewProjectWithGitRunsGitInitOnce) {
  NewProject form;
  form.location = tree.path().string();
  form.name = "repo";
  form.create_git = true;
  window->form().open(form);
  submit();
  EXPECT_TRUE(window->form().form()->busy());
  submit();
  for (int i = 0; i < 2000 && window->form().is_open(); ++i) {
    window->process(now);
    if (window->form().is_open()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(window->form().is_open());
  ASSERT_NE(window->workspace(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(tree.path() / "repo" / ".git"));
}

TEST_F(SubmitFixture, NewEntryDropsPastedLineBreaksAndStartsOneOperation) {
  NewEntry form;
  form.folder = "src";
  form.name = "a/../b";
  window->form().open(form);
  submit();
  ASSERT_TRUE(error().has_value());
  EXPECT_TRUE(files->created.empty());

  // Without a project nothing starts.
  form.name = "main.rs\r\n";
  window->form().open(form);
  submit();
  EXPECT_TRUE(files->created.empty());
  EXPECT_FALSE(window->form().form()->busy());

  open_project();
  const FormTicket ticket = window->form().open(form);
  submit();
  submit();
  ASSERT_EQ(files->created.size(), 1u);
  EXPECT_EQ(files->created.front(),
            (NewEntryJob{"src", "main.rs", false, files->created.front().op, ticket}));
  EXPECT_TRUE(window->form().form()->busy());
  ASSERT_TRUE(window->file_ops().running.has_value());
  EXPECT_EQ(window->file_ops().running->title, "Creating main.rs");

  // A second form meets the running operation: a notice, no error.
  window->form().open(form);
  submit();
  EXPECT_EQ(files->created.size(), 1u);
  EXPECT_EQ(error(), std::nullopt);
  EXPECT_EQ(window->notifications().toasts().back().message,
            "Another file operation is running; wait for it to finish.");
}

TEST_F(SubmitFixture, RenameEntryRefusesToCoverAnUnsavedDocument) {
  open_project();
  RenameEntry form;
  form.path = "src/old";
  form.name = "old";
  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());

  form.name = "bad/name";
  window->form().open(form);
  submit();
  EXPECT_TRUE(error().has_value());

  files->documents = {{"src/old/x.rs", true, false}, {"src/new/y.rs", true, false}};
  form.name = "new";
  window->form().open(form);
  submit();
  EXPECT_EQ(error(),
            "src/new/y.rs is open in the editor with unsaved changes or as deleted: save or "
            "close it first.");
  EXPECT_FALSE(window->form().form()->busy());
  EXPECT_TRUE(files->renamed.empty());

  files->documents = {{"src/old/x.rs", true, false}, {"src/newer", false, false}};
  const FormTicket ticket = window->form().open(form);
  submit();
  ASSERT_EQ(files->renamed.size(), 1u);
  EXPECT_EQ(files->renamed.front(),
            (RenameEntryJob{"src/old", "src/new", files->renamed.front().op, ticket}));
  EXPECT_EQ(window->file_ops().running->title, "Renaming old to new");
}

TEST_F(SubmitFixture, MoveTakesAFolderOfTheProject) {
  open_project();
  tree.mkdir("project/lib/sub");
  tree.write("project/file.txt", "x");
  Move form;
  form.paths = {"a.rs"};
  for (const std::string_view bad : {" /../outside/ ", "file.txt", "nope"}) {
    form.destination = std::string(bad);
    window->form().open(form);
    submit();
    const std::string cleaned(core::fileops::trim_slashes(core::unicode::trim_white_space(bad)));
    EXPECT_EQ(error(), fmt::format("\"{}\" is not a folder of the project. Type a path relative "
                                   "to the project folder.",
                                   cleaned));
  }
  form.destination = " /lib/sub/ ";
  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());
  EXPECT_EQ(files->moved, (std::vector<MoveRequest>{{{"a.rs"}, "lib/sub"}}));
}

TEST_F(SubmitFixture, RenameProjectPassesTheNameAsTyped) {
  RenameProject form;
  form.name = " Demo ";
  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());
  EXPECT_EQ(projects->names, std::vector<std::string>{" Demo "});
}

// ---- device, Claude Code and agent task forms ----

TEST_F(SubmitFixture, ResumeClaudeTakesAnIdOfLettersDigitsAndDashes) {
  const std::string refusal =
      "Type a session ID: the full one, or the short one Claude Code prints for a session in "
      "the background.";
  for (const std::string& bad : {std::string(65, 'a'), std::string("-abc"), std::string("a_b"),
                                 std::string("a b"), std::string("  "), std::string("é")}) {
    ResumeClaude form;
    form.session_id = bad;
    window->form().open(form);
    submit();
    EXPECT_EQ(error(), refusal) << bad;
  }
  EXPECT_TRUE(claude->resumed.empty());
  ResumeClaude form;
  form.session_id = " " + std::string(63, '7') + "x ";
  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());
  EXPECT_EQ(claude->resumed, std::vector<std::string>{std::string(63, '7') + "x"});
}

TEST_F(SubmitFixture, PairingPortText) {
  EXPECT_EQ(pairing_port("+37000"), 37000);
  EXPECT_EQ(pairing_port("65535"), 65535);
  for (const std::string_view bad : {"0", "65536", "-1", "", "++1", "+", "1 2", "0x10"}) {
    EXPECT_EQ(pairing_port(bad), std::nullopt) << bad;
  }
}

TEST_F(SubmitFixture, DeviceFormsRefuseInOrderAndStartOneOperation) {
  const std::string port_text =
      "Type the pairing port the device shows (a number up to 65535). It is not the port of "
      "Wireless debugging itself.";
  AndroidPair pair;
  pair.address = "";
  pair.code = "12";
  for (const std::string_view port : {"0", "65536", "-5", ""}) {
    pair.port = std::string(port);
    window->form().open(pair);
    submit();
    EXPECT_EQ(error(), port_text) << port;
  }
  pair.port = " +4000 ";
  window->form().open(pair);
  submit();
  EXPECT_EQ(error(), "Type the device's address.");
  pair.address = " 10.0.0.2 ";
  window->form().open(pair);
  submit();
  EXPECT_EQ(error(), "The pairing code is the six digits the device shows.");
  EXPECT_EQ(window->form().get<AndroidPair>()->code, "12");
  pair.code = "123456";
  devices->adb_reason = "External tools are not run here.";
  window->form().open(pair);
  submit();
  EXPECT_EQ(error(), "External tools are not run here.");
  devices->adb_reason.reset();
  const FormTicket ticket = window->form().open(pair);
  submit();
  submit();
  ASSERT_EQ(devices->pairs.size(), 1u);
  EXPECT_EQ(devices->pairs.front().endpoint.host, "10.0.0.2");
  EXPECT_EQ(devices->pairs.front().endpoint.port, 4000);
  EXPECT_EQ(devices->pairs.front().code, "123456");
  EXPECT_EQ(devices->pairs.front().label, "10.0.0.2:4000");
  EXPECT_EQ(devices->pairs.front().form, ticket);
  EXPECT_TRUE(window->form().form()->busy());
  EXPECT_EQ(window->form().get<AndroidPair>()->code, "");

  // The other device form meets the running operation.
  AndroidConnect connect;
  connect.address = "10.0.0.2";
  window->form().open(connect);
  submit();
  EXPECT_EQ(error(), "Another device operation is still running. Try again when it has ended.");
  devices->running = false;
  const FormTicket connecting = window->form().open(connect);
  submit();
  ASSERT_EQ(devices->connects.size(), 1u);
  EXPECT_EQ(devices->connects.front().endpoint.port, 5555);
  EXPECT_EQ(devices->connects.front().label, "10.0.0.2:5555");
  EXPECT_EQ(devices->connects.front().form, connecting);
}

TEST_F(SubmitFixture, NewTaskIsCreatedSelectedAndQueuedWhenAsked) {
  NewTask form;
  form.title = "Fix";
  form.base = " main ";
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "The project is not in a Git repository.");
  open_project();
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "The project is not in a Git repository.");

  tasks->repo = project;
  form.profile = "deleted";
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "That environment profile no longer exists.");
  EXPECT_TRUE(tasks->requests.empty());

  form.profile = "dev";
  tasks->refusal = TaskRefusal{true, "disk full"};
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "The task could not be saved: disk full");
  tasks->refusal = TaskRefusal{false, "invalid argument: the task needs a title"};
  window->form().open(form);
  submit();
  EXPECT_EQ(error(), "invalid argument: the task needs a title");
  tasks->refusal.reset();

  window->form().open(form);
  submit();
  EXPECT_FALSE(window->form().is_open());
  EXPECT_EQ(tasks->calls, (std::vector<std::string>{"create", "show", "select t1"}));
  ASSERT_EQ(tasks->requests.size(), 1u);
  EXPECT_EQ(tasks->requests.front().base, "main");
  EXPECT_EQ(tasks->requests.front().profile, "dev");
  EXPECT_EQ(tasks->requests.front().repository, window->workspace()->root().string());

  tasks->calls.clear();
  form.start = true;
  window->form().open(form);
  submit();
  EXPECT_EQ(tasks->calls, (std::vector<std::string>{"create", "show", "select t1", "queue t1"}));
}

TEST_F(SubmitFixture, CancelKeepsRunningWorkAndStopsARunningClone) {
  NewEntry entry;
  entry.busy = true;
  window->form().open(entry);
  cancel_form(*window);
  EXPECT_TRUE(window->form().is_open());

  AndroidPair pair;
  pair.busy = true;
  window->form().open(pair);
  cancel_form(*window);
  EXPECT_FALSE(window->form().is_open());

  CloneForm clone;
  clone.url = "https://example.com/r.git";
  clone.folder = "r";
  window->form().open(clone);
  submit();
  ASSERT_EQ(git->clones.size(), 1u);
  cancel_form(*window);
  ASSERT_TRUE(window->form().is_open());
  EXPECT_TRUE(window->form().get<CloneForm>()->cancel_requested);
  EXPECT_TRUE(git->clones.front().cancel.is_cancelled());

  window->form().open(NewBranch{});
  cancel_form(*window);
  EXPECT_FALSE(window->form().is_open());
}

}  // namespace
}  // namespace vem::workbench::forms
