// The encoding and line-ending pickers of the active document and what their
// choices do: read the file again in another encoding, or write the document
// in another encoding or with other line breaks from the next save on.

#include <fmt/format.h>

#include "core/encoding/unencodable_error.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

namespace {

namespace enc = core::encoding;

// The active tab's document when it is open and may be changed.
documents::OpenDocument* writable_active(documents::Documents& docs) {
  const std::optional<groups::Tab> tab = docs.groups().active_tab();
  if (!tab || tab->kind.type != groups::TabKind::Type::Document) return nullptr;
  documents::OpenDocument* document = docs.get_mut(tab->kind.path);
  if (document == nullptr || document->read_only) return nullptr;
  return document;
}

std::string code_point(char32_t character) {
  return fmt::format("{:04X}", static_cast<std::uint32_t>(character));
}

}  // namespace

std::optional<std::vector<EditorPickRow>> Workbench::encoding_rows(bool convert, Instant now) {
  documents::OpenDocument* document = writable_active(documents());
  if (document == nullptr) return std::nullopt;
  if (!convert && document->dirty()) {
    notify(notify::kInfo,
           fmt::format("{} has unsaved changes: save or revert them before reopening it.",
                       document->name),
           now);
    return std::nullopt;
  }
  std::vector<EditorPickRow> rows;
  std::optional<std::string> text;
  for (const enc::TextEncoding encoding : enc::TextEncoding::all()) {
    EditorPickRow row;
    row.label = std::string(encoding.label());
    row.target = convert ? EditorPick::convert(row.label) : EditorPick::reopen(row.label);
    if (encoding == document->encoding) {
      row.hint = "current";
      row.detail = "the file's encoding now";
    } else if (convert) {
      if (!text) text = document->doc.text.to_string();
      auto encoded = encoding.encode(*text);
      if (!encoded) {
        row.detail = fmt::format("cannot represent {} (U+{})",
                                 enc::quoted_character(encoded.error().character),
                                 code_point(encoded.error().character));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<std::vector<EditorPickRow>> Workbench::line_ending_rows() const {
  const documents::Documents& docs = documents();
  const std::optional<groups::Tab> tab = docs.groups().active_tab();
  if (!tab || tab->kind.type != groups::TabKind::Type::Document) return std::nullopt;
  const documents::OpenDocument* document = docs.get(tab->kind.path);
  if (document == nullptr || document->read_only) return std::nullopt;
  std::vector<EditorPickRow> rows;
  for (const bool crlf : {false, true}) {
    EditorPickRow row;
    row.label = crlf ? "CRLF (Windows)" : "LF (Unix, macOS)";
    row.target = EditorPick::line_endings(crlf);
    if (crlf == document->doc.crlf) {
      row.hint = "current";
      row.detail = "the file's line endings now";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void Workbench::editor_picked(const EditorPick& pick, Instant now) {
  documents::OpenDocument* document = writable_active(documents());
  if (document == nullptr) return;
  const std::string path = document->path;
  switch (pick.kind) {
    case EditorPick::Kind::Reopen: {
      const std::optional<enc::TextEncoding> encoding = enc::TextEncoding::from_label(pick.label);
      if (!encoding || document->dirty()) return;
      reload_from_disk_as(path, *encoding);
      return;
    }
    case EditorPick::Kind::Convert: {
      const std::optional<enc::TextEncoding> encoding = enc::TextEncoding::from_label(pick.label);
      if (!encoding) return;
      auto encoded = encoding->encode(document->doc.text.to_string());
      if (!encoded) {
        notify(notify::kWarning,
               fmt::format("{} was not converted: {} cannot represent {} (U+{}).", path,
                           encoding->label(), enc::quoted_character(encoded.error().character),
                           code_point(encoded.error().character)),
               now);
        return;
      }
      bool bom = false;
      if (*encoding == enc::TextEncoding::Utf16Le || *encoding == enc::TextEncoding::Utf16Be) {
        bom = true;
      } else if (*encoding == enc::TextEncoding::Utf8) {
        bom = document->encoding == enc::TextEncoding::Utf8 && document->bom;
      }
      if (*encoding == document->encoding && bom == document->bom) {
        document->pending_encoding.reset();
      } else {
        document->pending_encoding.emplace(*encoding, bom);
      }
      break;
    }
    case EditorPick::Kind::LineEndings:
      if (pick.crlf != document->doc.crlf) document->line_endings_changed = true;
      document->doc.crlf = pick.crlf;
      break;
  }
  ++document->generation;
  write_format_change(path, now);
}

void Workbench::paste_primary_into_document() {
  const documents::OpenDocument* document = writable_active(documents());
  if (document == nullptr) return;
  request_primary_paste(PasteTarget{std::nullopt, document->id});
}

std::optional<std::string> Workbench::active_relative_file() const {
  const documents::Documents& docs = documents();
  const std::optional<groups::Tab> tab = docs.groups().active_tab();
  if (!tab || tab->kind.type != groups::TabKind::Type::Document) return std::nullopt;
  const documents::OpenDocument* document = docs.get(tab->kind.path);
  if (document == nullptr || document->read_only) return std::nullopt;
  return document->path;
}

void Workbench::write_format_change(const std::string& path, Instant now) {
  const documents::OpenDocument* document = documents().get(path);
  if (document == nullptr) return;
  if (!document->doc.history.dirty()) {
    write_document(path, false);
    return;
  }
  notify(notify::kInfo, fmt::format("{} will be written in the new format when it is saved.", path),
         now);
}

}  // namespace vem::workbench::session
