// Open documents and every record the window keeps by path follow entries
// that its own file operations renamed or moved.

#include <algorithm>
#include <map>
#include <set>

#include "core/fileops/project_paths.h"
#include "core/log/log.h"
#include "workbench/fileops/flow_texts.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

namespace cf = core::fileops;
namespace log = core::log;
using MovePairs = std::vector<std::pair<std::string, std::string>>;

// The path rebased by the first pair that matches it.
std::optional<std::string> rebased_by_first(const MovePairs& pairs, std::string_view path) {
  for (const auto& [from, to] : pairs) {
    if (std::optional<std::string> moved = cf::rebase(path, from, to)) return moved;
  }
  return std::nullopt;
}

template <typename Value>
void rekey(std::map<std::string, Value>& map, std::string_view from, std::string_view to) {
  for (auto& [key, value] : cf::take_rebased(map, from, to))
    map.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace

void Workbench::retarget_documents(const MovePairs& pairs) {
  documents::Documents& docs = *parts_.documents;
  // An entry the operation replaced may still be open: it gives way, unless
  // it holds unsaved changes.
  for (const auto& [from, to] : pairs) {
    std::set<std::string> in_the_way;
    for (const documents::OpenDocument& document : docs.docs()) {
      if (cf::is_within(document.path, to) && !cf::is_within(document.path, from)) {
        in_the_way.insert(document.path);
      }
    }
    for (const std::string& path : in_the_way) {
      const documents::OpenDocument* document = docs.get(path);
      if (document == nullptr) continue;
      if (document->dirty()) {
        log::warn(fileops::kFileOpsLogTarget,
                  "document in the way of a move has unsaved changes; kept",
                  {log::field("path", path)});
        continue;
      }
      close_views_now(docs.groups().views_of(groups::TabKind::document(path)));
      if (std::optional<documents::OpenDocument> left = docs.remove(path)) document_closed(*left);
    }
  }
  if (pending_) {
    std::set<std::string> awaiting;
    for (const std::string& path : pending_->awaiting)
      awaiting.insert(rebased_by_first(pairs, path).value_or(path));
    pending_->awaiting = std::move(awaiting);
  }
  std::vector<std::uint64_t> noted;
  bool recent_changed = false;
  for (const auto& [from, to] : pairs) {
    for (documents::OpenDocument& document : docs.docs()) {
      if (std::optional<std::string> path = cf::rebase(document.path, from, to)) {
        document.set_path(std::move(*path));
        if (std::find(noted.begin(), noted.end(), document.id) == noted.end()) {
          noted.push_back(document.id);
        }
      }
    }
    docs.groups().rename_path(from, to);
    large_.rename(from, to, large_context());
    images_.rename(from, to, image_context());
    rekey(doc_io_.placements, from, to);
    navigation_.history().rename(from, to);
    if (doc_io_.pending_goto) {
      if (auto path = cf::rebase(doc_io_.pending_goto->path, from, to)) {
        doc_io_.pending_goto->path = std::move(*path);
      }
    }
    std::set<std::string> loading;
    for (const std::string& path : doc_io_.loading) {
      if (std::optional<std::string> moved = cf::rebase(path, from, to)) {
        doc_io_.moved_while_loading.emplace_back(path, *moved);
        loading.insert(std::move(*moved));
      } else {
        loading.insert(path);
      }
    }
    doc_io_.loading = std::move(loading);
    for (documents::Bookmark& mark : stored_bookmarks_) {
      if (auto path = cf::rebase(mark.path, from, to)) mark.path = std::move(*path);
    }
    for (documents::StoredBreakpoint& mark : stored_breakpoints_) {
      if (auto path = cf::rebase(mark.path, from, to)) mark.path = std::move(*path);
    }
    if (std::optional<explorer::FileClipboard>* clipboard = file_op_clipboard();
        clipboard && *clipboard) {
      for (std::string& path : (*clipboard)->paths) {
        if (auto moved = cf::rebase(path, from, to)) path = std::move(*moved);
      }
    }
    for (std::string& path : recent_files_) {
      if (auto moved = cf::rebase(path, from, to)) {
        path = std::move(*moved);
        recent_changed = true;
      }
    }
  }
  if (recent_changed) {
    std::vector<std::string> unique;
    for (std::string& path : recent_files_) {
      if (std::find(unique.begin(), unique.end(), path) == unique.end()) {
        unique.push_back(std::move(path));
      }
    }
    recent_files_ = std::move(unique);
    save_recent_files();
  }
  docs.sync();
  for (const std::uint64_t document : noted)
    language_document_renamed(document);
  log::info(fileops::kFileOpsLogTarget, "documents follow a rename or move",
            {log::field("documents", noted.size()), log::field("pairs", pairs.size())});
}

}  // namespace vem::workbench::session
