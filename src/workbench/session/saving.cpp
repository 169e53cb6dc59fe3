// Writing open documents back to their files: Save, Save All, saving before a
// close or quit goes on, autosave, and the rescue of unsaved text when the
// program is ended by a signal. Every ordinary write expects the content hash
// the document was loaded or last saved with, so a file another program
// changed is never overwritten unseen.

#include <algorithm>
#include <atomic>
#include <chrono>

#include <fmt/format.h>

#include "core/encoding/text_encoding.h"
#include "core/log/log.h"
#include "editor/text/line_endings.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

namespace {

constexpr std::string_view kSaveTarget = "vem_workbench::session::save";

// What a write of the document puts on disk: the text with its line breaks,
// and the encoding and byte-order mark to write it in.
struct WriteForm {
  std::string text;
  core::encoding::TextEncoding encoding = core::encoding::TextEncoding::Utf8;
  bool bom = false;
};

WriteForm write_form_of(const documents::OpenDocument& document) {
  WriteForm form;
  form.text = editor::text::with_line_endings(document.doc.text.to_string(), document.doc.crlf);
  if (document.pending_encoding) {
    form.encoding = document.pending_encoding->first;
    form.bom = document.pending_encoding->second;
  } else {
    form.encoding = document.encoding;
    form.bom = document.bom;
  }
  return form;
}

// A file name for a recovery copy: the document's name with anything but
// letters, digits, '.', '-' and '_' replaced, behind a time stamp and the
// document's id and a count so that copies never replace each other.
std::string recovery_name(const documents::OpenDocument& document) {
  std::string name = document.name;
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (!plain) c = '_';
  }
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  static std::atomic<std::uint64_t> copies{0};
  return fmt::format("recovery-{}-{}-{}-{}", stamp, document.id, ++copies, name);
}

}  // namespace

SaveError SaveError::from(const core::CoreError& error) {
  if (error.is<core::CoreError::ChangedOnDisk>()) return SaveError{Kind::ChangedOnDisk, {}};
  return SaveError{Kind::Failed, error.to_string()};
}

bool Workbench::write_waits_for_op(const std::string& path) const {
  return file_op_locked(path);
}

WriteStart Workbench::save(const std::string& path, bool overwrite) {
  if (!overwrite) {
    // The running job writes the document when it ends.
    if (save_after_format(path)) return WriteStart::Queued;
    const documents::OpenDocument* document = documents().get(path);
    if (document != nullptr && format_on_save()) {
      language::LanguageWindow window = language_window();
      languages_.read_trust(window);
      // A save has no instant of its own; a language server's job is timed
      // on the clock the window's ticks use.
      if (languages_.trust() == language::LanguageTrust::Trusted &&
          start_format(document->id, std::nullopt, true, false, Clock::now())) {
        return WriteStart::Queued;
      }
    }
  }
  return write_document(path, overwrite);
}

void Workbench::save_active() {
  const std::optional<groups::Tab> tab = documents().groups().active_tab();
  if (!tab || tab->kind.type != groups::TabKind::Type::Document) return;
  if (documents().get(tab->kind.path) == nullptr) return;
  save(tab->kind.path, false);
}

void Workbench::save_all() {
  std::vector<std::string> paths;
  for (const documents::OpenDocument& document : documents().docs()) {
    if (document.dirty()) paths.push_back(document.path);
  }
  for (const std::string& path : paths)
    save(path, false);
}

WriteStart Workbench::write_document(const std::string& path, bool overwrite) {
  if (!workspace_) return WriteStart::Refused;
  documents::OpenDocument* document = documents().get_mut(path);
  if (document == nullptr || document->read_only) return WriteStart::Refused;
  if (write_waits_for_op(path)) {
    file_ops_.deferred_writes.insert(document->id);
    return WriteStart::Deferred;
  }
  if (document->saving) {
    // One write per document at a time; this one follows when it is done.
    doc_io_.queued_saves[document->id] |= overwrite;
    return WriteStart::Deferred;
  }
  document->doc.history.sealed = true;
  const std::uint64_t saved_version = document->doc.history.version;
  WriteForm form = write_form_of(*document);
  core::workspace::WriteMode mode = core::workspace::Overwrite{};
  if (!overwrite) mode = core::workspace::IfUnchanged{document->version.hash};
  auto saved = std::make_unique<Saved>();
  saved->document = document->id;
  saved->saved_version = saved_version;
  saved->path = path;
  if (document->pending_encoding) {
    saved->written_encoding = document->pending_encoding->first;
    saved->written_bom = document->pending_encoding->second ? 1 : 0;
  }
  if (document->line_endings_changed) saved->written_line_endings = document->doc.crlf ? 1 : 0;
  document->saving = true;
  io_.run([inbox = inbox_, workspace = workspace_, epoch = epoch_, form = std::move(form),
           mode = std::move(mode), saved = std::move(saved)]() mutable {
    core::Result<core::workspace::FileVersion> written =
        workspace->write_text(saved->path, form.text, form.encoding, form.bom, mode);
    if (written) {
      saved->result = std::move(*written);
    } else {
      saved->result = SaveError::from(written.error());
    }
    inbox.send(Message::seam(MessageKind::DocumentSaved, epoch, std::move(saved)));
  });
  return WriteStart::Queued;
}

bool Workbench::write_by_id(std::uint64_t id) {
  for (const documents::OpenDocument& document : documents().docs()) {
    if (document.id == id) return write_document(document.path, false) != WriteStart::Refused;
  }
  return false;
}

void Workbench::handle_saved(Saved saved, Instant now) {
  documents::OpenDocument* document = nullptr;
  for (documents::OpenDocument& candidate : documents().docs()) {
    if (candidate.id == saved.document) document = &candidate;
  }
  const bool succeeded = std::holds_alternative<core::workspace::FileVersion>(saved.result);
  if (document != nullptr) {
    document->saving = false;
    if (succeeded) {
      editor::history::History& history = document->doc.history;
      document->version = std::get<core::workspace::FileVersion>(std::move(saved.result));
      document->disk_state = documents::DiskState::InSync;
      document->failed_save.reset();
      history.saved = saved.saved_version;
      if (history.version == saved.saved_version) history.sealed = true;
      if (saved.written_bom != kNotWritten) {
        const bool bom = saved.written_bom == 1;
        document->encoding = saved.written_encoding;
        document->bom = bom;
        document->fallback = false;
        if (document->pending_encoding &&
            document->pending_encoding->first == saved.written_encoding &&
            document->pending_encoding->second == bom) {
          document->pending_encoding.reset();
        }
      }
      if (saved.written_line_endings != kNotWritten &&
          (saved.written_line_endings == 1) == document->doc.crlf) {
        document->line_endings_changed = false;
      }
      ++document->generation;
      language_file_saved(document->path);
    } else {
      const SaveError& error = std::get<SaveError>(saved.result);
      if (error.kind == SaveError::Kind::ChangedOnDisk) {
        document->disk_state = documents::DiskState::Changed;
        notify(notify::kWarning,
               fmt::format("{} was changed on disk by another program. Your version was not saved.",
                           document->name),
               now);
      } else {
        document->failed_save = document->doc.edit_count;
        notify(notify::kError, fmt::format("Could not save {}: {}", document->name, error.text),
               now);
      }
    }
    // A save asked for while this write ran follows now; after a failure
    // only an explicit overwrite is worth trying again.
    if (auto queued = doc_io_.queued_saves.find(document->id);
        queued != doc_io_.queued_saves.end()) {
      const bool overwrite = queued->second;
      doc_io_.queued_saves.erase(queued);
      if (succeeded || overwrite) write_document(document->path, overwrite);
    }
  }
  if (!pending_ || !pending_->awaiting.contains(saved.path)) return;
  if (!succeeded) {
    pending_.reset();
    return;
  }
  pending_->awaiting.erase(saved.path);
  // Edited while the write ran: the continuation waits for the newer text,
  // which is written now (or already is), under the path it has now.
  if (document != nullptr && document->dirty()) {
    if (document->saving || write_document(document->path, false) != WriteStart::Refused) {
      pending_->awaiting.insert(document->path);
      return;
    }
    notify(notify::kError, fmt::format("Could not save {}", document->name), now);
    pending_.reset();
    return;
  }
  finish_pending(now);
}

void Workbench::save_then(Continuation next, Instant now,
                          std::optional<std::vector<documents::ViewId>> closing_views) {
  std::vector<std::string> taken;
  if (closing_views) {
    taken = documents().last_views_dirty(*closing_views);
  } else {
    for (const documents::OpenDocument& document : documents().docs()) {
      if (document.dirty()) taken.push_back(document.path);
    }
  }
  std::set<std::string> awaiting;
  bool refused = false;
  for (const std::string& path : taken) {
    const documents::OpenDocument* document = documents().get(path);
    if (document != nullptr && document->read_only) {
      // Nothing will ever write it: waiting for it would keep the
      // continuation parked for ever.
      notify(notify::kError,
             fmt::format("Could not save {}: the document is read-only", document->name), now);
      refused = true;
      continue;
    }
    if (save(path, false) == WriteStart::Refused) {
      refused = true;
      continue;
    }
    awaiting.insert(path);
  }
  if (refused) {
    pending_.reset();
    return;
  }
  pending_ = Pending{std::move(next), std::move(awaiting)};
  if (pending_->awaiting.empty()) {
    Continuation ready = std::move(pending_->next);
    pending_.reset();
    continue_with(std::move(ready), now);
  }
}

std::optional<Delay> Workbench::autosave_pass(Instant now) {
  const bool focus_lost = doc_io_.was_focused && !doc_io_.focused;
  doc_io_.was_focused = doc_io_.focused;
  std::optional<Delay> shortest;
  std::vector<std::string> due;
  std::size_t dirty = 0;
  const Delay delay = std::chrono::seconds(settings_.autosave_delay_secs);
  auto& timers = doc_io_.autosave_timers;
  for (const documents::OpenDocument& document : documents().docs()) {
    if (!document.dirty()) {
      timers.erase(document.id);
      continue;
    }
    ++dirty;
    const std::uint64_t revision = document.doc.edit_count;
    auto [timer, fresh] = timers.try_emplace(document.id, revision, now);
    if (!fresh && timer->second.first != revision) timer->second = {revision, now};
    if (!settings_.autosave) continue;
    if (document.read_only || document.saving ||
        document.disk_state != documents::DiskState::InSync || document.failed_save == revision) {
      continue;
    }
    const Instant deadline = timer->second.second + delay;
    if (focus_lost || now >= deadline) {
      due.push_back(document.path);
    } else {
      const Delay left = deadline - now;
      shortest = shortest ? std::min(*shortest, left) : left;
    }
  }
  // Timers of documents closed meanwhile.
  if (timers.size() > dirty) {
    std::erase_if(timers, [this](const auto& entry) {
      const std::vector<documents::OpenDocument>& docs = documents().docs();
      return std::none_of(docs.begin(), docs.end(), [&](const documents::OpenDocument& document) {
        return document.id == entry.first;
      });
    });
  }
  for (const std::string& path : due)
    autosave(path);
  return shortest;
}

void Workbench::autosave(const std::string& path) {
  // The job writes the formatted text, or the next pass tries again.
  if (is_formatting(path)) return;
  if (write_waits_for_op(path)) return;
  core::log::debug(kSaveTarget, "autosave", {core::log::field("path", path)});
  write_document(path, false);
}

void Workbench::autosave_all() {
  if (!settings_.autosave) return;
  std::vector<std::string> paths;
  for (const documents::OpenDocument& document : documents().docs()) {
    if (!document.dirty() || document.read_only || document.saving ||
        document.disk_state != documents::DiskState::InSync ||
        document.failed_save == document.doc.edit_count) {
      continue;
    }
    paths.push_back(document.path);
  }
  for (const std::string& path : paths)
    autosave(path);
}

void Workbench::rescue_unsaved(Instant now) {
  (void)now;
  if (!workspace_) return;
  for (const documents::OpenDocument& document : documents().docs()) {
    if (!document.dirty() || document.read_only) continue;
    if (settings_.autosave) {
      const WriteForm form = write_form_of(document);
      core::Result<core::workspace::FileVersion> written =
          workspace_->write_text(document.path, form.text, form.encoding, form.bom,
                                 core::workspace::IfUnchanged{document.version.hash});
      if (written) {
        core::log::info(kSaveTarget, "unsaved document saved at exit",
                        {core::log::field("path", document.path)});
        continue;
      }
      core::log::warn(kSaveTarget, "cannot save an unsaved document at exit",
                      {core::log::field("path", document.path),
                       core::log::field("error", written.error().to_string())});
    }
    const std::string name = recovery_name(document);
    core::Status kept = config_.save_private_text(name, document.doc.text.to_string());
    if (kept) {
      core::log::warn(kSaveTarget, "unsaved text kept in a recovery copy",
                      {core::log::field("path", document.path),
                       core::log::field("copy", (config_.dir() / name).string())});
    } else {
      core::log::error(kSaveTarget, "cannot keep unsaved text",
                       {core::log::field("path", document.path),
                        core::log::field("error", kept.error().to_string())});
    }
  }
}

}  // namespace vem::workbench::session
