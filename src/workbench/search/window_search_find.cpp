#include <algorithm>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/search/is_ignored.h"
#include "core/search/text_search.h"
#include "workbench/search/window_search.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::search {
namespace {

namespace cs = core::search;
namespace log = core::log;

constexpr std::string_view kSearchLogTarget = "vem_workbench::session::search";

std::string search_trimmed_setting(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return std::string(text.substr(first, last - first + 1));
}

cs::Summary search_failure_summary(cs::Outcome outcome) {
  cs::Summary summary;
  summary.outcome = std::move(outcome);
  return summary;
}

}  // namespace

void WindowSearch::notify(std::uint8_t level, const std::string& text, Instant now) {
  const std::uint64_t secs = level == notify::kError     ? notify::kErrorSecs
                             : level == notify::kWarning ? notify::kWarningSecs
                                                         : notify::kInfoSecs;
  owner_.notifications().push_for(level, text, now, secs);
}

std::uint64_t WindowSearch::max_file_bytes() const {
  return std::max<std::uint64_t>(owner_.settings().search_max_file_mb, 1) * 1048576ULL;
}

std::vector<std::string> WindowSearch::search_excludes() const {
  std::vector<std::string> excludes;
  for (const std::string& entry : owner_.settings().explorer_exclude) {
    if (entry != ".git") excludes.push_back(entry);
  }
  const auto& own = owner_.settings().search_exclude;
  excludes.insert(excludes.end(), own.begin(), own.end());
  return excludes;
}

void WindowSearch::end_search_with(cs::Outcome outcome) {
  panel_.phase = PhaseDone{search_failure_summary(std::move(outcome))};
}

std::variant<std::vector<std::string>, std::string> WindowSearch::scope_paths(
    const Scope& scope) const {
  const documents::Documents& docs = owner_.documents();
  switch (scope.kind) {
    case Scope::Kind::Project:
      return std::vector<std::string>{};
    case Scope::Kind::Directory: {
      std::string_view path = scope.directory;
      while (path.starts_with('/'))
        path.remove_prefix(1);
      while (path.ends_with('/'))
        path.remove_suffix(1);
      if (path.empty()) return std::vector<std::string>{};
      return std::vector<std::string>{std::string(path)};
    }
    case Scope::Kind::OpenFiles: {
      std::vector<std::string> paths;
      for (const auto& document : docs.docs())
        paths.push_back(document.path);
      if (paths.empty()) return std::string("No files are open.");
      return paths;
    }
    case Scope::Kind::CurrentFile:
      if (const auto* active = docs.active_document()) {
        return std::vector<std::string>{active->path};
      }
      return std::string("No file is open in the editor.");
  }
  return std::vector<std::string>{};
}

bool WindowSearch::buffer_in_scope(const std::string& path, const std::set<std::string>* exact,
                                   const cs::PathFilter& filter, bool no_ignore) const {
  if (exact != nullptr) return exact->contains(path);
  if (!filter.allows(path)) return false;
  const auto& workspace = owner_.workspace();
  if (no_ignore || !workspace) return true;
  return !cs::is_ignored(workspace->root(), path);
}

void WindowSearch::run_search(Instant now, bool remember) {
  const core::config::Settings& settings = owner_.settings();
  if (!panel_.options_loaded) {
    panel_.options_loaded = true;
    panel_.hidden = settings.search_hidden;
    panel_.no_ignore = !settings.search_respect_ignore;
  }
  runtime_.rerun_at.reset();
  if (runtime_.search) runtime_.search->stop();
  runtime_.search.reset();
  ++runtime_.generation;
  runtime_.batches_in_flight = std::make_shared<std::atomic<std::uint64_t>>(0);
  runtime_.buffer_versions.clear();
  runtime_.filter.reset();
  runtime_.matcher.reset();
  panel_.results.clear();
  const auto& workspace = owner_.workspace();
  if (!workspace) return;
  if (panel_.query.empty()) {
    panel_.phase = PhaseIdle{};
    panel_.last.reset();
    return;
  }
  if (std::holds_alternative<RgNotChecked>(runtime_.rg) ||
      std::holds_alternative<RgDetecting>(runtime_.rg)) {
    runtime_.rerun_after_detect = true;
    runtime_.rerun_remember = remember;
    panel_.phase = PhasePending{};
    detect_ripgrep();
    return;
  }
  auto scoped = scope_paths(panel_.scope);
  if (auto* error = std::get_if<std::string>(&scoped)) {
    end_search_with(cs::Outcome::failed(*error));
    return;
  }
  cs::SearchOptions options;
  options.pattern = panel_.query;
  options.whole_word = panel_.whole_word;
  options.regex = panel_.regex;
  options.case_mode = panel_.match_case            ? cs::CaseMode::Sensitive
                      : settings.search_smart_case ? cs::CaseMode::Smart
                                                   : cs::CaseMode::Insensitive;
  options.paths = std::get<std::vector<std::string>>(std::move(scoped));
  options.include = globs(panel_.include);
  options.exclude = globs(panel_.exclude);
  options.max_file_bytes = max_file_bytes();
  options.max_results = std::max<std::size_t>(settings.search_max_results, 100);
  options.hidden = panel_.hidden;
  options.no_ignore = panel_.no_ignore;
  const std::vector<std::string> excludes = search_excludes();

  auto matcher = cs::matcher::Matcher::create(options);
  if (!matcher) {
    end_search_with(cs::Outcome::invalid_pattern(matcher.error().to_string()));
    return;
  }
  auto filter = cs::PathFilter::create(workspace->root(), options, excludes);
  if (!filter) {
    end_search_with(cs::Outcome::invalid_pattern(filter.error().to_string()));
    return;
  }
  std::optional<std::set<std::string>> exact;
  if (panel_.scope.kind == Scope::Kind::OpenFiles ||
      panel_.scope.kind == Scope::Kind::CurrentFile) {
    exact.emplace(options.paths.begin(), options.paths.end());
  }
  struct Snapshot {
    std::string path;
    std::string text;
    std::uint64_t version = 0;
  };
  std::vector<Snapshot> snapshots;
  for (const auto& document : owner_.documents().docs()) {
    if (!document.dirty()) continue;
    options.open_buffers.insert(document.path);
    if (!buffer_in_scope(document.path, exact ? &*exact : nullptr, *filter, options.no_ignore)) {
      continue;
    }
    const std::uint64_t version = document.doc.history.version;
    runtime_.buffer_versions[document.path] = version;
    snapshots.push_back(Snapshot{document.path, document.doc.text.to_string(), version});
  }
  panel_.last =
      Searched{panel_.query,   panel_.whole_word, panel_.regex,  options.case_mode, panel_.include,
               panel_.exclude, panel_.scope,      panel_.hidden, panel_.no_ignore};
  if (remember) remember_query();
  panel_.phase = PhaseRunning{now};

  std::optional<std::filesystem::path> ripgrep;
  if (const auto* found = std::get_if<cs::rg::Ripgrep>(&runtime_.rg)) ripgrep = found->path;
  const std::uint64_t generation = runtime_.generation;
  const std::size_t max_results = options.max_results;
  runtime_.search.emplace(cs::engine::start(
      workspace->root(), std::move(options), excludes, ripgrep, runtime_.batches_in_flight,
      [inbox = owner_.inbox(), generation](cs::SearchEvent event) {
        inbox.send(
            session::Message::seam(session::MessageKind::SearchUpdate, 0,
                                   std::make_unique<SearchUpdate>(generation, std::move(event))));
      }));
  if (!snapshots.empty()) {
    owner_.io_worker().run([snapshots = std::move(snapshots), matcher = *matcher, max_results,
                            inbox = owner_.inbox(), generation] {
      auto answer = std::make_unique<BufferMatches>();
      answer->generation = generation;
      for (const Snapshot& snapshot : snapshots) {
        std::optional<cs::FileMatches> found =
            cs::engine::search_text(snapshot.path, snapshot.text, matcher, max_results);
        if (found) answer->files.emplace_back(std::move(*found), snapshot.version);
      }
      inbox.send(session::Message::seam(session::MessageKind::BufferMatches, 0, std::move(answer)));
    });
  }
  runtime_.filter = std::move(*filter);
  runtime_.matcher = std::move(*matcher);
}

void WindowSearch::search_event(std::uint64_t generation, cs::SearchEvent event, Instant now) {
  if (generation != runtime_.generation) return;
  if (auto* batch = std::get_if<cs::SearchEvent::Files>(&event.value)) {
    auto& counter = *runtime_.batches_in_flight;
    std::uint64_t current = counter.load();
    while (current > 0 && !counter.compare_exchange_weak(current, current - 1)) {
    }
    std::erase_if(batch->files, [&](const cs::FileMatches& file) {
      if (runtime_.buffer_versions.contains(file.path)) return true;
      const auto* open = owner_.documents().get(file.path);
      return open != nullptr && open->dirty();
    });
    if (!batch->files.empty()) {
      const bool expanded = panel_.results.line_count < kExpandedLines;
      panel_.results.add(std::move(batch->files), std::nullopt, expanded);
    }
    return;
  }
  auto& done = std::get<cs::SearchEvent::Done>(event.value);
  runtime_.search.reset();
  // Only the search the panel still shows as running may end it: a stopped
  // search's late summary must not cover a newer query that is pending, or
  // the idle state of an emptied one.
  if (!std::holds_alternative<PhaseRunning>(panel_.phase)) return;
  if (done.summary.outcome.kind == cs::Outcome::Kind::Failed) {
    notify(notify::kWarning, fmt::format("Search failed: {}", done.summary.outcome.message), now);
  }
  panel_.phase = PhaseDone{std::move(done.summary)};
}

void WindowSearch::search_buffers(std::uint64_t generation,
                                  std::vector<std::pair<cs::FileMatches, std::uint64_t>> files) {
  if (generation != runtime_.generation) return;
  for (auto& [matches, version] : files) {
    const auto* open = owner_.documents().get(matches.path);
    if (open == nullptr || open->doc.history.version != version) continue;
    std::vector<cs::FileMatches> one;
    one.push_back(std::move(matches));
    panel_.results.add(std::move(one), version, true);
  }
}

void WindowSearch::cancel_search() {
  runtime_.rerun_at.reset();
  runtime_.rerun_after_detect = false;
  if (runtime_.search) {
    runtime_.search->stop();
  } else if (std::holds_alternative<PhasePending>(panel_.phase)) {
    panel_.phase = PhaseIdle{};
  }
}

void WindowSearch::search_query_changed(Instant now) {
  if (!owner_.settings().search_live) return;
  if (!panel_.query.empty()) {
    runtime_.rerun_at = now + kLiveSearchDelay;
    panel_.phase = PhasePending{};
    return;
  }
  runtime_.rerun_at.reset();
  runtime_.rerun_after_detect = false;
  if (runtime_.search) runtime_.search->stop();
  panel_.results.clear();
  panel_.phase = PhaseIdle{};
  panel_.last.reset();
}

void WindowSearch::detect_ripgrep() {
  if (std::holds_alternative<RgDetecting>(runtime_.rg)) return;
  runtime_.rg = RgDetecting{};
  std::string configured = search_trimmed_setting(owner_.settings().search_ripgrep_path);
  core::Status started = starter_("search-rg-detect", [inbox = owner_.inbox(),
                                                       configured]() mutable {
    std::optional<std::string> path;
    if (!configured.empty()) path = configured;
    auto answer = std::make_unique<RipgrepAnswer>(configured, cs::rg::detect(path));
    inbox.send(session::Message::seam(session::MessageKind::RipgrepDetected, 0, std::move(answer)));
  });
  if (started) return;
  runtime_.rg = RgNotAvailable{"cannot look for ripgrep"};
  // No answer will come to end the wait: the waiting search runs now, on the
  // built-in engine.
  if (runtime_.rerun_after_detect) {
    runtime_.rerun_after_detect = false;
    run_search(std::chrono::steady_clock::now(), std::exchange(runtime_.rerun_remember, false));
  }
}

void WindowSearch::ripgrep_detected(const std::string& configured, cs::rg::Detected result,
                                    Instant now) {
  if (configured != search_trimmed_setting(owner_.settings().search_ripgrep_path)) {
    runtime_.rg = RgNotChecked{};
    if (runtime_.rerun_after_detect) detect_ripgrep();
    return;
  }
  if (auto* found = std::get_if<cs::rg::Ripgrep>(&result)) {
    log::info(kSearchLogTarget, "ripgrep found", {log::field("version", found->version)});
    runtime_.rg = std::move(*found);
  } else {
    std::string reason = std::get<std::string>(std::move(result));
    log::info(kSearchLogTarget, "ripgrep not available; using the built-in search",
              {log::field("reason", reason)});
    runtime_.rg = RgNotAvailable{std::move(reason)};
  }
  if (runtime_.rerun_after_detect) {
    runtime_.rerun_after_detect = false;
    run_search(now, std::exchange(runtime_.rerun_remember, false));
  }
}

bool WindowSearch::handle(session::Message& message, Instant now) {
  using session::MessageKind;
  auto* box = std::get_if<std::unique_ptr<session::SeamPayload>>(&message.payload);
  const auto open = [&]<typename T>(T*) -> T* {
    return box != nullptr ? dynamic_cast<T*>(box->get()) : nullptr;
  };
  switch (message.kind) {
    case MessageKind::RipgrepDetected:
      if (auto* answer = open(static_cast<RipgrepAnswer*>(nullptr))) {
        ripgrep_detected(answer->configured, std::move(answer->result), now);
      }
      return true;
    case MessageKind::SearchUpdate:
      if (auto* update = open(static_cast<SearchUpdate*>(nullptr))) {
        search_event(update->generation, std::move(update->event), now);
      }
      return true;
    case MessageKind::BufferMatches:
      if (auto* found = open(static_cast<BufferMatches*>(nullptr))) {
        search_buffers(found->generation, std::move(found->files));
      }
      return true;
    case MessageKind::ReplacePlanned:
      if (auto* planned = open(static_cast<ReplacePlanned*>(nullptr))) {
        replace_planned(planned->generation, std::move(planned->files));
      }
      return true;
    case MessageKind::ReplaceApplied:
      if (auto* applied = open(static_cast<ReplaceApplied*>(nullptr))) {
        replace_applied(applied->generation, std::move(applied->outcome), now);
      }
      return true;
    case MessageKind::ReplaceUndone:
      if (auto* undone = open(static_cast<ReplaceUndone*>(nullptr))) {
        report_undo(std::move(undone->report), undone->documents_undone, std::move(undone->left),
                    now);
      }
      return true;
    default:
      return false;
  }
}

std::optional<Delay> WindowSearch::tick(Instant now) {
  if (seen_epoch_ != owner_.epoch()) {
    // A project closed or another opened: nothing of the old one stays.
    seen_epoch_ = owner_.epoch();
    if (runtime_.search) runtime_.search->stop();
    runtime_ = Runtime{};
    applying_.reset();
    preview_.reset();
    panel_.results.clear();
    panel_.phase = PhaseIdle{};
    panel_.last.reset();
    panel_.history = owner_.search_history();
  }
  std::optional<Delay> wait = refresh_edited_documents(now);
  if (!runtime_.rerun_at) return wait;
  if (now >= *runtime_.rerun_at) {
    run_search(now, false);
    return std::nullopt;
  }
  const Delay rerun = *runtime_.rerun_at - now;
  return wait ? std::min(*wait, rerun) : rerun;
}

// The results of a finished or running search follow the edits made to open
// documents afterwards, without a new search of the project: each edited
// document is searched again in memory once its edits pause.
std::optional<Delay> WindowSearch::refresh_edited_documents(Instant now) {
  if (!panel_.last || !runtime_.matcher || !runtime_.filter) {
    runtime_.refresh_at.reset();
    return std::nullopt;
  }
  const documents::Documents& docs = owner_.documents();
  std::vector<const documents::OpenDocument*> changed;
  for (const documents::OpenDocument& document : docs.docs()) {
    if (!document.dirty()) continue;
    const auto seen = runtime_.buffer_versions.find(document.path);
    if (seen == runtime_.buffer_versions.end() || seen->second != document.doc.history.version) {
      changed.push_back(&document);
    }
  }
  for (auto it = runtime_.buffer_versions.begin(); it != runtime_.buffer_versions.end();) {
    const documents::OpenDocument* open = docs.get(it->first);
    if (open != nullptr && open->dirty()) {
      ++it;
      continue;
    }
    if (open == nullptr) {
      if (auto group = std::ranges::find(panel_.results.groups, it->first, &FileGroup::path);
          group != panel_.results.groups.end()) {
        group->note = "closed without saving; refresh to search the file";
      }
    }
    it = runtime_.buffer_versions.erase(it);
  }
  if (changed.empty()) {
    runtime_.refresh_at.reset();
    return std::nullopt;
  }
  if (!runtime_.refresh_at) runtime_.refresh_at = now + kBufferRefreshDelay;
  if (now < *runtime_.refresh_at) return *runtime_.refresh_at - now;
  runtime_.refresh_at.reset();

  std::optional<std::set<std::string>> exact;
  const Scope& scope = panel_.last->scope;
  if (scope.kind == Scope::Kind::OpenFiles || scope.kind == Scope::Kind::CurrentFile) {
    auto paths = scope_paths(scope);
    exact.emplace();
    if (auto* listed = std::get_if<std::vector<std::string>>(&paths)) {
      exact->insert(listed->begin(), listed->end());
    }
  }
  const std::size_t max_results = std::max<std::size_t>(owner_.settings().search_max_results, 100);
  for (const documents::OpenDocument* document : changed) {
    const std::uint64_t version = document->doc.history.version;
    runtime_.buffer_versions[document->path] = version;
    if (!buffer_in_scope(document->path, exact ? &*exact : nullptr, *runtime_.filter,
                         panel_.last->no_ignore)) {
      continue;
    }
    std::optional<cs::FileMatches> found = cs::engine::search_text(
        document->path, document->doc.text.to_string(), *runtime_.matcher, max_results);
    if (found) {
      std::vector<cs::FileMatches> one;
      one.push_back(std::move(*found));
      panel_.results.add(std::move(one), version, true);
    } else {
      panel_.results.remove(document->path);
    }
  }
  return std::nullopt;
}

void WindowSearch::search_settings_changed(const core::config::Settings& before,
                                           const core::config::Settings& after) {
  if (before.search_ripgrep_path != after.search_ripgrep_path) runtime_.rg = RgNotChecked{};
}

}  // namespace vem::workbench::search
