#include "workbench/lang_edit/plan_checks.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/unicode/utf8.h"
#include "workbench/language/checked_positions.h"
#include "workbench/language/language_session.h"

namespace vem::workbench::lang_edit {

namespace {

const documents::OpenDocument* plan_document_at(
    const std::vector<documents::OpenDocument>& documents, const std::string& path) {
  for (const documents::OpenDocument& document : documents) {
    if (document.path == path) return &document;
  }
  return nullptr;
}

std::string plan_uri_head(std::string_view uri) {
  return std::string(uri.substr(0, core::unicode::byte_offset_of_scalar(uri, kMaxUriChars)));
}

}  // namespace

std::expected<std::vector<editor::document::Repl>, Reason> fit(
    const editor::document::Document& document, const std::string& path,
    const std::vector<core::lsp::types::TextEdit>& edits, core::lsp::PositionEncoding encoding) {
  std::optional<std::vector<editor::document::Repl>> converted =
      language::checked_char_edits(document.text, edits, encoding);
  if (!converted) {
    return std::unexpected(
        fmt::format("its changes to {} name places that are not in the text", path));
  }
  std::stable_sort(converted->begin(), converted->end(),
                   [](const editor::document::Repl& a, const editor::document::Repl& b) {
                     return std::pair(a.start, a.end) < std::pair(b.start, b.end);
                   });
  for (std::size_t i = 1; i < converted->size(); ++i) {
    if ((*converted)[i].start < (*converted)[i - 1].end) {
      return std::unexpected(fmt::format("its changes to {} overlap", path));
    }
  }
  if (!document.can_apply_edits(*converted)) {
    return std::unexpected(fmt::format("its changes to {} do not fit the text", path));
  }
  return std::move(*converted);
}

std::optional<Reason> expect_lines(const EditPurpose& purpose, const std::string& path,
                                   const editor::document::Document& document) {
  const auto* suggestion = std::get_if<purpose::Suggestion>(&purpose.kind);
  if (suggestion == nullptr || suggestion->path != path || suggestion->old_lines.empty()) {
    return std::nullopt;
  }
  const std::uint64_t first = suggestion->first_line;
  const std::uint64_t count = suggestion->old_lines.size();
  auto differs = [&] {
    if (document.len_lines() < first + count) return true;
    for (std::uint64_t i = 0; i < count; ++i) {
      std::string line = document.line_text(first + i);
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
      if (line != suggestion->old_lines[i]) return true;
    }
    return false;
  };
  if (!differs()) return std::nullopt;
  return fmt::format(
      "{} differs from the pull request at lines {}-{}; is the project at its head, with no "
      "changes there?",
      suggestion->path, first + 1, first + count);
}

std::optional<Reason> plan_edit(const core::lsp::types::WorkspaceEdit& edit,
                                const std::optional<std::filesystem::path>& root,
                                const std::vector<documents::OpenDocument>& documents,
                                EditPlan& plan) {
  if (edit.file_operations) return "it creates, renames or deletes files, which is not supported";
  if (edit.malformed) return "a part of it cannot be read";
  if (edit.repeated) return "it changes a file in several steps, which is not supported";
  std::size_t total = 0;
  for (const core::lsp::types::DocumentEdits& entry : edit.changes)
    total += entry.edits.size();
  if (total > kMaxTextEdits) return fmt::format("it has more than {} changes", kMaxTextEdits);
  for (const core::lsp::types::DocumentEdits& entry : edit.changes) {
    if (entry.edits.empty()) continue;
    std::optional<std::string> path;
    if (root) path = language::rel_of(*root, entry.uri);
    if (!path) {
      return fmt::format("it changes a file outside the project ({})", plan_uri_head(entry.uri));
    }
    const bool planned =
        std::any_of(plan.open_edits.begin(), plan.open_edits.end(),
                    [&](const OpenEdits& open) { return open.path == *path; }) ||
        std::any_of(plan.closed_edits.begin(), plan.closed_edits.end(),
                    [&](const ClosedEdits& closed) { return closed.path == *path; });
    if (planned) return fmt::format("it names {} more than once", *path);
    if (const documents::OpenDocument* document = plan_document_at(documents, *path)) {
      auto fitted = fit(document->doc, *path, entry.edits, plan.encoding);
      if (!fitted) return std::move(fitted.error());
      plan.open_edits.push_back(
          OpenEdits{document->id, document->doc.edit_count, *path, entry.edits});
    } else {
      plan.closed_edits.push_back(ClosedEdits{*path, entry.edits});
    }
  }
  if (plan.closed_edits.size() > kMaxClosedFiles) {
    return fmt::format("it changes {} files that are not open (at most {})",
                       plan.closed_edits.size(), kMaxClosedFiles);
  }
  return std::nullopt;
}

std::expected<std::vector<Ready>, Reason> check_plan(
    const EditPlan& plan, const std::vector<documents::OpenDocument>& documents) {
  std::vector<Ready> ready;
  for (const OpenEdits& open : plan.open_edits) {
    auto found =
        std::find_if(documents.begin(), documents.end(),
                     [&](const documents::OpenDocument& d) { return d.id == open.document; });
    if (found == documents.end())
      return std::unexpected(fmt::format("{} was closed meanwhile", open.path));
    if (found->doc.edit_count != open.version) {
      return std::unexpected(fmt::format("{} changed meanwhile", open.path));
    }
    if (std::optional<Reason> reason = expect_lines(plan.purpose, found->path, found->doc)) {
      return std::unexpected(std::move(*reason));
    }
    auto fitted = fit(found->doc, open.path, open.edits, plan.encoding);
    if (!fitted) return std::unexpected(std::move(fitted.error()));
    ready.push_back(Ready{Ready::Target::Open, static_cast<std::size_t>(found - documents.begin()),
                          std::move(*fitted)});
  }
  for (std::size_t index = 0; index < plan.loaded.size(); ++index) {
    const LoadedFile& file = plan.loaded[index];
    if (plan_document_at(documents, file.path) != nullptr) {
      return std::unexpected(fmt::format("{} was opened meanwhile", file.path));
    }
    auto closed = std::find_if(plan.closed_edits.begin(), plan.closed_edits.end(),
                               [&](const ClosedEdits& c) { return c.path == file.path; });
    if (closed == plan.closed_edits.end()) continue;
    if (std::optional<Reason> reason = expect_lines(plan.purpose, file.path, file.loaded.doc)) {
      return std::unexpected(std::move(*reason));
    }
    auto fitted = fit(file.loaded.doc, file.path, closed->edits, plan.encoding);
    if (!fitted) return std::unexpected(std::move(fitted.error()));
    ready.push_back(Ready{Ready::Target::Closed, index, std::move(*fitted)});
  }
  return ready;
}

}  // namespace vem::workbench::lang_edit
