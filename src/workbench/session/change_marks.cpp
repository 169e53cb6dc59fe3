// The window's side of a document's git change marks: the texts of one
// change, reverting it, stepping the caret between changes, and comparing the
// document with its committed version.

#include <fmt/format.h>

#include "editor/changes/changes.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

std::optional<ChangeTexts> Workbench::change_texts(const std::string& path,
                                                   std::size_t index) const {
  const documents::OpenDocument* document = documents().get(path);
  if (document == nullptr || !document->git_marks.base) return std::nullopt;
  const std::vector<editor::changes::LineChange>& changes = document->git_marks.changes;
  if (index >= changes.size()) return std::nullopt;
  const editor::changes::LineChange& change = changes[index];
  return ChangeTexts{editor::changes::lines_text(*document->git_marks.base, change.base),
                     editor::changes::lines_text(document->doc.text, change.lines)};
}

bool Workbench::revert_change(const std::string& path, std::size_t index,
                              std::string_view expected) {
  documents::OpenDocument* document = documents().get_mut(path);
  if (document == nullptr || !document->git_marks.base ||
      !document->git_marks.current(document->doc.edit_count) ||
      index >= document->git_marks.changes.size()) {
    return false;
  }
  std::optional<editor::changes::RevertEdit> edit = editor::changes::revert_edit(
      document->git_marks.changes[index], *document->git_marks.base, document->doc.text, expected);
  if (!edit) return false;
  // One undo step of its own.
  document->doc.history.sealed = true;
  document->doc.replace_ranges(
      {editor::document::Repl{std::move(edit->text), edit->range.start, edit->range.end}});
  document->after_edit();
  return true;
}

std::optional<std::pair<std::string, std::size_t>> Workbench::change_at_cursor() const {
  const documents::OpenDocument* document = documents().active_document();
  if (document == nullptr || !document->git_marks.current(document->doc.edit_count)) {
    return std::nullopt;
  }
  const std::size_t line = document->doc.line_col(document->doc.selection.primary().head).first;
  const std::optional<std::size_t> index =
      editor::changes::change_at(document->git_marks.changes, line);
  if (!index) return std::nullopt;
  return std::make_pair(document->path, *index);
}

bool Workbench::revert_change_at_cursor() {
  const std::optional<std::pair<std::string, std::size_t>> at = change_at_cursor();
  if (!at) return false;
  const std::optional<ChangeTexts> texts = change_texts(at->first, at->second);
  if (!texts) return false;
  return revert_change(at->first, at->second, texts->current);
}

void Workbench::go_to_change(bool forward) {
  documents::OpenDocument* document = documents().active_mut();
  if (document == nullptr) return;
  const std::vector<editor::changes::LineChange>& changes = document->git_marks.changes;
  if (changes.empty()) return;
  const std::size_t line = document->doc.line_col(document->doc.selection.primary().head).first;
  const editor::changes::LineChange* target = nullptr;
  if (forward) {
    for (const editor::changes::LineChange& change : changes) {
      if (change.lines.start > line) {
        target = &change;
        break;
      }
    }
    if (target == nullptr) target = &changes.front();
  } else {
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
      if (it->lines.start < line) {
        target = &*it;
        break;
      }
    }
    if (target == nullptr) target = &changes.back();
  }
  if (std::optional<navigation::Location> here = active_location()) {
    navigation_.history().record(*here);
  }
  const std::size_t last = document->doc.len_lines() - 1;
  navigation::Location there;
  there.path = document->path;
  there.line = static_cast<std::uint32_t>(std::min<std::size_t>(target->lines.start, last));
  there.column = 0;
  there.group = documents().groups().active_group_id();
  navigation::Navigation::place_cursor(navigation_documents_, there);
  if (documents::OpenDocument* moved = documents().active_mut()) moved->reveal = true;
}

void Workbench::compare_with_revision(const std::string& path, Instant now) {
  const documents::OpenDocument* document = documents().get(path);
  if (document == nullptr) return;
  if (!document->git_marks.base) {
    notify(notify::kError, "This project is not in a Git repository.", now);
    return;
  }
  diff_.run([inbox = inbox_, path, base = *document->git_marks.base, snapshot = document->doc.text,
             revision = document->doc.edit_count, id = document->id,
             language = document->language] {
    auto ready = std::make_unique<CompareReady>();
    ready->kind = compare::CompareKind::Head;
    ready->document = id;
    ready->path = path;
    ready->result = std::make_unique<compare::Compare>(compare::Compare::build(
        compare::CompareKind::Head, base.to_string(), snapshot, revision, language));
    inbox.send(Message::seam(MessageKind::RevisionCompared, 0, std::move(ready)));
  });
}

}  // namespace vem::workbench::session
