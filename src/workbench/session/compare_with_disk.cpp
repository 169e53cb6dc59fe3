// Comparing an open document with its file on disk: the file is read on
// "vem-io" with the document's encoding and compared with a snapshot of the
// text; the comparison lands on the document, which the compare view then
// shows.

#include <fmt/format.h>

#include "workbench/session/compare_ready.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

std::string_view compare_kind_label(compare::CompareKind kind) {
  switch (kind) {
    case compare::CompareKind::Disk:
      return "the disk";
    case compare::CompareKind::Head:
      return "HEAD";
    case compare::CompareKind::Revision:
      return "the commit";
  }
  return "the disk";
}

void Workbench::compare_with_disk(const std::string& path) {
  const documents::OpenDocument* document = documents().get(path);
  if (document == nullptr || !workspace_) return;
  io_.run([inbox = inbox_, path, workspace = workspace_, snapshot = document->doc.text,
           revision = document->doc.edit_count, id = document->id, encoding = document->encoding,
           language = document->language] {
    auto ready = std::make_unique<CompareReady>();
    ready->kind = compare::CompareKind::Disk;
    ready->document = id;
    ready->path = path;
    std::optional<std::string> disk_text;
    core::Result<std::optional<core::workspace::FileVersion>> version =
        workspace->file_version(path);
    if (!version) {
      ready->result = version.error().to_string();
    } else if (!*version) {
      disk_text.emplace();  // a deleted file compares with an empty text
    } else {
      core::Result<core::workspace::FileText> text = workspace->read_text(path, encoding);
      if (text) {
        disk_text = std::move(text->text);
      } else {
        ready->result = text.error().to_string();
      }
    }
    if (disk_text) {
      ready->result = std::make_unique<compare::Compare>(compare::Compare::build(
          compare::CompareKind::Disk, *disk_text, snapshot, revision, language));
    }
    inbox.send(Message::seam(MessageKind::RevisionCompared, 0, std::move(ready)));
  });
}

void Workbench::handle_compare_ready(CompareReady ready, Instant now) {
  documents::OpenDocument* document = documents().get_mut(ready.path);
  const bool same = document != nullptr && document->id == ready.document;
  if (auto* built = std::get_if<std::unique_ptr<compare::Compare>>(&ready.result)) {
    if (same) document->compare = std::move(*built);
    return;
  }
  // A document opened only to be compared is of no use without its
  // comparison.
  if (same && document->read_only) (void)documents().remove(ready.path);
  notify_compare_failed(ready.path, ready.kind, std::get<std::string>(ready.result), now);
}

void Workbench::notify_compare_failed(const std::string& path, compare::CompareKind kind,
                                      const std::string& error, Instant now) {
  notify(notify::kError,
         fmt::format("Cannot compare {} with {}: {}", path, compare_kind_label(kind), error), now);
}

}  // namespace vem::workbench::session
