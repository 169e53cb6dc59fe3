#pragma once

// The navigation's view of a window's open documents: the documents
// collection with its editor groups, and the window's file opening, which
// the caller passes in because it belongs to the window, not to the
// collection.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "workbench/documents/documents.h"
#include "workbench/navigation/navigation_documents.h"

namespace vem::workbench::documents {

// One open document as the cursor placement sees it: its text and the bound
// view's folds, first line in view and reveal flag.
class DocumentCursor final : public navigation::CursorDocument {
 public:
  explicit DocumentCursor(OpenDocument& document) : document_(&document) {}

  editor::document::Document& text() override { return document_->doc; }
  editor::folding::Folds& folds() override { return document_->folds; }
  bool read_only() const override { return document_->read_only; }
  std::uint32_t scroll_line() const override {
    return static_cast<std::uint32_t>(document_->top_line);
  }
  void reveal_cursor() override { document_->reveal = true; }
  void note_changed() override { ++document_->generation; }

 private:
  OpenDocument* document_;
};

class DocumentsNavigation final : public navigation::NavigationDocuments {
 public:
  using IsProjectFile = std::function<bool(const std::string& path)>;
  using OpenFileIn = std::function<void(const std::string& path, std::uint64_t group)>;

  DocumentsNavigation(Documents& documents, IsProjectFile is_project_file, OpenFileIn open_file_in)
      : documents_(documents),
        is_project_file_(std::move(is_project_file)),
        open_file_in_(std::move(open_file_in)) {}

  groups::EditorGroups& groups() override { return documents_.groups(); }
  // The pointer stays valid until the next call, or until a document is
  // added or taken out.
  navigation::CursorDocument* document(std::string_view path) override;
  std::optional<std::string> active_path() const override;
  void sync() override { documents_.sync(); }
  void activate(const std::string& path) override { documents_.activate(path); }
  bool is_project_file(const std::string& path) const override { return is_project_file_(path); }
  void open_file_in(const std::string& path, std::uint64_t group) override {
    open_file_in_(path, group);
  }

 private:
  Documents& documents_;
  IsProjectFile is_project_file_;
  OpenFileIn open_file_in_;
  std::optional<DocumentCursor> cursor_;
};

}  // namespace vem::workbench::documents
