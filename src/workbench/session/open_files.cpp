// Opening files: reading and building documents on the "vem-io" worker, the
// tabs they land in, and the background parses on "vem-parse".

#include <chrono>

#include <fmt/format.h>

#include "core/image/image_path.h"
#include "core/log/log.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

namespace {

constexpr std::string_view kOpenTarget = "vem_workbench::session::open";

std::uint64_t elapsed_ms_since(Instant start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

LoadError LoadError::from(const core::CoreError& error) {
  if (error.is<core::CoreError::Binary>() || error.is<core::CoreError::NotUtf8>()) {
    return LoadError{Kind::NotText, error.to_string(), 0};
  }
  if (const auto* large = error.get<core::CoreError::TooLarge>()) {
    return LoadError{Kind::TooLarge, error.to_string(), large->size};
  }
  return LoadError{Kind::Failed, error.to_string(), 0};
}

std::variant<std::unique_ptr<documents::Loaded>, LoadError> read_for_opening(
    const core::workspace::Workspace& workspace, const std::string& path, std::uint64_t tab_size,
    bool insert_spaces) {
  core::Result<core::workspace::FileText> read = workspace.read_text(path, std::nullopt);
  if (!read) return LoadError::from(read.error());
  auto built = std::make_unique<documents::Loaded>(documents::Loaded::build(
      path, read->text, read->bom, read->version, tab_size, insert_spaces));
  built->fallback = read->fallback;
  built->encoding = read->encoding;
  return built;
}

void Workbench::open_file(const std::string& path) {
  documents::Documents& docs = documents();
  // 1. The place the request came from, unless it shows this very file.
  const std::optional<groups::Tab> tab = docs.groups().active_tab();
  const bool same = tab && tab->kind.type == groups::TabKind::Type::Document &&
                    tab->kind.path == path && docs.get(path) != nullptr;
  if (!same) {
    if (std::optional<navigation::Location> here = active_location()) {
      navigation_.history().record(std::move(*here));
    }
  }
  // 2-3.
  if (docs.get(path) != nullptr) {
    docs.activate(path);
    return;
  }
  if (!workspace_) return;
  groups::EditorGroups& groups = docs.groups();
  // 4. An image shows in an image tab at once and decodes in the background.
  if (core::image::is_image_path(path)) {
    for (std::uint64_t view : groups.views_of(groups::TabKind::document(path)))
      groups.set_kind(view, groups::TabKind::image(path));
    docs.sync();
    const groups::TabKind image = groups::TabKind::image(path);
    std::optional<Placement> placement;
    if (auto found = doc_io_.placements.find(path); found != doc_io_.placements.end()) {
      placement = found->second;
      doc_io_.placements.erase(found);
    }
    if (placement) {
      if (std::optional<std::uint64_t> view = groups.view_in(placement->group, image)) {
        groups.focus(*view);
      } else {
        const std::uint64_t opened = groups.open(placement->group, image);
        if (placement->index) groups.move_view(opened, placement->group, placement->index);
        if (placement->pinned) groups.set_pinned(opened, true);
      }
    } else if (std::optional<std::uint64_t> view =
                   groups.view_in(groups.active_group_id(), image)) {
      groups.focus(*view);
    } else if (std::vector<std::uint64_t> views = groups.views_of(image); !views.empty()) {
      groups.focus(views.front());
    } else {
      groups.open(groups.active_group_id(), image);
    }
    docs.sync();
    open_image(path);
    return;
  }
  // 5. Text: one read per path at a time.
  if (!doc_io_.loading.insert(path).second) return;
  io_.run([inbox = inbox_, path, tab_size = settings_.editor_tab_size,
           insert_spaces = settings_.editor_insert_spaces, workspace = workspace_, epoch = epoch_] {
    const Instant start = Clock::now();
    auto loaded = std::make_unique<FileLoaded>();
    loaded->path = path;
    loaded->result = read_for_opening(*workspace, path, tab_size, insert_spaces);
    core::log::debug(
        kOpenTarget, "loaded",
        {core::log::field("path", path), core::log::field("elapsed_ms", elapsed_ms_since(start))});
    inbox.send(Message::seam(MessageKind::FileLoaded, epoch, std::move(loaded)));
  });
}

void Workbench::open_file_in(const std::string& path, std::uint64_t group) {
  if (documents().get(path) != nullptr) {
    documents().open_in(path, group);
    return;
  }
  doc_io_.placements[path] = Placement{group, std::nullopt, false};
  open_file(path);
}

void Workbench::open_file_at(
    const std::string& path,
    std::optional<std::pair<std::uint32_t, std::optional<std::uint32_t>>> position) {
  doc_io_.pending_goto.reset();
  if (position) doc_io_.pending_goto = GoTo{path, position->first, position->second, std::nullopt};
  if (documents().get(path) != nullptr) {
    documents().activate(path);
    place_goto(path);
    return;
  }
  open_file(path);
}

void Workbench::place_goto(const std::string& path) {
  if (!doc_io_.pending_goto || doc_io_.pending_goto->path != path) return;
  const GoTo place = std::move(*doc_io_.pending_goto);
  doc_io_.pending_goto.reset();
  documents::OpenDocument* document = documents().get_mut(path);
  if (document == nullptr) return;
  editor::document::Document& text = document->doc;
  if (place.unit) {
    text.set_cursor(language::char_of(text.text, place.line, place.column.value_or(0), *place.unit),
                    false);
  } else {
    const std::size_t last = text.len_lines() - 1;
    const std::size_t line =
        std::min<std::size_t>(std::max<std::uint32_t>(place.line, 1) - 1, last);
    const std::size_t column = place.column ? std::max<std::uint32_t>(*place.column, 1) - 1 : 0;
    text.set_cursor(text.pos_at(line, column), false);
  }
  document->reveal = true;
}

void Workbench::jump_to(const picker::Place& place) {
  doc_io_.pending_goto = GoTo{place.path, place.line, place.column, place.encoding};
  if (documents().get(place.path) == nullptr) {
    // Opening records the place being left; the caret is put once the
    // text is there.
    open_file(place.path);
    return;
  }
  if (std::optional<navigation::Location> here = active_location()) {
    navigation_.history().record(std::move(*here));
  }
  documents().activate(place.path);
  place_goto(place.path);
}

void Workbench::drop_waiting_tabs(const std::string& path) {
  doc_io_.placements.erase(path);
  documents::Documents& docs = documents();
  if (docs.get(path) != nullptr) return;
  for (std::uint64_t view : docs.groups().views_of(groups::TabKind::document(path)))
    docs.groups().remove(view);
  docs.sync();
}

void Workbench::handle_file_loaded(FileLoaded loaded, Instant now) {
  std::string path = std::move(loaded.path);
  doc_io_.loading.erase(path);
  // The file operations moved it while it was read: it opens where it is now.
  for (auto it = doc_io_.moved_while_loading.begin(); it != doc_io_.moved_while_loading.end();
       ++it) {
    if (it->first == path) {
      path = std::move(it->second);
      doc_io_.moved_while_loading.erase(it);
      break;
    }
  }
  documents::Documents& docs = documents();
  if (auto* built = std::get_if<std::unique_ptr<documents::Loaded>>(&loaded.result)) {
    if (docs.get(path) != nullptr) {
      docs.activate(path);
    } else {
      add_loaded(documents::OpenDocument(path, std::move(**built)));
    }
    restore_tab(path);
    place_goto(path);
    search_.search_file_loaded(path, now);
    finish_restore();
    return;
  }
  // A placement waits for text; this file has none.
  if (doc_io_.pending_goto && doc_io_.pending_goto->path == path) doc_io_.pending_goto.reset();
  search_.search_file_failed(path);
  const LoadError& error = std::get<LoadError>(loaded.result);
  if (error.kind == LoadError::Kind::TooLarge) {
    // The tabs that waited for the text become the large-file view's.
    groups::EditorGroups& groups = docs.groups();
    std::vector<std::uint64_t> waiting = groups.views_of(groups::TabKind::document(path));
    for (std::uint64_t view : waiting)
      groups.set_kind(view, groups::TabKind::large(path));
    const groups::TabKind large = groups::TabKind::large(path);
    std::optional<Placement> placement;
    if (auto found = doc_io_.placements.find(path); found != doc_io_.placements.end()) {
      placement = found->second;
      doc_io_.placements.erase(found);
    }
    if (waiting.empty()) {
      const std::uint64_t group = placement ? placement->group : groups.active_group_id();
      if (std::optional<std::uint64_t> view = groups.view_in(group, large)) {
        groups.focus(*view);
      } else {
        const std::uint64_t opened = groups.open(group, large);
        if (placement && placement->index) groups.move_view(opened, group, placement->index);
        if (placement && placement->pinned) groups.set_pinned(opened, true);
      }
    }
    docs.sync();
    open_large(path);
    return;
  }
  drop_waiting_tabs(path);
  finish_restore();
  const bool not_text = error.kind == LoadError::Kind::NotText;
  notify(not_text ? notify::kWarning : notify::kError,
         fmt::format("Cannot open {}: {}", path, error.text), now);
}

void Workbench::start_parses() {
  for (documents::OpenDocument& document : documents().docs()) {
    if (!document.needs_parse() || document.parsing() || !document.syntax()) continue;
    std::optional<editor::syntax::ts::ParseRequest> request = document.start_parse();
    if (!request) continue;
    parse_.run([inbox = inbox_, path = document.path, id = document.id,
                request = std::move(*request)]() mutable {
      const Instant start = Clock::now();
      auto parsed = std::make_unique<Parsed>();
      parsed->document = id;
      parsed->path = path;
      parsed->result = editor::syntax::ts::run_parse(std::move(request));
      core::log::debug(kOpenTarget, "parsed",
                       {core::log::field("path", path),
                        core::log::field("elapsed_ms", elapsed_ms_since(start))});
      inbox.send(Message::seam(MessageKind::ParseFinished, 0, std::move(parsed)));
    });
  }
}

void Workbench::handle_parsed(Parsed parsed) {
  documents::OpenDocument* document = documents().get_mut(parsed.path);
  if (document == nullptr || document->id != parsed.document) return;
  document->finish_parse(std::move(parsed.result));
}

}  // namespace vem::workbench::session
