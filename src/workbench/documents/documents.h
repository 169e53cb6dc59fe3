#pragma once

// A window's open documents together with its editor groups: which document
// is active; opening, activating, closing and removing documents and their
// tabs. Whenever the active tab may have changed, sync() binds its view to
// its document, so that the document's live editing state is always that of
// the active view.
//
// A document tab may exist before its document does (the file is loading,
// or the tab came from the saved layout); operations that look for its
// document then find none and do nothing.
//
// Documents are kept by value: a pointer or reference to one stays valid
// only until the next document is added or taken out.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workbench/documents/open_document.h"
#include "workbench/groups/editor_groups.h"
#include "workbench/session/seams.h"

namespace vem::workbench::documents {

using GroupId = std::uint64_t;

class Documents : public session::Documents {
 public:
  // One empty group, no documents.
  Documents() = default;

  OpenDocument* active_mut();
  const OpenDocument* active_document() const;
  std::optional<ViewId> active_view() const;
  const OpenDocument* get(const std::string& path) const;
  OpenDocument* get_mut(const std::string& path);
  std::optional<std::size_t> index_of(const std::string& path) const;

  void sync();
  OpenDocument* bind_view(ViewId view);
  bool activate_view(ViewId view);
  void activate(const std::string& path);
  std::pair<bool, ViewId> open_in(const std::string& path, GroupId group);
  ViewId add_in(OpenDocument document, GroupId group);
  std::optional<OpenDocument> close_view(ViewId view);
  std::optional<OpenDocument> remove(const std::string& path);
  void cycle(std::int64_t step);
  std::vector<std::string> last_views_dirty(const std::vector<ViewId>& views) const;

  // Whoever replaces or changes the groups runs sync() afterwards.
  groups::EditorGroups& groups() { return groups_; }
  const groups::EditorGroups& groups() const { return groups_; }
  std::vector<OpenDocument>& docs() { return docs_; }
  const std::vector<OpenDocument>& docs() const { return docs_; }

  // ---- what the session core asks ----
  bool has_unsaved() const override;
  std::optional<session::ActiveDocument> active() const override;
  void clear() override;
  std::vector<std::string> open_paths() const override;
  // The file names of the modified documents, in document order.
  std::vector<std::string> unsaved_names() const override;
  // Text for the active document: inserted at every cursor as an undo step of
  // its own, unless the document is read-only or is no longer the one the
  // text was asked for.
  void paste_text(const session::PasteTarget& target,
                  const std::optional<std::string>& text) override;

 private:
  // The document of a tab, when it is a document tab and its file is open.
  OpenDocument* document_of(const std::optional<groups::Tab>& tab);
  std::optional<ViewId> document_tab_in(GroupId group, const std::string& path) const;

  groups::EditorGroups groups_;
  std::vector<OpenDocument> docs_;
};

}  // namespace vem::workbench::documents
