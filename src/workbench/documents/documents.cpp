#include "workbench/documents/documents.h"

#include <algorithm>
#include <filesystem>

namespace vem::workbench::documents {

using groups::Tab;
using groups::TabKind;

namespace {

bool is_document(const std::optional<Tab>& tab) {
  return tab && tab->kind.type == TabKind::Type::Document;
}

}  // namespace

OpenDocument* Documents::document_of(const std::optional<Tab>& tab) {
  if (!is_document(tab)) return nullptr;
  return get_mut(tab->kind.path);
}

OpenDocument* Documents::active_mut() {
  return document_of(groups_.active_tab());
}

const OpenDocument* Documents::active_document() const {
  const std::optional<Tab> tab = groups_.active_tab();
  if (!is_document(tab)) return nullptr;
  return get(tab->kind.path);
}

std::optional<ViewId> Documents::active_view() const {
  const std::optional<Tab> tab = groups_.active_tab();
  if (!tab) return std::nullopt;
  return tab->view;
}

const OpenDocument* Documents::get(const std::string& path) const {
  const std::optional<std::size_t> at = index_of(path);
  return at ? &docs_[*at] : nullptr;
}

OpenDocument* Documents::get_mut(const std::string& path) {
  const std::optional<std::size_t> at = index_of(path);
  return at ? &docs_[*at] : nullptr;
}

std::optional<std::size_t> Documents::index_of(const std::string& path) const {
  for (std::size_t i = 0; i < docs_.size(); ++i) {
    if (docs_[i].path == path) return i;
  }
  return std::nullopt;
}

void Documents::sync() {
  const std::optional<Tab> tab = groups_.active_tab();
  if (OpenDocument* document = document_of(tab)) document->bind(tab->view);
}

OpenDocument* Documents::bind_view(ViewId view) {
  std::optional<Tab> tab;
  if (const std::optional<GroupId> group = groups_.group_of(view)) {
    const groups::Group& holder = *groups_.group(*group);
    tab = holder.tabs[*holder.index_of(view)];
  }
  OpenDocument* document = document_of(tab);
  if (document) document->bind(view);
  return document;
}

bool Documents::activate_view(ViewId view) {
  const bool found = groups_.focus(view);
  sync();
  return found;
}

std::optional<ViewId> Documents::document_tab_in(GroupId group, const std::string& path) const {
  return groups_.view_in(group, TabKind::document(path));
}

void Documents::activate(const std::string& path) {
  std::optional<ViewId> view = document_tab_in(groups_.active_group_id(), path);
  if (!view) {
    for (const groups::Group& group : groups_.groups()) {
      view = document_tab_in(group.id, path);
      if (view) break;
    }
  }
  if (view) {
    groups_.focus(*view);
  } else if (OpenDocument* document = get_mut(path)) {
    document->add_view(groups_.open(groups_.active_group_id(), TabKind::document(path)));
  }
  sync();
}

std::pair<bool, ViewId> Documents::open_in(const std::string& path, GroupId group) {
  OpenDocument* document = get_mut(path);
  if (!document) return {false, 0};
  std::optional<ViewId> view = document_tab_in(group, path);
  if (view) {
    groups_.focus(*view);
  } else {
    view = groups_.open(group, TabKind::document(path));
    document->add_view(*view);
  }
  sync();
  return {true, *view};
}

ViewId Documents::add_in(OpenDocument document, GroupId group) {
  const ViewId view = groups_.open(group, TabKind::document(document.path));
  document.add_view(view);
  docs_.push_back(std::move(document));
  sync();
  return view;
}

std::optional<OpenDocument> Documents::close_view(ViewId view) {
  const std::optional<Tab> tab = groups_.remove(view);
  if (!tab) return std::nullopt;
  std::optional<OpenDocument> closed;
  if (is_document(tab)) {
    if (const std::optional<std::size_t> at = index_of(tab->kind.path)) {
      if (docs_[*at].remove_view(view) == 0) {
        closed = std::move(docs_[*at]);
        docs_.erase(docs_.begin() + static_cast<std::ptrdiff_t>(*at));
      }
    }
  }
  sync();
  return closed;
}

std::optional<OpenDocument> Documents::remove(const std::string& path) {
  const std::optional<std::size_t> at = index_of(path);
  if (!at) return std::nullopt;
  OpenDocument document = std::move(docs_[*at]);
  docs_.erase(docs_.begin() + static_cast<std::ptrdiff_t>(*at));
  for (ViewId view : groups_.views_of(TabKind::document(path)))
    groups_.remove(view);
  sync();
  return document;
}

void Documents::cycle(std::int64_t step) {
  const groups::Group& group = groups_.active_group();
  if (group.tabs.empty()) return;
  const auto count = static_cast<std::int64_t>(group.tabs.size());
  const auto current = static_cast<std::int64_t>(group.active.value_or(0));
  const std::int64_t next = ((current + step) % count + count) % count;
  groups_.focus(group.tabs[static_cast<std::size_t>(next)].view);
  sync();
}

std::vector<std::string> Documents::last_views_dirty(const std::vector<ViewId>& views) const {
  std::vector<std::string> paths;
  for (const OpenDocument& document : docs_) {
    if (!document.dirty()) continue;
    const std::vector<ViewId> own = document.views();
    if (own.empty()) continue;
    const bool all_listed = std::all_of(own.begin(), own.end(), [&](ViewId view) {
      return std::find(views.begin(), views.end(), view) != views.end();
    });
    if (all_listed) paths.push_back(document.path);
  }
  return paths;
}

bool Documents::has_unsaved() const {
  return std::any_of(docs_.begin(), docs_.end(),
                     [](const OpenDocument& document) { return document.dirty(); });
}

std::optional<session::ActiveDocument> Documents::active() const {
  const OpenDocument* document = active_document();
  if (!document) return std::nullopt;
  const auto [line, column] = document->doc.line_col(document->doc.selection.primary().head);
  return session::ActiveDocument{.id = document->id,
                                 .version = document->doc.edit_count,
                                 .path = document->path,
                                 .read_only = document->read_only,
                                 .compare = document->compare != nullptr,
                                 .unsaved = document->dirty(),
                                 .line = static_cast<std::uint32_t>(line),
                                 .column = static_cast<std::uint32_t>(column)};
}

void Documents::clear() {
  docs_.clear();
  groups_ = groups::EditorGroups();
}

std::vector<std::string> Documents::open_paths() const {
  std::vector<std::string> paths;
  paths.reserve(docs_.size());
  for (const OpenDocument& document : docs_)
    paths.push_back(document.path);
  return paths;
}

std::vector<std::string> Documents::unsaved_names() const {
  std::vector<std::string> names;
  for (const OpenDocument& document : docs_) {
    if (!document.dirty()) continue;
    const std::string name = std::filesystem::path(document.path).filename().string();
    names.push_back(name.empty() ? document.path : name);
  }
  return names;
}

}  // namespace vem::workbench::documents
