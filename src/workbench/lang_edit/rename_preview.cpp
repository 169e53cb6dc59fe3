#include "workbench/lang_edit/rename_preview.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::workbench::lang_edit {

namespace {

const char* preview_plural(std::size_t count) {
  return count == 1 ? "" : "s";
}

// The line without its line break and any carriage returns before it.
std::string preview_line(const editor::document::Document& document, std::size_t line) {
  std::string text = document.line_text(line);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  return text;
}

// The two listed lines of each changed line of one file, in edit order.
std::vector<std::pair<std::string, std::string>> preview_groups(
    const editor::document::Document& document, const std::vector<editor::document::Repl>& edits) {
  const editor::text::Rope& text = document.text;
  std::vector<std::pair<std::string, std::string>> groups;
  std::size_t i = 0;
  while (i < edits.size()) {
    const std::size_t line = text.char_to_line(edits[i].start);
    std::size_t j = i;
    bool one_line = true;
    while (j < edits.size() && text.char_to_line(edits[j].start) == line) {
      if (text.char_to_line(edits[j].end) != line ||
          edits[j].text.find('\n') != std::string::npos) {
        one_line = false;
      }
      ++j;
    }
    const std::string old_text = preview_line(document, line);
    std::string new_text;
    if (one_line) {
      const std::size_t line_start = text.line_to_char(line);
      auto byte_at = [&](std::size_t pos) {
        return core::unicode::byte_offset_of_scalar(old_text, pos - line_start);
      };
      std::size_t copied = 0;
      for (std::size_t k = i; k < j; ++k) {
        const std::size_t start = std::max(byte_at(edits[k].start), copied);
        new_text += old_text.substr(copied, start - copied);
        new_text += edits[k].text;
        copied = std::max(byte_at(edits[k].end), start);
      }
      new_text += old_text.substr(copied);
    } else {
      new_text = fmt::format("(lines {} to {} replaced)", line + 1,
                             text.char_to_line(edits[j - 1].end) + 1);
    }
    const std::string number = std::to_string(line + 1);
    groups.emplace_back(fmt::format("  {}: {}", number, core::unicode::trim_white_space(old_text)),
                        fmt::format("  {}  → {}", std::string(number.size(), ' '),
                                    core::unicode::trim_white_space(new_text)));
    i = j;
  }
  return groups;
}

}  // namespace

std::string rename_preview(const purpose::Rename& rename, const std::vector<Ready>& ready,
                           const EditPlan& plan,
                           const std::vector<documents::OpenDocument>& documents) {
  std::vector<std::string> paragraphs;
  std::size_t changes = 0;
  for (const Ready& file : ready)
    changes += file.edits.size();
  paragraphs.push_back(fmt::format(
      "Rename “{}” to “{}”: {} change{} in {} file{}. Nothing is saved; each file can be undone "
      "on its own.",
      rename.old_name, rename.new_name, changes, preview_plural(changes), ready.size(),
      preview_plural(ready.size())));
  if (rename.note) {
    paragraphs.push_back(fmt::format(
        "Places may be missing: {} when it answered, and may not have read every file of the "
        "project yet. Check the list, or cancel and rename again when it is done.",
        *rename.note));
  }
  std::size_t listed = 0;
  for (const Ready& file : ready) {
    const bool open = file.target == Ready::Target::Open;
    const documents::OpenDocument* document = open ? &documents[file.index] : nullptr;
    const std::string& path = open ? document->path : plan.loaded[file.index].path;
    const editor::document::Document& text =
        open ? document->doc : plan.loaded[file.index].loaded.doc;
    std::vector<std::string> block;
    block.push_back(fmt::format("{}: {} change{}{}", path, file.edits.size(),
                                preview_plural(file.edits.size()),
                                !open               ? " (not open: opened unsaved)"
                                : document->dirty() ? " (has unsaved changes)"
                                                    : ""));
    for (auto& [old_line, new_line] : preview_groups(text, file.edits)) {
      if (listed == kMaxPreviewLines) break;
      ++listed;
      block.push_back(std::move(old_line));
      block.push_back(std::move(new_line));
    }
    paragraphs.push_back(fmt::format("{}", fmt::join(block, "\n")));
  }
  if (listed == kMaxPreviewLines) {
    paragraphs.push_back(
        fmt::format("(only the first {} changed lines are listed)", kMaxPreviewLines));
  }
  return fmt::format("{}", fmt::join(paragraphs, "\n\n"));
}

}  // namespace vem::workbench::lang_edit
