#pragma once

// The state of one window and of the project open in it, owned by the
// window's root view on the UI thread. Workers and tasks reach it only
// through its Inbox; Workbench::process drains the inbox, runs the per-frame
// duties and returns how long the window may sleep.
//
// Subsystems that have not landed yet are reached through the interfaces of
// seams.h, and the message kinds they own are logged and dropped by handle()
// until their handlers arrive.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config/app_state.h"
#include "core/config/config_store.h"
#include "core/config/settings.h"
#include "core/project/project_state.h"
#include "core/workspace/workspace.h"
#include "core/workspace/workspace_manager.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/enablement.h"
#include "workbench/app/commands/layout/theme_id.h"
#include "workbench/app/notifications.h"
#include "workbench/app/shared.h"
#include "workbench/documents/documents.h"
#include "workbench/documents/documents_navigation.h"
#include "workbench/documents/line_marks.h"
#include "workbench/explorer/explorer_commands.h"
#include "workbench/fileops/file_op_event.h"
#include "workbench/find/find.h"
#include "workbench/format/format_job.h"
#include "workbench/forms/dialog.h"
#include "workbench/forms/form.h"
#include "workbench/forms/form_seams.h"
#include "workbench/images/image_states.h"
#include "workbench/lang_edit/edit_plan.h"
#include "workbench/language/language_session.h"
#include "workbench/large/large_views.h"
#include "workbench/navigation/navigation.h"
#include "workbench/picker/file_catalogue.h"
#include "workbench/picker/file_query.h"
#include "workbench/picker/picker.h"
#include "workbench/picker/picker_action.h"
#include "workbench/search/window_search.h"
#include "workbench/session/compare_ready.h"
#include "workbench/session/continuation.h"
#include "workbench/session/document_io.h"
#include "workbench/session/file_ops.h"
#include "workbench/session/fonts.h"
#include "workbench/session/inbox.h"
#include "workbench/session/io_worker.h"
#include "workbench/session/owned_runtime.h"
#include "workbench/session/platform.h"
#include "workbench/session/seams.h"
#include "workbench/session/window_explorer.h"
#include "workbench/session/window_pages.h"
#include "workbench/watch/project_watching.h"

namespace vem::workbench::session {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;
using Delay = Clock::duration;

// The window's record of its open project.
struct OpenProject {
  core::project::ProjectState saved;
  std::filesystem::path root;
  std::string name;
  std::optional<std::string> active_path;
  std::optional<Instant> save_due;
  bool restored = false;
  bool save_error_shown = false;
};

// The rename prompt: the name being typed and the symbol's current name.
struct RenamePrompt {
  std::string new_name;
  std::string symbol;
  friend bool operator==(const RenamePrompt&, const RenamePrompt&) = default;
};

// One git change of a document: the lines it had in the committed version and
// the lines the document has now; either may be empty.
struct ChangeTexts {
  std::string committed;
  std::string current;
  friend bool operator==(const ChangeTexts&, const ChangeTexts&) = default;
};

// A continuation parked until a set of document saves has finished.
struct Pending {
  Continuation next;
  std::set<std::string> awaiting;
};

// The subsystems' parts of the window; defaults do nothing, except that the
// project's files are watched for real and the documents are the real
// collection.
struct WindowParts {
  std::shared_ptr<documents::Documents> documents = std::make_shared<documents::Documents>();
  std::shared_ptr<AgentSessions> agents = std::make_shared<AgentSessions>();
  std::shared_ptr<Languages> languages = std::make_shared<Languages>();
  std::shared_ptr<ViewParts> views = std::make_shared<ViewParts>();
  // The project's file watcher; none: projects open without watching.
  std::shared_ptr<Watching> watching = std::make_shared<watch::ProjectWatching>();
  std::shared_ptr<ChangeFollowers> followers = std::make_shared<ChangeFollowers>();
  std::shared_ptr<Devices> devices = std::make_shared<Devices>();
  // The git status refresh; none: no refresh is started.
  std::shared_ptr<GitStatus> git = git_status_refresh();
};

struct WorkbenchOptions {
  // None: the window's own threads, joined when the window goes.
  ThreadStarter starter;
  WindowParts parts;
  // The GitHub command-line program the clone form's lists run.
  std::filesystem::path gh_program = "gh";
};

class Workbench {
 public:
  static constexpr Delay kLayoutSaveDelay = std::chrono::milliseconds(400);
  static constexpr Delay kProjectSaveDelay = std::chrono::seconds(1);
  static constexpr Delay kServerStopWait = std::chrono::milliseconds(1500);

  // Registers the window in `shared` and builds its record; starts the four
  // workers but no async runtime. Never fails.
  static std::unique_ptr<Workbench> in_app(app::Shared shared, app::WakerHandle waker,
                                           WorkbenchOptions options = {});

  ~Workbench();
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  // ---- messages, workers and runtime ----
  const Inbox& inbox() const { return inbox_; }
  void handle(Message message, Instant now);
  // The tick: drains the inbox, runs the duties; the time until the next one
  // is needed, or none.
  std::optional<Delay> process(Instant now);
  // The window's runtime, built on first use; none when it cannot be built.
  std::shared_ptr<AsyncRuntime> runtime_handle();
  // Starts a task on the runtime. A runtime that cannot be built is an error
  // the caller sees, so it can undo whatever it marked as busy.
  core::Status spawn_async(std::move_only_function<void()> task);
  bool has_runtime() const { return runtime_.runtime != nullptr; }
  // Changes the agent task list without waiting on the UI thread: `work` runs
  // on the process's task thread (Shared::run_task_update) and its boxed
  // result comes back as a TaskEvent message.
  void update_tasks_in_background(std::move_only_function<std::unique_ptr<SeamPayload>()> work);
  IoWorker& io_worker() { return io_; }

  // ---- platform ----
  void run_platform_requests(Platform& platform);
  void queue_trash(std::string path, std::optional<std::uint64_t> file_op);
  // An APK to install on the device with this serial is to be chosen.
  void queue_apk_pick(std::string serial) { apk_pick_ = std::move(serial); }
  // Where to export a Logcat tab (when the settings name no export folder).
  void queue_logcat_export(std::string tab_key, std::string suggested_name) {
    logcat_export_.emplace(std::move(tab_key), std::move(suggested_name));
  }
  // A middle click: the primary selection's text goes to `target`.
  void request_primary_paste(PasteTarget target) { primary_paste_ = target; }
  // The editor's or terminal's selection becomes the primary selection.
  void set_primary_text(std::string text) { primary_text_ = std::move(text); }
  // The paste command: asks for the clipboard's text for `target`.
  void paste_from_clipboard(PasteTarget target, Platform& platform);
  // Once per frame before the tick: asks the platform for the fallback face
  // when the shell wants it (once in the window's life), and, when the
  // settings' family texts changed (or at start), for each role's system
  // candidates unless they equal the role's last request. A role without
  // candidates drops its loaded family at once.
  void request_fonts(Platform& platform);
  FontState& font_state() { return fonts_; }

  // ---- settings and theme (workbench_settings.cpp) ----
  // The theme the window shows now: the settings' "theme" key (High Contrast
  // Dark for a key that names no theme).
  ThemeId theme() const;
  // Saves the theme's key into settings.json (re-read first, under the
  // configuration folder's lock) and applies it to every window; false when
  // the settings already hold exactly that key or saving failed.
  bool set_theme(ThemeId theme, Instant now);
  // Normalises and saves the settings (Shared::set_settings) and uses them
  // here; other windows follow through the shared stamp. On failure shows
  // "Could not save settings: {reason}" and changes nothing; false.
  bool apply_settings(core::config::Settings settings, Instant now);
  // One setting's change: settings.json is read again, `change` applied,
  // normalised and written under the configuration folder's lock, so that
  // changes another window or process made meanwhile survive. As
  // apply_settings for the result and the failure notice.
  bool update_settings(const std::function<void(core::config::Settings&)>& change, Instant now);
  // A toggle command's change: the key (as toggled_setting names it) becomes
  // the opposite of the window's current value. False for a key no toggle
  // command flips, and as update_settings.
  bool toggle_setting(std::string_view key, Instant now);
  // The key bindings page's edit of keymap.json (Shared::update_user_keymap),
  // then the window's keymap follows. On failure shows "Could not save the key
  // bindings: {reason}" and returns false.
  bool apply_keymap(const std::function<bool(core::config::KeymapEntries&)>& edit, Instant now);

  // ---- projects ----
  void open_project(const std::filesystem::path& path, Instant now);
  bool open_workspace(const std::filesystem::path& path, Instant now);
  bool close_workspace(Instant now);
  void close_workspace_now(Instant now);
  void restore_project();
  void finish_restore();
  std::optional<core::project::ProjectState> project_snapshot() const;
  std::optional<Delay> save_project_when_due(Instant now);
  void save_layout_default();
  std::optional<std::string> project_root_key() const;

  // ---- questions and continuations ----
  // Opens the question; one open before is replaced and its continuation
  // dropped unrun.
  void ask(forms::Dialog dialog, Continuation next);
  bool ask_about_dirty(Continuation next);
  bool ask_about_agents(Continuation next);
  void continue_with(Continuation next, Instant now);
  // The user cancelled the open question.
  void cancel_question();
  // Takes the open question out of the window, leaving the slot empty.
  std::optional<std::pair<forms::Dialog, Continuation>> take_question() {
    return std::exchange(question_, std::nullopt);
  }
  void finish_pending(Instant now);

  // ---- window requests ----
  void request_quit();
  void quit_unless_agents_run();
  void close_window_if_others();
  void open_in_new_window(const std::filesystem::path& path, Instant now);
  void open_external_url(const std::string& url, Platform& platform, Instant now);

  // ---- file operations ----
  std::uint64_t begin_op(OpKind kind, std::string title, std::vector<std::string> locked,
                         Instant now);
  std::optional<RunningOp> end_op();
  bool file_op_locked(std::string_view path) const;

  // ---- file operations the explorer, forms and shell start (workbench/fileops) ----
  // Every one is refused with "Another file operation is running; wait for it
  // to finish." while FileOps::busy(); results come back through the inbox.
  //
  // Copies or moves the request's sources into its folder (Paste, Duplicate,
  // a drop in the tree, the Move form): planned on "vem-fileops", each name
  // collision asked about, then run with progress; one summary notification.
  void transfer(explorer::TransferRequest request, Instant now);
  // Delete Files: asks "Delete {}?" / "Delete {} items?" and, after "Move to
  // Trash", moves the entries (path, folder flag) to the desktop's trash. The
  // project folder itself is dropped; nothing happens without entries, a
  // project, or while another question is open.
  void request_delete_entries(std::vector<explorer::FilterMatch> targets, Instant now);
  // One entry, as the git views delete an untracked file.
  void request_delete(std::string path, bool folder, Instant now);
  // Undo File Operation: takes back the newest recorded rename, move, copy or
  // new entry while the entries are unchanged since.
  void undo_file_op(Instant now);
  // Cancel File Operation: marks a planning or running copy or move cancelled
  // and cancels its token; nothing otherwise.
  void cancel_file_op();
  // Whether Cancel File Operation has something to cancel.
  bool file_op_cancellable() const;
  // The collision prompt's answer (CollisionAnswer byte), with the check box
  // that applies it to the later collisions of the same kind.
  void answer_collision(std::uint8_t answer, bool to_others, Instant now);
  // The collision prompt's check box, set after the frame that clicked it.
  void set_collision_check(bool on);
  // The New File, New Folder, Rename and Move forms' work (forms::FileForms).
  std::shared_ptr<forms::FileForms> file_forms();
  // The clone form's GitHub lists (forms::GitHubForms) and its run
  // (forms::CloneForms).
  std::shared_ptr<forms::GitHubForms> github_forms();
  std::shared_ptr<forms::CloneForms> clone_forms();
  // The configuration folder's files, as the window reads them.
  const core::config::ConfigStore& config() const { return config_; }
  // The New File / New Folder and Rename forms' jobs, begun as file
  // operations by their submission; the forms follow the results.
  void start_create(forms::NewEntryJob job);
  void start_rename(forms::RenameEntryJob job);
  // Open documents, tabs and every per-path record follow renamed or moved
  // entries, given as (from, to) pairs in order.
  void retarget_documents(const std::vector<std::pair<std::string, std::string>>& pairs);
  // The parts of the flow (also called by the flow itself).
  void handle_file_op(std::uint64_t op, fileops::FileOpEvent event, Instant now);
  bool prompt_next_collision();
  void file_op_resolve(Instant now);
  void file_op_execute();
  void file_op_trashed(std::uint64_t op, std::string path, std::optional<std::string> error,
                       Instant now);

  // ---- image tabs ----
  // The editor groups call open_image when an image path gets its first tab
  // and close_image when its last tab closes.
  void open_image(const std::string& path) { images_.open(path, image_context()); }
  void close_image(const std::string& path) { images_.close(path); }
  std::optional<images::ImageInfo> image_info(const std::string& path) const {
    return images_.info(path);
  }
  void decode_image(const std::string& path) { images_.decode(path, image_context()); }
  void images_changed(const std::vector<std::string>& paths, bool rescan) {
    images_.changed(paths, rescan, image_context());
  }

  // ---- large-file tabs ----
  // The state half of opening a large-file tab (indexing starts); the tab
  // itself belongs to the editor groups, which call close_large when the
  // path's last large-file tab closes.
  void open_large(const std::string& path) { large_.open(path, large_context()); }
  void close_large(const std::string& path) { large_.close(path); }
  std::optional<large::LargeInfo> large_info(const std::string& path) const {
    return large_.info(path);
  }
  // The cached lines of a range, for drawing; never reads the file.
  large::CachedLines large_lines(const std::string& path, std::uint64_t first,
                                 std::uint64_t count) const {
    return large_.lines(path, first, count);
  }
  // After the pass: makes the cache cover the range the view showed. True
  // when the cache changed now, so the view needs another frame.
  bool load_large_lines(const std::string& path, std::uint64_t first, std::uint64_t count) {
    return large_.load(path, first, count, large_context());
  }

  // ---- opening files (open_files.cpp) ----
  // Activates the open document of the path, or reads the file on "vem-io";
  // its tab is made when it has loaded. An image opens in an image tab, a
  // file over the size limit in the large-file view.
  void open_file(const std::string& path);
  // Opens the file with its tab in that group.
  void open_file_in(const std::string& path, std::uint64_t group);
  // Opens the file and puts a single caret at the position (1-based line,
  // optional 1-based column) once it is open; without a position a waiting
  // placement is dropped, whatever file it was for.
  void open_file_at(const std::string& path,
                    std::optional<std::pair<std::uint32_t, std::optional<std::uint32_t>>> position);
  // Goes to a place a language server named: at once in an open document,
  // else once its file has loaded (a later jump or placement replaces it).
  void jump_to(const picker::Place& place);
  // Removes the tabs that waited for a file that failed to load.
  void drop_waiting_tabs(const std::string& path);
  // Where a file that has not loaded yet is to get its tab.
  void set_placement(const std::string& path, Placement placement) {
    doc_io_.placements[path] = placement;
  }
  // Once per frame: queues the background parses that are due.
  void start_parses();
  // The file operations record files moved while their read ran.
  void moved_while_loading(std::string old_path, std::string new_path) {
    doc_io_.moved_while_loading.emplace_back(std::move(old_path), std::move(new_path));
  }
  bool is_loading(const std::string& path) const { return doc_io_.loading.contains(path); }

  // ---- saving and autosave (saving.cpp) ----
  // An ordinary save (overwrite false) never replaces a file that changed on
  // disk since the document was loaded or last saved; overwrite writes it
  // unconditionally (the disk banner's "Overwrite Disk with Mine").
  WriteStart save(const std::string& path, bool overwrite);
  // The Save command: the active tab's document, dirty or not.
  void save_active();
  // The Save All command: every dirty document.
  void save_all();
  // Saves the dirty documents `next` concerns and runs it once all of them
  // are written and clean. `closing_views`: the views a tab close removes;
  // only documents whose every view is among them are saved.
  void save_then(Continuation next, Instant now,
                 std::optional<std::vector<documents::ViewId>> closing_views = std::nullopt);
  WriteStart write_document(const std::string& path, bool overwrite);
  // The write of a document that waited for a file operation.
  bool write_by_id(std::uint64_t document);
  void autosave(const std::string& path);
  // With autosave on, every qualifying dirty document at once.
  void autosave_all();
  // The window's keyboard focus this frame (the shell sets it every frame).
  void set_focused(bool focused) { doc_io_.focused = focused; }
  // The quit on a termination signal: dirty documents of files are written
  // when autosave is on; otherwise, or when that fails, their text goes to a
  // private recovery copy in the configuration folder, and every one is logged.
  void rescue_unsaved(Instant now);

  // ---- disk checks and reload (disk_checks.cpp) ----
  void check_disk(const std::string& path);
  void check_all_documents();
  void apply_disk_check(const std::string& path, DiskCheck check, Instant now);
  void reload_from_disk_as(const std::string& path, core::encoding::TextEncoding encoding);
  // Compares the open document with its file on disk (compare_with_disk.cpp):
  // the file is read and compared on "vem-io", and the comparison, once it
  // arrives, is stored on the document for the compare view.
  void compare_with_disk(const std::string& path);
  // ---- git change marks (change_marks.cpp) ----
  // The texts of change `index` of the document's marks; none without the
  // document, the change or the committed text.
  std::optional<ChangeTexts> change_texts(const std::string& path, std::size_t index) const;
  // Puts the change back to its committed lines as one undoable edit, only
  // while the marks belong to the document's text and the change's lines
  // still read `expected`; whether the document changed.
  bool revert_change(const std::string& path, std::size_t index, std::string_view expected);
  // The change under the active document's caret, while its marks belong to
  // its text: the document's path and the change's index.
  std::optional<std::pair<std::string, std::size_t>> change_at_cursor() const;
  // "Revert Change": the change under the caret back to its committed lines;
  // whether the document changed.
  bool revert_change_at_cursor();
  // Records the current place and moves the active document's caret to the
  // start of the next change after the caret's line (or the previous one),
  // wrapping around; nothing without changes.
  void go_to_change(bool forward);
  // Compares the document with its committed version (the text its change
  // marks were computed against) on "vem-diff"; the compare view shows it.
  // "This project is not in a Git repository." without a committed text.
  void compare_with_revision(const std::string& path, Instant now);
  // "Cannot compare {} with {}: {}", an error.
  void notify_compare_failed(const std::string& path, compare::CompareKind kind,
                             const std::string& error, Instant now);

  // ---- encodings, line endings and paste (encodings.cpp) ----
  // The rows of the encoding picker ("Convert to Encoding" when convert,
  // else "Reopen with Encoding") for the active document; none when no picker
  // opens (no writable active document, or reopening a dirty one, which is
  // told).
  std::optional<std::vector<EditorPickRow>> encoding_rows(bool convert, Instant now);
  // The rows of the "Line Endings" picker for the active document.
  std::optional<std::vector<EditorPickRow>> line_ending_rows() const;
  // Applies a chosen row to the active document.
  void editor_picked(const EditorPick& pick, Instant now);
  // After an encoding or line-ending change: written at once when the text
  // is as saved, else told that the next save writes it.
  void write_format_change(const std::string& path, Instant now);
  // The editor's middle click: the primary selection goes to the active
  // document, and only while it stays active.
  void paste_primary_into_document();
  // The path of the active tab's file when it is open and writable.
  std::optional<std::string> active_relative_file() const;

  // ---- tabs the editor area shows (editor_tabs.cpp) ----
  // Shows the tab: its group's active tab, the active group; the active view
  // is bound to its document.
  void activate_tab(std::uint64_t view);
  // The view ids of the group's tabs in order, pinned ones only when asked.
  std::vector<std::uint64_t> group_views(std::uint64_t group, bool include_pinned) const;

  // ---- Find and Replace in Files ----
  search::WindowSearch& search() { return search_; }
  const search::WindowSearch& search() const { return search_; }

  // ---- find bar and prompts ----
  find::Find& find() { return find_; }
  const find::Find& find() const { return find_; }
  // The go-to-line prompt's text; present while the prompt is open.
  std::optional<std::string>& goto_line() { return goto_line_; }
  const std::optional<std::string>& goto_line() const { return goto_line_; }
  // Moves the active document's cursor to the prompt's place, records the
  // place it leaves in the navigation history and closes the prompt. False,
  // changing nothing, without an active document or for text that does not
  // parse.
  bool apply_goto_line();
  // The rename prompt; present while it is open.
  std::optional<RenamePrompt>& rename() { return rename_; }
  const std::optional<RenamePrompt>& rename() const { return rename_; }

  // ---- shutdown ----
  void shutdown(Instant now);

  // ---- language servers (workbench_languages.cpp) ----
  // The tick's language duty: starts the servers the open documents need
  // once the project's language tools are trusted, keeps the documents in
  // sync and schedules the periodic requests; the time until the next one.
  std::optional<Delay> sync_languages(Instant now);
  // Asks every server to shut down and empties the session; the clients
  // are handed back (dropping them lets their orderly stop go on).
  std::vector<core::lsp::Client> stop_languages();
  void restart_language_servers(Instant now);
  void refresh_language_services();
  // Tells every running server of the open documents' changes now; the
  // language features call it before each request about a document.
  void sync_documents();
  void on_language_event(std::uint64_t server, core::lsp::ServerEvent event, Instant now);
  // The offer bar's and the trust dialog's answer.
  void trust_language_tools(bool allow);
  // The trust dialog was answered without "Allow": the tools stay off in
  // this window, and nothing is stored.
  void decline_language_tools() { languages_.decline(); }
  // Opens the trust question for these servers when nobody has answered.
  bool ask_trust(const std::vector<std::string>& names);
  // The server names the active editor's offer bar asks about, or none.
  std::optional<std::vector<std::string>> tools_offer() const;
  // The sentence the language features show when no server can answer for
  // the document.
  std::string why_no_server(std::uint64_t document) const;
  // The status bar's rows, those serving the active document first.
  std::vector<language::ServerStatus> language_status() const;
  // "Show Language Server Status": opens the "Language Servers" list in the
  // window's picker; its rows only inform.
  void show_language_status();
  // After a file operation: the servers that asked hear of it.
  void language_file_events(const std::vector<core::lsp::file_ops::FileEvent>& events);
  // A watcher batch: matched against the servers' watchers on "vem-io".
  void language_watched_files(const std::vector<std::string>& paths);
  // The semantic-token decode job's result for a document.
  void semantic_tokens_ready(language::SemanticTokensDecoded decoded);
  // A document was written to disk under this project-relative path.
  void language_file_saved(const std::string& path);
  // An open document's file got a new name: it is closed on its servers
  // and opened again under the new name by the next sync.
  void language_document_renamed(std::uint64_t document) { languages_.retarget(document); }
  // What the running servers that have the document open offer it, in
  // session order (server id, capabilities): the editor's readers.
  std::vector<std::pair<std::uint64_t, const core::lsp::Capabilities*>> language_capabilities(
      std::uint64_t document) const {
    return languages_.capabilities_for(document);
  }
  // Sends a request of the language features to a running server after
  // the documents are in sync; its answer waits in the session's queue
  // (languages().take_feature_answers()).
  std::optional<std::uint64_t> language_request(std::uint64_t server, std::string method,
                                                core::json::Value params, std::uint64_t document);
  language::LanguageSession& languages() { return languages_; }
  const language::LanguageSession& languages() const { return languages_; }

  // ---- formatting (format/workbench_formatting.cpp) ----
  // "Reformat": the active document, or its one non-empty selection.
  void reformat(Instant now);
  // Starts a formatting job of the open document for the character range
  // (the whole text without one); true when a job was started, and the
  // caller then waits for it. `tell`: the reasons it does not start are
  // shown (the command), or kept quiet (format on save).
  bool start_format(std::uint64_t document,
                    std::optional<std::pair<std::size_t, std::size_t>> range, bool save_after,
                    bool tell, Instant now);
  // Ends the document's job with its result, applied only when the job is
  // the one for that text version and the text has not changed since; the
  // document is written afterwards when the job was to save it.
  void finish_format(std::uint64_t document, std::uint64_t version, format::FormatResult result,
                     Instant now);
  // Whether the open document with that project-relative path has a job.
  bool is_formatting(const std::string& path) const;
  const format::Jobs& format_jobs() const { return format_jobs_; }

  // ---- multi-file edits (workbench/lang_edit) ----
  // Every multi-file edit of a rename, a code action, a server's own request
  // or a review suggestion comes in here: it is checked and planned against
  // the open documents, the files that are not open are read on "vem-io",
  // and the plan is committed (after the rename preview or the suggestion's
  // head check where those apply) or ends in edit_failed. Nothing is written
  // to disk: open documents change in place, one undo step each, and closed
  // files open in tabs with the change unsaved. `encoding` is the unit of
  // the columns of the server that made the edit.
  void begin_workspace_edit(core::lsp::types::WorkspaceEdit edit,
                            core::lsp::PositionEncoding encoding, lang_edit::EditPurpose purpose,
                            Instant now);
  // The read job's answer for a plan: each closed file loaded or the error's
  // text, in the order asked. Dropped when the plan is no longer waiting.
  void edit_files_read(std::uint64_t plan, std::vector<lang_edit::ReadResult> results, Instant now);
  // Checks a plan whose files are all at hand and sends it on: commit,
  // rename preview, or the suggestion's head check.
  void edit_plan_ready(lang_edit::EditPlan plan, Instant now);
  // The files of the plan as they would be applied now, or why not.
  std::expected<std::vector<lang_edit::Ready>, lang_edit::Reason> check_plan(
      const lang_edit::EditPlan& plan) const;
  // Checks the plan once more and applies it; tells the outcome.
  void commit_plan(lang_edit::EditPlan plan, Instant now);
  // The head task's answer for a suggestion's plan.
  void edit_head_read(std::uint64_t plan, lang_edit::HeadResult head, Instant now);
  // Tells why a plan ended: the purpose's sentence as a notification, and a
  // server that asked for the edit hears it as the refusal's reason.
  void edit_failed(const lang_edit::EditPurpose& purpose, std::string_view reason, Instant now);
  // The rename preview's Apply and Cancel: the plan it showed is committed,
  // or ends as "cancelled". Nothing without such a plan.
  void apply_pending_edit(Instant now);
  void cancel_pending_edit(Instant now);
  const lang_edit::EditPlans& edit_plans() const { return edit_plans_; }
  // Reads the project files on "vem-io" as opening them does; the answer is
  // one EditFilesRead message for the plan, the files in the order given.
  void read_edit_files(std::uint64_t plan, std::vector<std::string> paths);
  // Sends "workspace/executeCommand" to a running server after bringing it
  // up to date with the documents; the request carries the documents' text
  // versions, so that an edit the server asks for meanwhile applies only to
  // the text the command saw. Nothing for a server without a live client.
  void run_server_command(std::uint64_t server, core::lsp::types::Command command);

  // ---- tabs and groups (workbench_tabs.cpp) ----
  // Closing asks first when a modified document would lose its last tab.
  void close_view(std::uint64_t view);
  void close_views(std::vector<std::uint64_t> views);
  // Closes without a question; views whose tab is gone are skipped.
  void close_views_now(const std::vector<std::uint64_t>& views);
  // What outlives a document whose last tab closed: its line marks.
  void document_closed(const documents::OpenDocument& document);
  void close_group(std::uint64_t group);
  void close_other_groups();
  void close_other_tabs(std::uint64_t view);
  void close_tabs_to_right(std::uint64_t view);
  void close_all_tabs(std::uint64_t group, bool pinned_too);
  void focus_group(int step);
  void activate_group(std::uint64_t group);
  void split_editor(groups::SplitDirection direction);
  void move_to_group(int step);
  void open_in_other_group();
  void drop_tab(std::uint64_t view, std::uint64_t target,
                std::optional<groups::SplitDirection> direction, std::optional<std::size_t> index);
  void reopen_closed_tab();
  // The maximize command: clears a maximized group, else maximizes the
  // active one when there are two groups or more.
  void toggle_maximized_group();

  // ---- commands (workbench_execute.cpp) ----
  // What the command table's enablement reads of this window now. The parts
  // of subsystems the window does not hold yet stay at their defaults.
  CommandFacts command_facts() const;
  // Nothing when the command may run now, else the sentence that says why.
  std::optional<std::string> command_state(CommandId id) const;
  // The one way a command runs: false (and nothing changes) when it is not
  // available; otherwise it is counted and carried out, and true comes back
  // whatever the operation it calls reports.
  bool execute(CommandId id, Platform& platform, Instant now);
  // A palette run after execute returned true: added to the shared command
  // history (unless the commandHistory setting is off or the command clears
  // the history) and saved on "vem-io".
  void record_command(CommandId id);
  // Empties the shared command history, saves it on "vem-io" and tells the
  // user at once.
  void clear_command_history(Instant now);
  // The folder a new project is offered in: the first recent project's
  // parent that is a directory, else HOME, else "".
  std::string default_projects_folder() const;
  // The pages that cover the window; commands open them, their views close
  // them.
  WindowPages& pages() { return pages_; }
  const WindowPages& pages() const { return pages_; }
  void note_executed(std::string command) {
    ++executed_commands_;
    last_command_ = std::move(command);
  }
  std::uint64_t executed_commands() const { return executed_commands_; }
  const std::optional<std::string>& last_command() const { return last_command_; }

  // ---- pickers (pickers.cpp, quick_open_fill.cpp, catalogue.cpp) ----
  // The window's one open list choice; opening another replaces it. Views
  // change only its selected, unselected and tab fields.
  std::optional<picker::Picker>& picker() { return picker_; }
  const std::optional<picker::Picker>& picker() const { return picker_; }
  // The command palette with the text already typed.
  void open_command_palette_with(const std::string& text);
  // The open picker's new text: re-ranked, or refilled by its owner.
  void set_picker_query(std::string text, Instant now);
  // Carries out the row at the position (within the visible rows; none: the
  // highlighted one). A row with a hint is only told.
  void accept_picker(std::optional<std::size_t> position, Platform& platform, Instant now);
  void close_picker();
  // What the picker view asked for during the frame.
  void apply_picker(const picker::PickerAction& action, Instant now);
  // Quick open ("Files"), Search Everywhere and "Recent Files"; nothing
  // without an open project.
  void open_quick_open(Instant now);
  void open_search_everywhere(Instant now);
  void open_recent_files(Instant now);
  // Refill the open Files or Recent Files picker, or Search Everywhere.
  void refresh_file_picker(Instant now);
  void refresh_everywhere(bool request_symbols, Instant now);
  // "Symbols in Project…": opens the picker that sends each text typed as a
  // project symbol query, or tells why no language server can answer.
  void workspace_symbols(Instant now);
  // Sends a project symbol query; only the newest one's answer is used.
  void ask_workspace_symbols(const std::string& query);
  // The rows of a project symbol answer go to the open Search Everywhere or
  // "Symbols in Project"; with another picker, or none, they are dropped.
  void deliver_workspace_symbols(std::vector<language::SymbolRow> rows, Instant now);
  // Search Everywhere's symbol rows, as the last answer gave them.
  const std::vector<picker::PickItem>& everywhere_symbols() const { return everywhere_symbols_; }
  // The ranking boost of open and recently active files.
  std::map<std::string, std::int64_t, std::less<>> file_boost() const;
  // The row of a file: its name, and its folder after the prefix.
  static picker::PickItem file_item(const std::string& path, const picker::FileQuery& query,
                                    std::string_view prefix);
  // A row of "Recent Files" forgotten with Shift+Delete.
  void forget_recent_entry(std::size_t position, Instant now);
  // The file catalogue quick open ranks.
  const picker::FileCatalogue& file_catalogue() const { return catalogue_; }
  void start_catalog();
  void catalog_built(std::uint64_t epoch, std::uint64_t generation);
  void catalog_changes(std::vector<std::string> paths, bool rescan);
  void catalog_watch_settled();

  // ---- project explorer (workbench_explorer.cpp) ----
  explorer::Explorer* explorer() { return explorer_.model ? &*explorer_.model : nullptr; }
  const explorer::Explorer* explorer() const {
    return explorer_.model ? &*explorer_.model : nullptr;
  }
  std::optional<FileClipboard>& file_clipboard() { return explorer_.file_clipboard; }
  const std::optional<FileClipboard>& file_clipboard() const { return explorer_.file_clipboard; }
  // The text for the system clipboard, taken by the shell once.
  std::optional<std::string> take_clipboard_out() {
    return std::exchange(explorer_.clipboard_out, std::nullopt);
  }
  // The "explorer.filter" command's request, taken by the panel once.
  bool take_filter_focus_request() { return std::exchange(explorer_.filter_focus_request, false); }
  bool filter_focus_requested() const { return explorer_.filter_focus_request; }
  const std::optional<std::string>& last_revealed() const { return explorer_.last_revealed; }
  // Lists the folders (already marked pending) on "vem-io"; each answer
  // comes back as a DirListed message. Nothing without a project.
  void list_dirs(std::vector<std::string> folders);
  // Carries out an effect of the explorer model: folders to list, a file to
  // open in the editor.
  void explorer_effect(explorer::Effect effect);
  // The explorer's own reason why a command cannot run now.
  std::optional<std::string> explorer_command_state(CommandId id) const;
  // What the selection-based commands act on.
  std::vector<explorer::FilterMatch> explorer_targets();
  // The filter field's text: blanks remove the filter; a filter that cannot
  // be built yet is told and the old one stays.
  void set_explorer_filter(std::string_view text, Instant now);
  // Shows the active editor file in the tree.
  void reveal_active_in_explorer();
  // Shows a project entry in the desktop's file manager.
  void reveal_entry(const std::string& path, Platform& platform, Instant now);

  // ---- state that views and tests read and change ----
  app::WindowId window_id() const { return window_id_; }
  app::Shared& shared() { return shared_; }
  std::uint64_t epoch() const { return epoch_; }
  const core::config::Settings& settings() const { return settings_; }
  std::uint64_t settings_revision() const { return settings_revision_; }
  std::uint64_t keymap_revision() const { return keymap_revision_; }
  const core::config::KeymapEntries& user_keymap() const { return user_keymap_; }
  const core::config::LayoutState& layout() const { return layout_; }
  // Every layout change goes through here, so the tick saves it 400 ms later.
  void set_layout(core::config::LayoutState layout, Instant now);
  notify::Notifications& notifications() { return notifications_; }
  const std::optional<OpenProject>& open_project_record() const { return project_; }
  const std::shared_ptr<const core::workspace::Workspace>& workspace() const { return workspace_; }
  documents::Documents& documents() { return *parts_.documents; }
  const documents::Documents& documents() const { return *parts_.documents; }
  navigation::Navigation& navigation() { return navigation_; }
  // The cursor's place in the active document, when it is open and writable.
  std::optional<navigation::Location> active_location();
  // Every bookmark of the project: the stored ones of files that are not
  // open and the marks of the open documents, sorted by path and line.
  std::vector<documents::Bookmark> bookmarks() const;
  bool has_bookmarks() const;
  std::vector<documents::Bookmark>& stored_bookmarks() { return stored_bookmarks_; }
  // A file has loaded into a document: it takes the tabs that waited for it
  // (else a new tab in the active group) and its stored line marks. A path
  // already open keeps its document and is shown.
  void add_loaded(documents::OpenDocument document);
  // A just-opened file's restored tabs get their saved caret, folds and
  // first line in view.
  void restore_tab(const std::string& path);
  const std::optional<std::pair<forms::Dialog, Continuation>>& question() const {
    return question_;
  }
  const std::optional<Pending>& pending() const { return pending_; }
  FileOps& file_ops() { return file_ops_; }
  const FileOps& file_ops() const { return file_ops_; }
  forms::FormSlot& form() { return form_; }
  std::optional<core::process::Cancel>& clone_cancel() { return clone_cancel_; }
  const FontState& fonts() const { return fonts_; }
  std::optional<Instant> git_refresh_due() const { return git_refresh_due_; }
  bool git_refresh_running() const { return git_refresh_running_; }
  // The project's git state as the refreshes found it; none without a refresh part.
  const git::GitState* git_state() const { return parts_.git ? parts_.git->state() : nullptr; }
  // Asks for a git status refresh after `delay` (now when none).
  void refresh_git(Instant now, Delay delay = Delay::zero()) { git_refresh_due_ = now + delay; }
  bool close_confirmed() const { return close_confirmed_; }
  bool watching() const { return watcher_ != nullptr; }
  bool tests_allowed() const { return tests_allowed_; }
  void clear_close_confirmed() { close_confirmed_ = false; }
  std::uint64_t dropped_seam_messages() const { return dropped_seam_messages_; }
  const std::vector<std::string>& recent_files() const { return recent_files_; }
  // "Clear Recent Files": the list emptied and written.
  void clear_recent_files(Instant now);
  // An entry removed from the Recent Files picker: every occurrence of the
  // path leaves the list, which is written at once.
  void forget_recent_file(std::string_view path);
  // The find-in-files panel remembered a query: its list is the window's
  // query history, written when the searchHistory setting is on.
  void set_search_history(std::vector<std::string> queries);
  // "Clear Search History": the window's queries at once, and the stored
  // queries of every project in the background; the answer is told.
  void clear_search_history();
  // A project removed from the recent projects, written to state.json at once.
  void remove_recent(const std::string& path);
  const std::vector<std::string>& search_history() const { return search_history_; }
  const std::vector<app::AgentSummary>& agent_summaries() const { return agent_summaries_; }

 private:
  Workbench(app::Shared shared, app::WakerHandle waker, WorkbenchOptions options,
            std::pair<Inbox, InboxReceiver> channel);

  void notify(std::uint8_t level, const std::string& text, Instant now);
  // The parts of execute (workbench_execute.cpp); each returns false for a
  // command it does not carry out.
  bool run_window_command(CommandId id, Platform& platform, Instant now);
  bool run_editor_command(CommandId id, Platform& platform, Instant now);
  bool run_group_command(CommandId id);
  bool run_explorer_command(CommandId id, Instant now);
  void open_explorer();
  void handle_dir_listed(std::unique_ptr<SeamPayload> payload, Instant now);
  void explorer_notes_changes(const ChangeBatch& batch, Instant now);
  // The automatic reveal and the due re-listing of changed folders.
  std::optional<Delay> explorer_pass(Instant now);
  void explorer_uses_settings(const core::config::Settings& before);
  void handle_trashed(TrashAnswer answer, Instant now);
  // The file operations' own steps (workbench/fileops).
  void start_trash_op(const std::vector<next::TrashEntry>& entries, Instant now);
  void finish_trash_op(Instant now);
  void run_on_file_worker(std::uint64_t op, Job job, bool through_io);
  void apply_planned(fileops::event::Planned planned, Instant now);
  void apply_executed(fileops::event::Executed executed, Instant now);
  void apply_created(fileops::event::CreateFinished finished, Instant now);
  void apply_renamed(fileops::event::RenameFinished finished, Instant now);
  void drop_file_op(std::string_view text, std::uint8_t level, Instant now);
  std::vector<fileops::DocumentFacts> document_facts() const;
  // The window's explorer model, file clipboard and listing as the file
  // operations reach them (fileops_explorer_link.cpp).
  explorer::Explorer* file_op_explorer();
  std::optional<explorer::FileClipboard>* file_op_clipboard();
  void file_op_list_dirs(std::vector<std::string> folders);
  void handle_files_changed(ChangeBatch batch, Instant now);
  void handle_clone_finished(Message& message, Instant now);
  // The clone form's account, owner and repository lists and its progress
  // lines as they arrive.
  void take_clone_list(Message& message);
  void handle_file_loaded(FileLoaded loaded, Instant now);
  // Applies the waiting caret placement when it is for this open file.
  void place_goto(const std::string& path);
  void handle_parsed(Parsed parsed);
  void handle_saved(Saved saved, Instant now);
  void handle_disk_checked(DiskChecked checked, Instant now);
  void handle_reloaded_as(ReloadedAs reloaded, Instant now);
  void handle_compare_ready(CompareReady ready, Instant now);
  std::optional<Delay> autosave_pass(Instant now);
  // The git change marks: the committed texts read and the marks computed
  // when due; the time until the next pause in typing ends.
  std::optional<Delay> tick_git_marks(Instant now);
  void git_marks_message(Message& message);
  // Whether a write of the document would be deferred by the running file
  // operation.
  bool write_waits_for_op(const std::string& path) const;
  void follow_shared_settings();
  void follow_shared_keymap();
  // Takes new (normalised) settings as the window's own. The reactions of the
  // subsystems that read settings outside drawing land with those subsystems.
  void use_settings(core::config::Settings settings);
  bool settings_saved(core::Result<std::pair<core::config::Settings, std::uint64_t>> saved,
                      Instant now);
  void show_update_notices(Instant now);
  void stop_languages_and_wait(Instant now);
  // The window as the language session sees it. Const readers only read
  // through it.
  language::LanguageWindow language_window() const;
  bool run_language_command(CommandId id, Instant now);
  // The tick's formatting duty: cancels runs whose document changed or
  // closed and ends language-server jobs past their time; the time until
  // the next such deadline.
  std::optional<Delay> format_sweep(Instant now);
  // Asks the first able language server to format; false when none took it.
  bool format_with_server(const documents::OpenDocument& document,
                          std::optional<std::pair<std::size_t, std::size_t>> range,
                          std::optional<std::string> reason, bool save_after, bool tell,
                          Instant now);
  // Whether "formatOnSave" applies now: the project file's Boolean, else the
  // setting.
  bool format_on_save() const;
  // A save of the document asked for while it is being formatted: the job
  // writes it when it ends. False without a job.
  bool save_after_format(const std::string& path);
  void end_file_op_for_close();
  void start_watcher(const std::string& workspace_id, const std::filesystem::path& root);
  void publish_agents(Instant now);
  std::optional<Delay> start_git_refresh(Instant now);
  void note_active_document();
  void restore_editor_layout(const core::project::ProjectState& state);
  // The saved form of a Document tab; none when it is not to be saved.
  std::optional<core::project::ViewState> describe_view(const groups::Tab& tab) const;
  bool is_project_file(const std::string& path) const;
  // Reopening a closed tab whose file is not open: the file is to be opened
  // into `target` at the tab's old index and pinned flag. Opening files is
  // not part of the window yet; this is the one place that joins it.
  void open_closed_file(const groups::ClosedTab& closed, std::uint64_t target);
  void save_recent_files();
  picker::CatalogueContext catalogue_context();
  // Refills an open file picker whose catalogue changed since it was last
  // filled, at most every 120 ms; the wait until the next look.
  std::optional<Delay> picker_duty(Instant now);
  void install_picker(picker::Picker picker);
  // The encoding, line-ending and theme pickers; false for another command.
  bool open_choice_picker(CommandId id, Instant now);
  std::vector<CommandId> recent_commands() const;
  void save_search_history();
  images::DecodeContext image_context() const {
    return images::DecodeContext{workspace_, inbox_, epoch_, starter_};
  }
  large::LargeContext large_context() const {
    return large::LargeContext{workspace_, inbox_, epoch_, starter_};
  }

  app::Shared shared_;
  app::WindowId window_id_;
  core::config::ConfigStore config_;
  core::config::Settings settings_;
  std::uint64_t settings_revision_ = 0;
  core::config::KeymapEntries user_keymap_;
  std::uint64_t keymap_revision_ = 0;
  core::config::LayoutState layout_;
  std::optional<Instant> layout_changed_at_;
  notify::Notifications notifications_;

  Inbox inbox_;
  InboxReceiver receiver_;
  std::uint64_t epoch_ = 0;
  // Goes after every member that starts threads or stops their work, and
  // joins the window's threads.
  core::process::ThreadSet threads_;
  ThreadStarter starter_;
  IoWorker io_;
  IoWorker parse_;
  IoWorker diff_;
  IoWorker fileops_;
  OwnedRuntime runtime_;

  WindowParts parts_;
  core::workspace::WorkspaceManager workspaces_;
  std::shared_ptr<const core::workspace::Workspace> workspace_;
  std::optional<OpenProject> project_;
  std::vector<documents::Bookmark> stored_bookmarks_;
  std::vector<documents::StoredBreakpoint> stored_breakpoints_;
  // The saved state of restored tabs whose files have not loaded yet.
  std::map<std::uint64_t, core::project::ViewState> restore_views_;
  navigation::Navigation navigation_;
  documents::DocumentsNavigation navigation_documents_;
  std::optional<std::pair<forms::Dialog, Continuation>> question_;
  std::optional<Pending> pending_;
  forms::FormSlot form_;
  std::optional<core::process::Cancel> clone_cancel_;
  FileOps file_ops_;
  // The forms' work and the tickets of the forms it was started from.
  std::shared_ptr<forms::FileForms> file_forms_;
  std::shared_ptr<forms::GitHubForms> github_forms_;
  std::shared_ptr<forms::CloneForms> clone_forms_;
  std::filesystem::path gh_program_;
  // The form a create or rename started from, and whether it makes a folder.
  std::optional<std::pair<forms::FormTicket, bool>> file_op_form_;
  std::vector<std::pair<std::string, std::optional<std::uint64_t>>> trash_queue_;
  FontState fonts_;
  std::uint64_t font_generation_[2] = {0, 0};
  std::vector<std::string> font_wanted_[2];
  bool fonts_flag_ = true;  // the family texts are to be looked at again
  std::optional<Instant> git_refresh_due_;
  bool git_refresh_running_ = false;
  std::vector<std::string> recent_files_;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> last_edit_stamp_;
  std::optional<std::string> last_active_document_;
  std::vector<std::string> search_history_;
  std::unique_ptr<SeamPayload> watcher_;  // the project's file watcher
  std::optional<std::string> apk_pick_;
  std::optional<std::pair<std::string, std::string>> logcat_export_;
  std::optional<std::string> primary_text_;
  std::optional<PasteTarget> primary_paste_;
  std::optional<PasteTarget> clipboard_target_;
  std::optional<PasteTarget> primary_target_;
  std::vector<app::AgentSummary> agent_summaries_;
  std::uint64_t executed_commands_ = 0;
  WindowPages pages_;
  std::optional<std::string> last_command_;
  bool skip_agents_question_ = false;
  bool close_confirmed_ = false;
  bool tests_allowed_ = false;
  std::uint64_t dropped_seam_messages_ = 0;
  images::ImageStates images_;
  large::LargeViews large_;
  DocumentIoState doc_io_;
  find::Find find_;
  search::WindowSearch search_{*this};
  std::optional<std::string> goto_line_;
  std::optional<RenamePrompt> rename_;
  language::LanguageSession languages_;
  format::Jobs format_jobs_;
  lang_edit::EditPlans edit_plans_;
  std::optional<picker::Picker> picker_;
  picker::FileCatalogue catalogue_;
  std::optional<Instant> picker_filled_at_;
  std::vector<picker::PickItem> everywhere_symbols_;
  // The text Search Everywhere last asked symbols for.
  std::optional<std::string> everywhere_asked_;
  WindowExplorer explorer_;
};

}  // namespace vem::workbench::session
