#include "workbench/session/workbench.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include "core/config/font_families.h"
#include "core/config/project_lists.h"
#include "core/config/recent_files.h"
#include "core/config/search_history.h"
#include "core/fileops/real_entry.h"
#include "core/log/log.h"
#include "core/project/project.h"
#include "core/runtime/process_identity.h"
#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "core/workspace/canonical_path.h"
#include "workbench/documents/bookmarks.h"
#include "workbench/explorer/explorer_snapshot.h"
#include "workbench/git/git_state.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/log_target.h"
#include "workbench/session/persist/editor_layout.h"
#include "workbench/session/process_end.h"
#include "workbench/session/recent_lists.h"
#include "workbench/session/snapshot_compare.h"

namespace vem::workbench::session {

namespace cfg = core::config;
namespace pj = core::project;
namespace log = core::log;

namespace {

std::optional<Delay> earliest(std::optional<Delay> a, std::optional<Delay> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

Delay remaining(Instant due, Instant now) {
  return due > now ? due - now : Delay::zero();
}

// An address the browser may be given: "https://" and no control or white
// space character anywhere.
bool acceptable_url(std::string_view url) {
  if (!url.starts_with("https://")) return false;
  for (std::size_t offset = 0; offset < url.size();) {
    core::unicode::DecodedScalar scalar = core::unicode::decode_utf8(url, offset);
    if (scalar.length == 0) return false;
    if (core::unicode::is_control_char(scalar.scalar) ||
        core::unicode::is_white_space(scalar.scalar)) {
      return false;
    }
    offset += scalar.length;
  }
  return true;
}

// The boxed payload of a message when it is of type T.
template <typename T>
T* unbox(Message& message) {
  auto* box = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload);
  return box != nullptr ? dynamic_cast<T*>(box->get()) : nullptr;
}

// Kills a server that outlived its shutdown: its whole process group when it
// leads one of its own, else the process alone, so the kill never reaches a
// group the server merely belongs to (ours, for one).
void kill_server(std::int32_t pid, std::optional<std::uint64_t> start_time) {
  if (pid < 2 || pid == ::getpid()) return;
  if (start_time && core::runtime::start_time(static_cast<std::uint32_t>(pid)) != start_time) {
    return;
  }
  if (::getpgid(pid) == pid) {
    ::killpg(pid, SIGKILL);
  } else {
    ::kill(pid, SIGKILL);
  }
}

}  // namespace

// ---- construction -----------------------------------------------------------------

std::unique_ptr<Workbench> Workbench::in_app(app::Shared shared, app::WakerHandle waker,
                                             WorkbenchOptions options) {
  auto channel = make_inbox(waker, shared);
  return std::unique_ptr<Workbench>(
      new Workbench(std::move(shared), std::move(waker), std::move(options), std::move(channel)));
}

Workbench::Workbench(app::Shared shared, app::WakerHandle waker, WorkbenchOptions options,
                     std::pair<Inbox, InboxReceiver> channel)
    : shared_(std::move(shared)),
      config_(shared_.config()),
      inbox_(std::move(channel.first)),
      receiver_(std::move(channel.second)),
      starter_(options.starter ? std::move(options.starter) : core::process::starter_of(threads_)),
      io_(IoWorker::start("vem-io", starter_)),
      parse_(IoWorker::start("vem-parse", starter_)),
      diff_(IoWorker::start("vem-diff", starter_)),
      fileops_(IoWorker::start("vem-fileops", starter_)),
      parts_(std::move(options.parts)),
      navigation_documents_(
          *parts_.documents, [this](const std::string& path) { return is_project_file(path); },
          [this](const std::string& path, std::uint64_t group) { open_file_in(path, group); }) {
  gh_program_ = std::move(options.gh_program);
  // Copies of the shared settings and of the state's layout.
  std::tie(settings_, settings_revision_) = shared_.settings();
  layout_ = shared_.state().layout;
  // Registration of the window and of its waker.
  window_id_ = shared_.add_window();
  shared_.set_window_waker(window_id_, std::move(waker));
  // Key bindings as they are on disk now.
  shared_.reload_user_keymap();
  std::tie(user_keymap_, keymap_revision_) = shared_.user_keymap();
  search_.set_thread_starter(starter_);
}

Workbench::~Workbench() {
  // Builds and a file operation that can take long are told to stop; the
  // runtime stops and the workers' queues close as their members go, and
  // `threads_` joins every thread of the window after them.
  catalogue_.reset();
  large_.clear();
  if (file_ops_.running) file_ops_.running->cancel.cancel();
}

// ---- messages -----------------------------------------------------------------------

void Workbench::notify(std::uint8_t level, const std::string& text, Instant now) {
  const std::uint64_t secs = level == notify::kError     ? notify::kErrorSecs
                             : level == notify::kWarning ? notify::kWarningSecs
                                                         : notify::kInfoSecs;
  notifications_.push_for(level, text, now, secs);
}

void Workbench::handle(Message message, Instant now) {
  if (carries_epoch(message.kind) && message.epoch != epoch_) return;
  switch (message.kind) {
    case MessageKind::FolderPicked: {
      auto* picked = std::get_if<PickedPath>(&message.payload);
      if (picked == nullptr || !picked->path) return;
      std::optional<std::filesystem::path> repository = pj::enclosing_repository(*picked->path);
      if (!repository) {
        open_project(*picked->path, now);
        return;
      }
      ask(forms::Dialog::open_repository_root(pj::Project(*picked->path).folder_name(),
                                              pj::Project(*repository).folder_name()),
          next::OpenFolderOrRepository{*picked->path, *repository});
      return;
    }
    case MessageKind::ClipboardText:
    case MessageKind::PrimaryText: {
      std::optional<PasteTarget>& waiting =
          message.kind == MessageKind::ClipboardText ? clipboard_target_ : primary_target_;
      std::optional<PasteTarget> target = std::exchange(waiting, std::nullopt);
      auto* text = std::get_if<PickedText>(&message.payload);
      if (target) parts_.documents->paste_text(*target, text ? text->text : std::nullopt);
      return;
    }
    case MessageKind::FallbackFontLoaded: {
      auto* loaded = std::get_if<FallbackFace>(&message.payload);
      const bool found = loaded != nullptr && loaded->face.has_value();
      log::info(kLogTarget, "fallback font", {log::field("found", found)});
      fonts_.fallback_done = true;
      fonts_.fallback_state = FontState::Fallback::Answered;
      if (found) {
        fonts_.fallback = std::move(*loaded->face);
        ++fonts_.changes;
      }
      return;
    }
    case MessageKind::FontFamilyLoaded: {
      auto* loaded = std::get_if<FamilyLoad>(&message.payload);
      if (loaded == nullptr) return;
      const auto role = static_cast<std::size_t>(loaded->role);
      if (loaded->generation != font_generation_[role]) return;
      const char* role_name = loaded->role == FontRole::Editor ? "editor" : "terminal";
      if (loaded->data) {
        log::info(kLogTarget, "font loaded",
                  {log::field("role", role_name), log::field("family", loaded->data->name)});
      } else {
        log::info(kLogTarget, "no such font installed; using the bundled font",
                  {log::field("role", role_name), log::field("wanted", loaded->wanted)});
      }
      fonts_.set(loaded->role, std::move(loaded->data));
      return;
    }
    case MessageKind::Trashed:
      if (auto* answer = std::get_if<TrashAnswer>(&message.payload)) {
        handle_trashed(std::move(*answer), now);
      }
      return;
    case MessageKind::CloneFinished:
      handle_clone_finished(message, now);
      return;
    case MessageKind::CloneAccountsLoaded:
    case MessageKind::CloneOwnersLoaded:
    case MessageKind::CloneReposLoaded:
    case MessageKind::CloneProgress:
      take_clone_list(message);
      return;
    case MessageKind::FileOpUpdate:
      if (auto* payload = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload)) {
        if (auto* update = dynamic_cast<fileops::FileOpMessage*>(payload->get())) {
          handle_file_op(update->op, std::move(update->event), now);
        }
      }
      return;
    case MessageKind::ParentPicked: {
      auto* picked = std::get_if<PickedPath>(&message.payload);
      if (picked != nullptr && picked->path && picked->form) {
        forms::write_picked_folder(form_, *picked->form, *picked->path);
      }
      return;
    }
    case MessageKind::GitStatusLoaded: {
      git_refresh_running_ = false;
      auto* loaded = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload);
      if (loaded == nullptr) return;
      if (const auto* read = dynamic_cast<const git::Loaded*>(loaded->get())) {
        if (explorer::Explorer* tree = explorer()) tree->set_tracked_ignored(read->tracked_ignored);
      }
      if (parts_.git) parts_.git->apply(std::move(*loaded));
      return;
    }
    case MessageKind::ProjectCreated: {
      auto* created = std::get_if<ProjectMade>(&message.payload);
      if (created == nullptr) return;
      // A project whose form was closed meanwhile is still opened: the folder
      // exists now. Only that very form closes.
      if (form_.current(created->form)) form_.close();
      if (created->git_init_error) {
        notify(notify::kWarning,
               fmt::format("The project was created, but git init failed: {}",
                           *created->git_init_error),
               now);
      }
      open_project(created->folder, now);
      return;
    }
    case MessageKind::WatcherStarted: {
      auto* started = std::get_if<WatcherStart>(&message.payload);
      if (started == nullptr || !project_ || started->root != project_->root) return;
      if (started->error) {
        notify(
            notify::kWarning,
            fmt::format("File watching is unavailable; external changes will not be detected. {}",
                        *started->error),
            now);
      } else {
        log::info(
            kLogTarget, "watching workspace",
            {log::field(
                "elapsed_ms",
                std::chrono::duration_cast<std::chrono::milliseconds>(started->elapsed).count())});
      }
      if (started->watcher) watcher_ = std::move(started->watcher);
      if (parts_.watching) parts_.watching->settled();
      catalog_watch_settled();
      return;
    }
    case MessageKind::DirListed:
      if (auto* payload = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload)) {
        handle_dir_listed(std::move(*payload), now);
      }
      return;
    case MessageKind::FilesChanged:
      if (auto* batch = std::get_if<ChangeBatch>(&message.payload)) {
        handle_files_changed(std::move(*batch), now);
      }
      return;
    case MessageKind::SearchHistoryCleared: {
      auto* answer = std::get_if<HistoryCleared>(&message.payload);
      if (answer != nullptr && answer->error) {
        notify(notify::kError, "Cannot remove the search history: " + *answer->error, now);
      } else {
        notify(notify::kInfo, "Search history cleared.", now);
      }
      return;
    }
    case MessageKind::RipgrepDetected:
    case MessageKind::SearchUpdate:
    case MessageKind::BufferMatches:
    case MessageKind::ReplacePlanned:
    case MessageKind::ReplaceApplied:
    case MessageKind::ReplaceUndone:
      search_.handle(message, now);
      return;
    case MessageKind::ImageDecoded:
      if (auto* box = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload)) {
        images_.decoded(std::move(*box), image_context());
      }
      return;
    case MessageKind::LargeFileIndexed:
      if (auto* box = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload)) {
        large_.apply(std::move(*box), large_context());
      }
      return;
    case MessageKind::FileLoaded:
      if (auto* loaded = unbox<FileLoaded>(message)) handle_file_loaded(std::move(*loaded), now);
      return;
    case MessageKind::ParseFinished:
      if (auto* parsed = unbox<Parsed>(message)) handle_parsed(std::move(*parsed));
      return;
    case MessageKind::DocumentSaved:
      if (auto* saved = unbox<Saved>(message)) handle_saved(std::move(*saved), now);
      return;
    case MessageKind::DiskChecked:
      if (auto* checked = unbox<DiskChecked>(message)) {
        handle_disk_checked(std::move(*checked), now);
      }
      return;
    case MessageKind::ReloadedWithEncoding:
      if (auto* reloaded = unbox<ReloadedAs>(message)) {
        handle_reloaded_as(std::move(*reloaded), now);
      }
      return;
    case MessageKind::RevisionCompared:
      if (auto* ready = unbox<CompareReady>(message)) handle_compare_ready(std::move(*ready), now);
      return;
    case MessageKind::ProjectSaveFailed: {
      auto* failure = std::get_if<SaveFailure>(&message.payload);
      const std::string error = failure != nullptr ? failure->error : std::string();
      log::warn(kLogTarget, "cannot save the project state", {log::field("error", error)});
      if (project_ && !project_->save_error_shown) {
        project_->save_error_shown = true;
        notify(notify::kWarning,
               fmt::format("Cannot save the open tabs and layout of this project: {}", error), now);
      }
      return;
    }
    case MessageKind::LanguageServerEvent:
      // The dispatch dropped events of servers of an earlier project.
      if (auto* event = unbox<language::LanguageEvent>(message)) {
        on_language_event(event->server, std::move(event->event), now);
      }
      return;
    case MessageKind::WatchedFilesMatched:
      if (auto* matched = unbox<language::WatchedFilesMatched>(message)) {
        languages_.send_watched_files(matched->changes);
      }
      return;
    case MessageKind::SemanticTokens:
      if (auto* decoded = unbox<language::SemanticTokensDecoded>(message)) {
        semantic_tokens_ready(std::move(*decoded));
      }
      return;
    case MessageKind::CatalogBuilt:
      if (auto* box = std::get_if<std::unique_ptr<SeamPayload>>(&message.payload)) {
        if (const auto* built = dynamic_cast<const picker::CatalogBuiltPayload*>(box->get())) {
          catalog_built(message.epoch, built->generation);
        }
      }
      return;
    case MessageKind::CatalogRebuildNeeded:
      start_catalog();
      return;
    case MessageKind::BaselineRead:
    case MessageKind::MarksComputed:
      git_marks_message(message);
      return;
    case MessageKind::FormatFinished:
      // The dispatch dropped the runs of a project closed since they began.
      if (auto* finished = unbox<format::FormatFinished>(message)) {
        finish_format(finished->document, finished->version, std::move(finished->result), now);
      }
      return;
    case MessageKind::EditFilesRead:
      if (auto* read = unbox<lang_edit::EditFilesRead>(message)) {
        edit_files_read(read->plan, std::move(read->files), now);
      }
      return;
    case MessageKind::EditHeadRead:
      if (auto* head = unbox<lang_edit::EditHeadRead>(message)) {
        edit_head_read(head->plan, std::move(head->head), now);
      }
      return;
    // Kinds whose handlers belong to subsystems that have not landed yet: the
    // payload is released and the drop is logged.
    case MessageKind::TaskEvent:
    case MessageKind::RuntimeScanned:
    case MessageKind::RuntimeCleaned:
    case MessageKind::ClaudeDetected:
    case MessageKind::McpRequest:
    case MessageKind::BackgroundSessionChecked:
    case MessageKind::GitHubStatusProbed:
    case MessageKind::GitHubUpdate:
    case MessageKind::GitTaskEvent:
    case MessageKind::HistoryLoaded:
    case MessageKind::RunTargetsFound:
    case MessageKind::BranchesLoaded:
    case MessageKind::BranchSwitched:
    case MessageKind::BranchOpFinished:
    case MessageKind::CommitInfoRead:
    case MessageKind::CommitFinished:
    case MessageKind::BranchReportLoaded:
    case MessageKind::AgentReported:
    case MessageKind::AndroidUpdate:
    case MessageKind::TerminalTitle:
    case MessageKind::TerminalOutput:
    case MessageKind::TerminalExited:
    case MessageKind::ShellMarkers:
    case MessageKind::ProfileResolved:
    case MessageKind::ProfileEditorResult:
    case MessageKind::RunExited:
    case MessageKind::RunEnvReady:
    case MessageKind::RunTasksFound:
    case MessageKind::DebugMessage:
    case MessageKind::DebugClosed:
    case MessageKind::TestsDiscovered:
    case MessageKind::VitestReportRead:
      ++dropped_seam_messages_;
      log::debug(kLogTarget, "message kind has no handler in this build",
                 {log::field("kind", kind_name(message.kind))});
      return;
  }
}

void Workbench::handle_trashed(TrashAnswer answer, Instant now) {
  if (answer.file_op) {
    file_op_trashed(*answer.file_op, std::move(answer.path), std::move(answer.error), now);
    return;
  }
  if (answer.error) {
    notify(notify::kError,
           fmt::format("Could not move {} to the trash: {}", answer.path, *answer.error), now);
    return;
  }
  git_refresh_due_ = now;
}

void Workbench::handle_files_changed(ChangeBatch batch, Instant now) {
  if (!project_ || batch.root != project_->root) return;
  // The program saving its own state is no change for anyone.
  if (!batch.rescan && !batch.git &&
      std::all_of(batch.paths.begin(), batch.paths.end(),
                  [](const std::string& path) { return pj::is_local_state(path); })) {
    return;
  }
  explorer_notes_changes(batch, now);
  ChangeFollowers& followers = *parts_.followers;
  followers.explorer_changes(batch, settings_.explorer_exclude, now);
  followers.follow_command_changes(batch.paths, now);
  followers.run_watch(batch.paths, batch.rescan, now);
  followers.language_watched_files(batch.paths);
  language_watched_files(batch.paths);
  followers.catalog_changes(batch.paths, batch.rescan);
  catalog_changes(batch.paths, batch.rescan);
  // A stream of batches keeps pushing the refresh back until the disk is quiet.
  git_refresh_due_ =
      now + (batch.git ? std::chrono::milliseconds(150) : std::chrono::milliseconds(400));
  // A file operation's own paths are left alone: it changes them on purpose
  // and the documents follow it when it ends.
  for (const std::string& path : parts_.documents->open_paths()) {
    if (file_op_locked(path)) continue;
    const bool affected =
        batch.rescan ||
        std::any_of(batch.paths.begin(), batch.paths.end(), [&](const std::string& changed) {
          return path == changed || (path.starts_with(changed) && path[changed.size()] == '/');
        });
    if (!affected) continue;
    parts_.documents->check_disk(path);
    check_disk(path);
  }
  large_.changed(batch.paths, batch.rescan, large_context());
  images_changed(batch.paths, batch.rescan);
}

// ---- runtime ------------------------------------------------------------------------

std::shared_ptr<AsyncRuntime> Workbench::runtime_handle() {
  if (runtime_.runtime) return runtime_.runtime;
  core::Result<std::shared_ptr<AsyncRuntime>> built = AsyncRuntime::start(starter_);
  if (!built) {
    log::error(kLogTarget, "cannot start the async runtime", {log::field("error", built.error())});
    return nullptr;
  }
  runtime_.runtime = std::move(*built);
  return runtime_.runtime;
}

core::Status Workbench::spawn_async(std::move_only_function<void()> task) {
  std::shared_ptr<AsyncRuntime> runtime = runtime_handle();
  if (!runtime) return core::fail(core::CoreError::Other{"the async runtime cannot start"});
  auto shared_task = std::make_shared<std::move_only_function<void()>>(std::move(task));
  asio::post(runtime->executor(), [shared_task] { (*shared_task)(); });
  return {};
}

void Workbench::update_tasks_in_background(
    std::move_only_function<std::unique_ptr<SeamPayload>()> work) {
  shared_.run_task_update([work = std::move(work), inbox = inbox_]() mutable {
    inbox.send(Message::seam(MessageKind::TaskEvent, 0, work()));
  });
}

// ---- tick ---------------------------------------------------------------------------

void Workbench::follow_shared_settings() {
  auto [settings, revision] = shared_.settings();
  if (revision == settings_revision_) return;
  settings_revision_ = revision;
  use_settings(std::move(settings));
}

void Workbench::follow_shared_keymap() {
  auto [keymap, revision] = shared_.user_keymap();
  if (revision == keymap_revision_) return;
  user_keymap_ = std::move(keymap);
  keymap_revision_ = revision;
}

void Workbench::show_update_notices(Instant now) {
  if (std::optional<std::string> notice = shared_.take_update_notice()) {
    const bool trouble = notice->find("did not start") != std::string::npos ||
                         notice->find("could not") != std::string::npos;
    notifications_.push_for(trouble ? notify::kWarning : notify::kInfo, *notice, now, 20);
  }
  if (std::shared_ptr<app::Updater> updater = shared_.updater()) {
    if (std::optional<app::UpdateAnnouncement> release = updater->take_announcement()) {
      notifications_.push_for(
          notify::kInfo,
          fmt::format("vemi {} (release {}) is available: Check for Updates… in the main menu "
                      "installs it when you confirm.",
                      release->version, release->release),
          now, 20);
    }
  }
}

std::optional<Delay> Workbench::process(Instant now) {
  // 1. Every queued message, and those that arrive meanwhile.
  while (std::optional<Message> message = receiver_.try_take())
    handle(std::move(*message), now);
  std::optional<Delay> result;
  // 2. Language servers.
  result = earliest(result, sync_languages(now));
  // Formatting jobs whose text changed or whose server is late.
  result = earliest(result, format_sweep(now));
  // 3-4. Shared settings and key bindings.
  follow_shared_settings();
  follow_shared_keymap();
  // 7-8. This window's agent sessions for the others, and their requests.
  publish_agents(now);
  for (const app::AgentCommand& command : shared_.take_agent_asks(window_id_)) {
    parts_.agents->apply(command);
  }
  // 11, 21. The newest edit's place and the recent files.
  note_active_document();
  // 12-13. Update notice and announcement, shown by one window only.
  show_update_notices(now);
  // 14-16. Saves (result B).
  std::optional<Delay> b;
  if (layout_changed_at_) {
    const Instant due = *layout_changed_at_ + kLayoutSaveDelay;
    if (now >= due) {
      layout_changed_at_.reset();
      save_layout_default();
    } else {
      b = earliest(b, remaining(due, now));
    }
  }
  b = earliest(b, save_project_when_due(now));
  result = earliest(result, b);
  // Background parses and autosave.
  start_parses();
  result = earliest(result, autosave_pass(now));
  // The open documents' git change marks.
  result = earliest(result, tick_git_marks(now));
  // Find in Files: a due live search.
  result = earliest(result, search_.tick(now));
  // 29. Notifications.
  result = earliest(result, notifications_.expire(now));
  // 31. Git status refresh.
  result = earliest(result, start_git_refresh(now));
  // A file picker showing a catalogue that changed since.
  result = earliest(result, picker_duty(now));
  // Last: the explorer's automatic reveal and its due re-listing.
  result = earliest(result, explorer_pass(now));
  return result;
}

std::optional<Delay> Workbench::start_git_refresh(Instant now) {
  if (!git_refresh_due_) return std::nullopt;
  if (now < *git_refresh_due_) return remaining(*git_refresh_due_, now);
  // Due while one runs: its answer wakes the window, and the next tick starts this one.
  if (git_refresh_running_) return std::nullopt;
  git_refresh_due_.reset();
  if (!workspace_ || !parts_.git) return std::nullopt;
  // A runtime that cannot start must not leave the refresh marked as running
  // for ever: the next request tries again.
  std::shared_ptr<AsyncRuntime> runtime = runtime_handle();
  if (!runtime) return std::nullopt;
  git_refresh_running_ = true;
  asio::co_spawn(runtime->executor(), parts_.git->refresh(workspace_->root(), epoch_, inbox_),
                 asio::detached);
  return std::nullopt;
}

void Workbench::note_active_document() {
  const std::optional<ActiveDocument> active = parts_.documents->active();
  if (active) {
    const std::pair<std::uint64_t, std::uint64_t> stamp{active->id, active->version};
    if (last_edit_stamp_ && last_edit_stamp_->first == stamp.first &&
        last_edit_stamp_->second != stamp.second) {
      // A document back at its saved text does not move the place.
      if (active->unsaved) navigation_.history().set_last_edit(active_location());
    }
    last_edit_stamp_ = stamp;
  }
  if (!active || active->read_only || active->compare) {
    last_active_document_.reset();
    return;
  }
  if (last_active_document_ == active->path) return;
  last_active_document_ = active->path;
  if (note_recent_file(recent_files_, active->path)) save_recent_files();
}

void Workbench::save_recent_files() {
  std::optional<std::string> root = project_root_key();
  if (!root || !settings_.recent_files) return;
  io_.run([config = config_, root = std::move(*root), files = recent_files_] {
    core::Status saved = write_recent_files(config, root, files);
    if (!saved)
      log::warn(kLogTarget, "cannot save recent files", {log::field("error", saved.error())});
  });
}

void Workbench::clear_recent_files(Instant now) {
  recent_files_.clear();
  save_recent_files();
  notify(notify::kInfo, "Recent Files cleared.", now);
}

void Workbench::forget_recent_file(std::string_view path) {
  session::forget_recent_file(recent_files_, path);
  save_recent_files();
}

void Workbench::set_search_history(std::vector<std::string> queries) {
  search_history_ = std::move(queries);
  save_search_history();
}

void Workbench::save_search_history() {
  std::optional<std::string> root = project_root_key();
  if (!root || !settings_.search_history) return;
  io_.run([config = config_, root = std::move(*root), queries = search_history_] {
    core::Status saved = write_search_history(config, root, queries);
    if (!saved) {
      log::warn(kLogTarget, "cannot save the search history", {log::field("error", saved.error())});
    }
  });
}

void Workbench::clear_search_history() {
  search_history_.clear();
  io_.run([config = config_, inbox = inbox_] {
    core::Status removed = config.remove_search_history();
    Message answer;
    answer.kind = MessageKind::SearchHistoryCleared;
    answer.payload =
        HistoryCleared{removed ? std::nullopt : std::optional(removed.error().to_string())};
    inbox.send(std::move(answer));
  });
}

void Workbench::remove_recent(const std::string& path) {
  shared_.change_state([&](cfg::AppState& state) { state.remove_recent(path); });
}

void Workbench::publish_agents(Instant now) {
  std::vector<app::AgentSummary> summaries = parts_.agents->summaries();
  const std::string project = project_ ? project_->name : std::string();
  for (app::AgentSummary& summary : summaries) {
    summary.window = window_id_;
    summary.project = project;
    summary.phase_since = now;
    // A session keeps the start of its phase while the phase stays the same.
    for (const app::AgentSummary& before : agent_summaries_) {
      if (before.terminal == summary.terminal && before.phase == summary.phase) {
        summary.phase_since = before.phase_since;
        break;
      }
    }
  }
  if (summaries == agent_summaries_) return;
  agent_summaries_ = summaries;
  shared_.set_agents(window_id_, std::move(summaries));
}

// ---- platform -----------------------------------------------------------------------

void Workbench::queue_trash(std::string path, std::optional<std::uint64_t> file_op) {
  trash_queue_.emplace_back(std::move(path), file_op);
}

void Workbench::paste_from_clipboard(PasteTarget target, Platform& platform) {
  clipboard_target_ = target;
  platform.read_clipboard(TextReply(inbox_, &Message::clipboard_text));
}

void Workbench::run_platform_requests(Platform& platform) {
  if (std::optional<std::string> serial = std::exchange(apk_pick_, std::nullopt)) {
    const std::string device = parts_.devices->display_name(*serial).value_or(*serial);
    platform.pick_file_of_type(
        fmt::format("Install APK on {}", device), "Android package (APK)", {"apk"},
        PathReply(inbox_, [serial = *serial](std::optional<std::filesystem::path> path) {
          auto chosen = std::make_unique<ApkChosen>();
          chosen->serial = serial;
          chosen->path = std::move(path);
          return Message::seam(MessageKind::AndroidUpdate, 0, std::move(chosen));
        }));
  }
  if (auto export_request = std::exchange(logcat_export_, std::nullopt)) {
    platform.save_file(
        "Export Logcat", export_request->second,
        PathReply(inbox_, [key = export_request->first](std::optional<std::filesystem::path> path) {
          auto chosen = std::make_unique<LogcatExportChosen>();
          chosen->tab_key = key;
          chosen->path = std::move(path);
          return Message::seam(MessageKind::AndroidUpdate, 0, std::move(chosen));
        }));
  }
  if (std::optional<std::string> text = std::exchange(primary_text_, std::nullopt)) {
    platform.set_primary_selection(std::move(*text));
  }
  if (std::optional<PasteTarget> target = std::exchange(primary_paste_, std::nullopt)) {
    primary_target_ = target;
    platform.read_primary_selection(TextReply(inbox_, &Message::primary_text));
  }
  std::vector<std::pair<std::string, std::optional<std::uint64_t>>> requests;
  requests.swap(trash_queue_);
  for (auto& [path, op] : requests) {
    if (!workspace_) {
      inbox_.send(Message{MessageKind::Trashed, epoch_,
                          TrashAnswer{path, std::string("no project is open"), op}});
      continue;
    }
    // A file operation's entry is the entry itself, a link as the link.
    core::Result<std::filesystem::path> resolved =
        op ? core::fileops::real_entry(*workspace_, path) : workspace_->resolve(path);
    if (!resolved) {
      inbox_.send(Message{MessageKind::Trashed, epoch_,
                          TrashAnswer{path, resolved.error().to_string(), op}});
      continue;
    }
    platform.trash(*resolved, Reply<Outcome>(inbox_, [epoch = epoch_, path, op](Outcome outcome) {
      return Message{MessageKind::Trashed, epoch, TrashAnswer{path, std::move(outcome), op}};
    }));
  }
}

void Workbench::request_fonts(Platform& platform) {
  if (fonts_.fallback_state == FontState::Fallback::Wanted) {
    fonts_.fallback_state = FontState::Fallback::Requested;
    platform.load_fallback_font(
        Reply<std::optional<FontFace>>(inbox_, &Message::fallback_font_loaded));
  }
  if (!std::exchange(fonts_flag_, false)) return;
  const std::string* texts[2] = {&settings_.editor_font_family, &settings_.terminal_font_family};
  for (std::size_t role = 0; role < 2; ++role) {
    std::vector<std::string> candidates = cfg::settings::system_candidates(*texts[role]);
    if (candidates == font_wanted_[role] && font_generation_[role] != 0) continue;
    font_wanted_[role] = candidates;
    const std::uint64_t generation = ++font_generation_[role];
    if (candidates.empty()) {
      // The built-in fonts take over at once.
      fonts_.set(static_cast<FontRole>(role), nullptr);
      continue;
    }
    std::string wanted = candidates.front();
    platform.load_font_family(
        std::move(candidates),
        Reply<std::optional<FontFamilyData>>(
            inbox_, [role, generation, wanted](std::optional<FontFamilyData> data) {
              std::unique_ptr<FontFamilyData> boxed;
              if (data) boxed = std::make_unique<FontFamilyData>(std::move(*data));
              return Message{
                  MessageKind::FontFamilyLoaded, 0,
                  FamilyLoad{static_cast<FontRole>(role), generation, wanted, std::move(boxed)}};
            }));
  }
}

// ---- layout and snapshots ---------------------------------------------------------

void Workbench::set_layout(cfg::LayoutState layout, Instant now) {
  if (layout == layout_) return;
  layout_ = std::move(layout);
  layout_changed_at_ = now;
}

void Workbench::save_layout_default() {
  cfg::LayoutState layout = layout_;
  shared_.change_state([&](cfg::AppState& state) { state.layout = layout; });
}

std::optional<pj::ProjectState> Workbench::project_snapshot() const {
  if (!project_ || !project_->restored) return std::nullopt;
  pj::ProjectState state = project_->saved;
  state.layout = layout_;
  state.bookmarks = documents::saved_bookmarks(bookmarks());
  state.tabs.clear();
  state.active_tab.reset();
  state.editor = persist::layout_of(documents().groups(),
                                    [this](const groups::Tab& tab) { return describe_view(tab); });
  state.terminals.clear();
  state.active_terminal.reset();
  state.explorer.reset();
  parts_.views->snapshot(state);
  if (explorer_.model) state.explorer = explorer::explorer_snapshot(*explorer_.model);
  return state;
}

std::optional<Delay> Workbench::save_project_when_due(Instant now) {
  std::optional<pj::ProjectState> snapshot = project_snapshot();
  if (!snapshot) return std::nullopt;
  if (same_for_saving(*snapshot, project_->saved)) {
    project_->save_due.reset();
    return std::nullopt;
  }
  if (!project_->save_due) project_->save_due = now;
  const Instant due = *project_->save_due + kProjectSaveDelay;
  if (now < due) return remaining(due, now);
  project_->save_due.reset();
  project_->saved = *snapshot;
  io_.run([root = project_->root, state = std::move(*snapshot), inbox = inbox_] {
    core::Status saved = pj::Project(root).save_state(state);
    if (!saved) {
      inbox.send(
          Message{MessageKind::ProjectSaveFailed, 0, SaveFailure{saved.error().to_string()}});
    }
  });
  return std::nullopt;
}

std::optional<std::string> Workbench::project_root_key() const {
  if (!workspace_) return std::nullopt;
  return core::workspace::path_text(workspace_->root());
}

// ---- opening, restoring and closing ---------------------------------------------

void Workbench::ask(forms::Dialog dialog, Continuation next) {
  question_.emplace(std::move(dialog), std::move(next));
}

bool Workbench::ask_about_dirty(Continuation next) {
  if (!parts_.documents->has_unsaved()) return false;
  const std::vector<std::string> names = parts_.documents->unsaved_names();
  // The question covers every modified document, so its saving answer is
  // "Save All" even for one.
  ask(forms::Dialog::unsaved(names, "Save All"), std::move(next));
  return true;
}

bool Workbench::ask_about_agents(Continuation next) {
  if (std::exchange(skip_agents_question_, false)) return false;
  if (!parts_.agents->running()) return false;
  ask(forms::Dialog::close_with_agents(parts_.agents->running_sessions(),
                                       parts_.agents->running_runs()),
      std::move(next));
  return true;
}

void Workbench::open_project(const std::filesystem::path& path, Instant now) {
  core::Result<std::filesystem::path> canonical = core::workspace::canonical_path(path);
  if (!canonical) {
    notify(notify::kWarning, fmt::format("Project folder no longer exists: {}", path.string()),
           now);
    return;
  }
  if (std::optional<app::WindowId> owner = shared_.window_of(*canonical)) {
    if (*owner != window_id_) shared_.request(app::request::Focus{*owner});
    return;
  }
  if (workspace_ && shared_.has_controller()) {
    pj::Project project(*canonical);
    std::string name = project.load_file().name.value_or(project.folder_name());
    ask(forms::Dialog::open_where(name), next::OpenProjectHere{*canonical});
    return;
  }
  open_workspace(*canonical, now);
}

bool Workbench::open_workspace(const std::filesystem::path& path, Instant now) {
  if (workspace_) {
    core::Result<std::filesystem::path> canonical = core::workspace::canonical_path(path);
    if (canonical && *canonical == workspace_->root()) return true;
  }
  if (ask_about_dirty(next::SwitchProjectDiscarding{path})) return false;
  if (ask_about_agents(next::SwitchProjectWithAgents{path, false})) return false;
  std::error_code error;
  (void)std::filesystem::status(path, error);
  if (error) {
    notify(notify::kWarning, fmt::format("Project folder no longer exists: {}", path.string()),
           now);
    return false;
  }
  core::Result<std::shared_ptr<const core::workspace::Workspace>> opened = workspaces_.open(path);
  if (!opened) {
    if (opened.error().is<core::CoreError::NotFound>()) {
      notify(notify::kWarning, fmt::format("Project folder no longer exists: {}", path.string()),
             now);
    } else {
      notify(notify::kError,
             fmt::format("Cannot open {}: {}", path.string(), opened.error().to_string()), now);
    }
    return false;
  }
  close_workspace_now(now);
  const std::string root = core::workspace::path_text((*opened)->root());
  log::info(kLogTarget, "workspace opened", {log::field("workspace", root)});
  shared_.change_state([&](cfg::AppState& state) { state.touch_recent(root); });
  shared_.set_window_project(window_id_, (*opened)->root());
  start_watcher((*opened)->id(), (*opened)->root());
  // Saves cut short by a kill leave temporary files in ".vemi"; the sweep reads
  // the folder, so it runs on the file worker.
  io_.run(
      [project = core::project::Project((*opened)->root())] { project.remove_stale_temp_files(); });
  workspace_ = std::move(*opened);
  git_refresh_due_ = now;
  ++epoch_;
  open_explorer();
  restore_project();
  recent_files_.clear();
  search_history_.clear();
  last_active_document_.reset();
  if (settings_.recent_files)
    recent_files_ = cfg::list_of(config_.load_recent_files().projects, root);
  if (settings_.search_history) {
    search_history_ = cfg::list_of(config_.load_search_history().projects, root);
  }
  return true;
}

void Workbench::start_watcher(const std::string& workspace_id, const std::filesystem::path& root) {
  if (!parts_.watching) return;
  core::Status started =
      starter_("watch-start", [watching = parts_.watching, inbox = inbox_, workspace_id, root] {
        const Instant begun = Clock::now();
        std::filesystem::path batch_root = root;
        core::Result<std::unique_ptr<SeamPayload>> watcher =
            watching->start(workspace_id, root, [inbox, batch_root](ChangeBatch batch) {
              batch.root = batch_root;
              inbox.send(Message{MessageKind::FilesChanged, 0, std::move(batch)});
            });
        WatcherStart report{Clock::now() - begun, root, nullptr, std::nullopt};
        if (watcher) {
          report.watcher = std::move(*watcher);
        } else {
          report.error = watcher.error().to_string();
        }
        inbox.send(Message{MessageKind::WatcherStarted, 0, std::move(report)});
      });
  if (!started) {
    log::warn(kLogTarget, "cannot start the file watcher thread",
              {log::field("error", started.error())});
    parts_.watching->settled();
    catalog_watch_settled();
  }
}

void Workbench::restore_project() {
  if (!workspace_) return;
  const std::filesystem::path root = workspace_->root();
  pj::Project project(root);
  project.migrate_legacy_dir();
  pj::ProjectFile file = project.load_file();
  pj::ProjectState state = project.load_state();
  std::string name = file.name.value_or(project.folder_name());
  const std::string root_text = core::workspace::path_text(root);
  shared_.change_state([&](cfg::AppState& app_state) {
    for (cfg::RecentProject& recent : app_state.recent_projects) {
      if (recent.path == root_text) recent.name = file.name;
    }
  });
  if (state.layout) layout_ = *state.layout;
  stored_bookmarks_ = documents::restore_bookmarks(
      state.bookmarks, [this](const std::string& path) { return is_project_file(path); });
  restore_editor_layout(state);
  parts_.views->restore(state);
  if (explorer_.model && state.explorer) {
    explorer_effect(explorer::restore_explorer(*explorer_.model, *state.explorer));
  }
  // The restored tabs wait for their files, which are read now.
  for (const auto& [group, tab] : documents().groups().tabs()) {
    if (tab.kind.type == groups::TabKind::Type::Document) open_file(tab.kind.path);
  }
  project_ = OpenProject{.saved = std::move(state),
                         .root = root,
                         .name = std::move(name),
                         .active_path = std::nullopt,
                         .save_due = std::nullopt,
                         .restored = false,
                         .save_error_shown = false};
  finish_restore();
}

void Workbench::finish_restore() {
  if (!project_ || project_->restored) return;
  project_->restored = true;
  if (std::optional<pj::ProjectState> snapshot = project_snapshot()) project_->saved = *snapshot;
}

bool Workbench::close_workspace(Instant now) {
  if (ask_about_dirty(next::CloseProject{})) return false;
  if (ask_about_agents(next::CloseProjectWithAgents{})) return false;
  close_workspace_now(now);
  return true;
}

void Workbench::end_file_op_for_close() {
  // A copy or move still running must stop changing files of the closed
  // project: its token is cancelled before the record goes.
  if (file_ops_.running) file_ops_.running->cancel.cancel();
  file_ops_ = FileOps{};
  file_op_form_.reset();
}

void Workbench::close_workspace_now(Instant now) {
  (void)now;
  // 1. The view state, when it changed in any field.
  if (std::optional<pj::ProjectState> snapshot = project_snapshot();
      snapshot && workspace_ && !(*snapshot == project_->saved)) {
    core::Status saved = pj::Project(project_->root).save_state(*snapshot);
    if (!saved) {
      log::warn(kLogTarget, "cannot save the project state", {log::field("error", saved.error())});
    }
  }
  // 2. Language servers; the trust answer is the project's.
  parts_.languages->stop_all();
  stop_languages();
  languages_.forget_trust();
  // 7-10. The project's record, documents and pending action.
  project_.reset();
  parts_.documents->clear();
  doc_io_.forget_project();
  images_.clear();
  large_.clear();
  pending_.reset();
  // Plans waiting for a worker: its answer carries the old generation.
  edit_plans_.waiting.clear();
  edit_plans_.pending.reset();
  explorer_.model.reset();
  explorer_.file_clipboard.reset();
  // 14. The tests permission is the project's.
  tests_allowed_ = false;
  // 15.
  std::shared_ptr<const core::workspace::Workspace> workspace = std::move(workspace_);
  workspace_.reset();
  if (!workspace) return;
  // 19.
  shared_.set_window_project(window_id_, std::nullopt);
  // 20-23.
  watcher_.reset();
  catalogue_.reset();
  picker_.reset();
  picker_filled_at_.reset();
  git_refresh_due_.reset();
  git_refresh_running_ = false;
  if (parts_.git) parts_.git->reset();
  trash_queue_.clear();
  end_file_op_for_close();
  stored_bookmarks_.clear();
  stored_breakpoints_.clear();
  restore_views_.clear();
  // 28-31.
  workspaces_.close(workspace->id());
  ++epoch_;
  log::info(kLogTarget, "workspace closed",
            {log::field("workspace", core::workspace::path_text(workspace->root()))});
}

// ---- continuations ------------------------------------------------------------------

void Workbench::cancel_question() {
  if (!question_) return;
  const Continuation next = std::move(question_->second);
  question_.reset();
  if (std::holds_alternative<next::QuitWindow>(next) ||
      std::holds_alternative<next::QuitWithAgents>(next)) {
    shared_.cancel_quit();
  }
  if (std::holds_alternative<next::TrustLanguageTools>(next)) decline_language_tools();
}

void Workbench::finish_pending(Instant now) {
  if (!pending_ || !pending_->awaiting.empty()) return;
  Continuation next = std::move(pending_->next);
  pending_.reset();
  continue_with(std::move(next), now);
}

void Workbench::continue_with(Continuation next, Instant now) {
  question_.reset();
  struct Visitor {
    Workbench& w;
    Instant now;
    void operator()(next::CloseProject&) {
      if (w.ask_about_agents(next::CloseProjectWithAgents{})) return;
      w.close_workspace_now(now);
      w.close_window_if_others();
    }
    void operator()(next::SwitchProjectDiscarding& c) {
      // Every question comes before anything is dropped: cancelling the
      // agents question keeps the documents.
      if (w.ask_about_agents(next::SwitchProjectWithAgents{c.path, true})) return;
      w.parts_.documents->clear();
      w.open_workspace(c.path, now);
    }
    void operator()(next::OpenProjectHere& c) { w.open_workspace(c.path, now); }
    void operator()(next::CloseProjectWithAgents&) {
      w.close_workspace_now(now);
      w.close_window_if_others();
    }
    void operator()(next::SwitchProjectWithAgents& c) {
      w.skip_agents_question_ = true;
      if (c.discard) w.parts_.documents->clear();
      w.open_workspace(c.path, now);
    }
    void operator()(next::OpenFolderOrRepository& c) { w.open_project(c.chosen, now); }
    void operator()(next::QuitWindow&) { w.quit_unless_agents_run(); }
    void operator()(next::QuitWithAgents&) { w.close_confirmed_ = true; }
    void operator()(next::TrashEntries& c) { w.start_trash_op(c.entries, now); }
    void operator()(next::ClearRunHistory& c) {
      core::Result<std::size_t> removed = w.config_.clear_runs(c.project);
      if (removed) {
        w.notify(notify::kInfo,
                 fmt::format("Removed {} line(s) from the Run Anything history.", *removed), now);
      } else {
        w.notify(
            notify::kError,
            fmt::format("Cannot change the Run Anything history: {}", removed.error().to_string()),
            now);
      }
    }
    void operator()(next::AuthorizeTests& c) {
      w.tests_allowed_ = true;
      // Running the choice, or the discovery, is the test runner's.
      (void)c;
    }
    void operator()(next::CloseViews& c) { w.close_views_now(c.views); }
    void operator()(next::TrustLanguageTools&) { w.trust_language_tools(true); }
    void operator()(next::ApplyEditPlan&) { w.apply_pending_edit(now); }
    void operator()(next::Deferred& c) {
      log::debug(kLogTarget, "continuation has no handler in this build",
                 {log::field("case", static_cast<unsigned>(c.number))});
    }
  };
  std::visit(Visitor{*this, now}, next);
}

// ---- window requests ----------------------------------------------------------------

void Workbench::quit_unless_agents_run() {
  if (parts_.agents->running()) {
    ask(forms::Dialog::quit_with_agents(parts_.agents->running_sessions(),
                                        parts_.agents->running_runs()),
        next::QuitWithAgents{});
    return;
  }
  close_confirmed_ = true;
}

void Workbench::request_quit() {
  if (ask_about_dirty(next::QuitWindow{})) return;
  quit_unless_agents_run();
}

void Workbench::close_window_if_others() {
  if (!shared_.has_controller()) return;
  if (shared_.windows().size() > 1) shared_.request(app::request::Close{window_id_});
}

void Workbench::open_in_new_window(const std::filesystem::path& path, Instant now) {
  if (shared_.has_controller()) {
    shared_.request(app::request::NewWindow{path});
    return;
  }
  open_project(path, now);
}

void Workbench::open_external_url(const std::string& url, Platform& platform, Instant now) {
  if (!acceptable_url(url)) {
    notify(notify::kError, "Cannot open browser: only https URLs can be opened", now);
    return;
  }
  if (Outcome failure = platform.open_url(url)) {
    notify(notify::kError, fmt::format("Cannot open browser: {}", *failure), now);
  }
}

// ---- file operations ----------------------------------------------------------------

std::uint64_t Workbench::begin_op(OpKind kind, std::string title, std::vector<std::string> locked,
                                  Instant now) {
  const std::uint64_t id = ++file_ops_.counter;
  file_ops_.running.emplace();
  RunningOp& op = *file_ops_.running;
  op.title = std::move(title);
  op.locked = std::move(locked);
  op.started = now;
  op.id = id;
  op.kind = kind;
  return id;
}

std::optional<RunningOp> Workbench::end_op() {
  if (!file_ops_.running) return std::nullopt;
  std::optional<RunningOp> op = std::move(file_ops_.running);
  file_ops_.running.reset();
  const std::set<std::uint64_t> deferred = std::exchange(file_ops_.deferred_writes, {});
  // The documents under the locked paths meet the disk the operation left
  // before the writes that waited for it.
  if (!op->locked.empty()) {
    for (const std::string& path : parts_.documents->open_paths()) {
      if (!is_locked(op->locked, path)) continue;
      parts_.documents->check_disk(path);
      check_disk(path);
    }
  }
  for (std::uint64_t id : deferred)
    if (!parts_.documents->write_if_open(id)) write_by_id(id);
  return op;
}

bool Workbench::file_op_locked(std::string_view path) const {
  return file_ops_.running && is_locked(file_ops_.running->locked, path);
}

// ---- shutdown -----------------------------------------------------------------------

void Workbench::stop_languages_and_wait(Instant now) {
  std::vector<std::shared_ptr<StoppingServer>> servers = parts_.languages->stop_all();
  std::vector<core::lsp::Client> clients = stop_languages();
  std::vector<Message> set_aside;
  if (!servers.empty() || !clients.empty()) {
    const Instant deadline = Clock::now() + kServerStopWait;
    auto all_exited = [&] {
      return std::all_of(servers.begin(), servers.end(),
                         [](const auto& server) { return server->exited(); }) &&
             std::all_of(clients.begin(), clients.end(),
                         [](const core::lsp::Client& client) { return client.has_exited(); });
    };
    while (!all_exited() && Clock::now() < deadline) {
      // Wake now and then to look at the servers again: their exit may come
      // without a message.
      std::optional<Message> message =
          receiver_.take_until(std::min(deadline, Clock::now() + std::chrono::milliseconds(40)));
      if (!message) continue;
      if (message->kind == MessageKind::LanguageServerEvent) continue;
      set_aside.push_back(std::move(*message));
    }
    std::uint64_t forced = 0;
    for (const auto& server : servers) {
      if (server->exited()) continue;
      server->mark_killed();
      if (std::optional<std::int32_t> pid = server->pid()) kill_server(*pid, server->start_time());
      ++forced;
    }
    for (core::lsp::Client& client : clients) {
      if (client.has_exited()) continue;
      client.kill_at_exit();
      ++forced;
    }
    if (forced > 0)
      log::info(kLogTarget, "language servers killed at exit", {log::field("forced", forced)});
  }
  (void)now;
  const Instant after = Clock::now();
  for (Message& message : set_aside)
    handle(std::move(message), after);
}

void Workbench::shutdown(Instant now) {
  // 1. A running clone.
  if (clone_cancel_) {
    clone_cancel_->cancel();
    clone_cancel_.reset();
  }
  // 3. Agent tasks: the sessions end, the tasks this window claimed are given
  // up, and the processes marked as theirs are ended.
  std::vector<ProcessRef> marked;
  for (const auto& [pid, start] : parts_.agents->end_task_sessions()) {
    marked.push_back(ProcessRef{pid, start});
  }
  for (const std::string& task : shared_.claimed_tasks()) {
    if (shared_.task_window(task) == window_id_) shared_.release_task(task, window_id_);
  }
  end_processes(marked);
  // 6. The layout, when a change is still unsaved.
  if (layout_changed_at_) {
    layout_changed_at_.reset();
    save_layout_default();
  }
  // 7. The registry.
  shared_.remove_window(window_id_, std::nullopt);
  // 8-10. Language servers.
  stop_languages_and_wait(now);
  // 11. The project.
  close_workspace_now(now);
}

// ---- documents, navigation and bookmarks -------------------------------------------

bool Workbench::is_project_file(const std::string& path) const {
  if (!workspace_) return false;
  core::Result<std::filesystem::path> resolved = workspace_->resolve(path);
  std::error_code error;
  return resolved && std::filesystem::is_regular_file(*resolved, error);
}

std::optional<navigation::Location> Workbench::active_location() {
  return navigation::Navigation::active_location(navigation_documents_);
}

std::vector<documents::Bookmark> Workbench::bookmarks() const {
  return documents::all_bookmarks(stored_bookmarks_, documents());
}

bool Workbench::has_bookmarks() const {
  return documents::has_bookmarks(stored_bookmarks_, documents());
}

void Workbench::restore_editor_layout(const pj::ProjectState& state) {
  restore_views_.clear();
  if (!state.editor) return;
  std::optional<groups::EditorGroups> restored = persist::groups_of(
      *state.editor, [this](const pj::ViewState& view) -> std::optional<groups::TabKind> {
        if (!is_project_file(view.path)) return std::nullopt;
        return groups::TabKind::document(view.path);
      });
  if (!restored) return;
  // The saved group of a restored one is the one with its index (id - 1);
  // when everything landed in one group, any saved group may hold the view.
  const std::vector<pj::GroupState>& saved = state.editor->groups;
  const bool merged = restored->groups().size() == 1 && saved.size() >= 2;
  auto view_in = [](const pj::GroupState& group, const std::string& path) -> const pj::ViewState* {
    for (const pj::ViewState& view : group.tabs) {
      if (view.path == path) return &view;
    }
    return nullptr;
  };
  for (const auto& [group, tab] : restored->tabs()) {
    const pj::ViewState* found = nullptr;
    if (merged) {
      for (const pj::GroupState& candidate : saved) {
        found = view_in(candidate, tab.kind.path);
        if (found != nullptr) break;
      }
    } else if (group >= 1 && group - 1 < saved.size()) {
      found = view_in(saved[group - 1], tab.kind.path);
    }
    if (found != nullptr) restore_views_.emplace(tab.view, *found);
  }
  documents().groups() = std::move(*restored);
  documents().sync();
}

std::optional<pj::ViewState> Workbench::describe_view(const groups::Tab& tab) const {
  const documents::OpenDocument* document = documents().get(tab.kind.path);
  if (document == nullptr) {
    // A restored tab whose file has not loaded keeps what was saved for it.
    const auto waiting = restore_views_.find(tab.view);
    if (waiting == restore_views_.end()) return std::nullopt;
    return waiting->second;
  }
  if (document->read_only) return std::nullopt;
  const editor::selection::Selection* selection = &document->doc.selection;
  const editor::folding::Folds* folds = &document->folds;
  std::uint64_t top_line = document->top_line;
  if (document->bound_view != tab.view) {
    for (const auto& [view, slot] : document->slots) {
      if (view != tab.view) continue;
      selection = &slot.selection;
      folds = &slot.folds;
      top_line = slot.top_line;
    }
  }
  const auto [line, column] = document->doc.line_col(selection->primary().head);
  pj::ViewState view;
  view.path = tab.kind.path;
  view.line = static_cast<std::uint32_t>(line);
  view.column = static_cast<std::uint32_t>(column);
  view.scroll_line = static_cast<std::uint32_t>(top_line);
  view.pinned = tab.pinned;
  for (const editor::folding::CollapsedRegion& region : folds->regions()) {
    view.folds.push_back(
        pj::Fold{static_cast<std::uint32_t>(region.start), static_cast<std::uint32_t>(region.end)});
  }
  return view;
}

void Workbench::add_loaded(documents::OpenDocument document) {
  documents::Documents& docs = documents();
  const std::string path = document.path;
  if (docs.get(path) != nullptr) {
    docs.activate(path);
    return;
  }
  const std::vector<std::uint64_t> waiting =
      docs.groups().views_of(groups::TabKind::document(path));
  if (waiting.empty()) {
    auto placement = doc_io_.placements.find(path);
    if (placement == doc_io_.placements.end()) {
      docs.add_in(std::move(document), docs.groups().active_group_id());
    } else {
      const Placement place = placement->second;
      doc_io_.placements.erase(placement);
      const std::uint64_t view = docs.add_in(std::move(document), place.group);
      groups::EditorGroups& groups = docs.groups();
      if (place.index) {
        if (std::optional<std::uint64_t> group = groups.group_of(view)) {
          groups.move_view(view, *group, place.index);
        }
      }
      if (place.pinned) groups.set_pinned(view, true);
      docs.sync();
    }
  } else {
    for (std::uint64_t view : waiting)
      document.add_view(view);
    docs.docs().push_back(std::move(document));
    docs.sync();
  }
  documents::adopt_marks(*docs.get_mut(path), stored_bookmarks_, stored_breakpoints_);
}

void Workbench::restore_tab(const std::string& path) {
  if (!project_) return;
  documents::Documents& docs = documents();
  for (auto it = restore_views_.begin(); it != restore_views_.end();) {
    if (it->second.path != path) {
      ++it;
      continue;
    }
    const std::uint64_t view = it->first;
    const pj::ViewState saved = std::move(it->second);
    it = restore_views_.erase(it);
    documents::OpenDocument* document = docs.bind_view(view);
    if (document == nullptr) continue;
    editor::document::Document& text = document->doc;
    const std::size_t caret = text.pos_at(saved.line, saved.column);
    text.set_selection(editor::selection::Selection({editor::selection::Range::cursor(caret)}, 0));
    const std::size_t last = text.len_lines() - 1;
    const std::size_t caret_line = text.line_col(caret).first;
    document->folds = editor::folding::Folds();
    for (const pj::Fold& fold : saved.folds) {
      const std::size_t end = std::min<std::size_t>(fold.end, last);
      if (end <= fold.start) continue;
      if (caret_line > fold.start && caret_line <= end) continue;
      document->folds.fold(fold.start, end);
    }
    const std::uint64_t top = std::min<std::uint64_t>(saved.scroll_line, last);
    document->scroll_to = top;
    document->top_line = top;
    ++document->generation;
  }
  docs.sync();
}

}  // namespace vem::workbench::session
