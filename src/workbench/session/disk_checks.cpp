// Comparing open documents with their files on disk, in the background, and
// deciding what a difference means; reading a document's file again in a
// given encoding.

#include <fmt/format.h>

#include "core/log/log.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

namespace {

constexpr std::string_view kDiskTarget = "vem_workbench::session::disk";

}  // namespace

void Workbench::check_disk(const std::string& path) {
  const documents::OpenDocument* document = documents().get(path);
  if (document == nullptr || !workspace_) return;
  io_.run([inbox = inbox_, path, hash = document->version.hash, encoding = document->encoding,
           workspace = workspace_, epoch = epoch_] {
    auto checked = std::make_unique<DiskChecked>();
    checked->path = path;
    core::Result<std::optional<core::workspace::FileVersion>> version =
        workspace->file_version(path);
    if (!version) {
      checked->result = version.error().to_string();
    } else {
      DiskCheck check;
      check.version = std::move(*version);
      if (check.version && check.version->hash != hash) {
        core::Result<core::workspace::FileText> text = workspace->read_text(path, encoding);
        if (text) check.text = std::move(*text);
      }
      checked->result = std::move(check);
    }
    inbox.send(Message::seam(MessageKind::DiskChecked, epoch, std::move(checked)));
  });
}

void Workbench::check_all_documents() {
  for (const std::string& path : documents().open_paths())
    check_disk(path);
}

void Workbench::handle_disk_checked(DiskChecked checked, Instant now) {
  // The file operation that holds the path checks it again when it ends.
  if (file_op_locked(checked.path)) return;
  if (const auto* error = std::get_if<std::string>(&checked.result)) {
    core::log::warn(kDiskTarget, "disk check failed",
                    {core::log::field("path", checked.path), core::log::field("error", *error)});
    return;
  }
  apply_disk_check(checked.path, std::get<DiskCheck>(std::move(checked.result)), now);
}

void Workbench::apply_disk_check(const std::string& path, DiskCheck check, Instant now) {
  documents::OpenDocument* document = documents().get_mut(path);
  // A document being saved is judged by its write's answer.
  if (document == nullptr || document->saving) return;
  const bool dirty = document->dirty();
  if (!check.version) {
    if (document->disk_state == documents::DiskState::Deleted) return;
    document->disk_state = documents::DiskState::Deleted;
    notify(notify::kWarning,
           fmt::format("{} was deleted on disk. The editor keeps your copy.", document->name), now);
    return;
  }
  if (check.version->hash == document->version.hash) {
    document->disk_state = documents::DiskState::InSync;
    return;
  }
  if (dirty) {
    if (document->disk_state == documents::DiskState::Changed) return;
    document->disk_state = documents::DiskState::Changed;
    notify(notify::kWarning,
           fmt::format("{} changed on disk while you have unsaved changes.", document->name), now);
    return;
  }
  if (!check.text) {
    document->disk_state = documents::DiskState::Changed;
    notify(notify::kWarning,
           fmt::format("{} changed on disk and can no longer be loaded as text.", document->name),
           now);
    return;
  }
  // Showing the change to an agent's follower belongs to follow mode; until
  // it is in the window every reload of a clean document is silent.
  document->apply_disk_content(check.text->text, std::move(*check.version), check.text->bom);
}

void Workbench::reload_from_disk_as(const std::string& path,
                                    core::encoding::TextEncoding encoding) {
  const documents::OpenDocument* document = documents().get(path);
  if (document == nullptr || !workspace_) return;
  io_.run([inbox = inbox_, path, workspace = workspace_, revision = document->doc.edit_count,
           encoding, epoch = epoch_] {
    auto reloaded = std::make_unique<ReloadedAs>();
    reloaded->path = path;
    reloaded->revision = revision;
    core::Result<core::workspace::FileText> text = workspace->read_text(path, encoding);
    if (text) {
      reloaded->result = std::move(*text);
    } else {
      reloaded->result = text.error().to_string();
    }
    inbox.send(Message::seam(MessageKind::ReloadedWithEncoding, epoch, std::move(reloaded)));
  });
}

void Workbench::handle_reloaded_as(ReloadedAs reloaded, Instant now) {
  if (const auto* error = std::get_if<std::string>(&reloaded.result)) {
    notify(notify::kError, fmt::format("Cannot reload {}: {}", reloaded.path, *error), now);
    return;
  }
  documents::OpenDocument* document = documents().get_mut(reloaded.path);
  if (document == nullptr) return;
  if (document->doc.edit_count != reloaded.revision) {
    notify(notify::kWarning,
           fmt::format("{} was edited while it was read again: not reloaded.", reloaded.path), now);
    return;
  }
  core::workspace::FileText text = std::get<core::workspace::FileText>(std::move(reloaded.result));
  document->external_change.reset();
  document->apply_disk_content(text.text, std::move(text.version), text.bom);
  document->encoding = text.encoding;
  document->fallback = text.fallback;
  document->pending_encoding.reset();
  document->line_endings_changed = false;
}

}  // namespace vem::workbench::session
