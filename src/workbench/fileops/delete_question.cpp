#include "workbench/fileops/delete_question.h"

#include <cstddef>

#include <fmt/format.h>

#include "core/fileops/project_paths.h"

namespace vem::workbench::fileops {
namespace {

namespace cf = core::fileops;
constexpr std::size_t kDeleteListed = 8;

std::string delete_entries_line(std::span<const session::next::TrashEntry> entries) {
  std::size_t folders = 0;
  for (const session::next::TrashEntry& entry : entries) {
    if (entry.folder) ++folders;
  }
  const std::size_t files = entries.size() - folders;
  std::string what;
  if (folders == 0) {
    what = fmt::format("{} files", entries.size());
  } else if (files == 0) {
    what = fmt::format("{} folders with everything in them", entries.size());
  } else {
    what = fmt::format("{} files and {} folders with everything in them", files, folders);
  }
  std::string listed;
  for (std::size_t i = 0; i < entries.size() && i < kDeleteListed; ++i) {
    if (!listed.empty()) listed += ", ";
    listed += entries[i].folder ? entries[i].path + "/" : entries[i].path;
  }
  if (entries.size() > kDeleteListed) {
    listed += fmt::format(" and {} more", entries.size() - kDeleteListed);
  }
  return fmt::format("{} are moved to the trash: {}.", what, listed);
}

}  // namespace

forms::Dialog delete_question(std::span<const session::next::TrashEntry> entries,
                              std::span<const AffectedDocument> documents) {
  forms::Dialog dialog;
  if (entries.size() == 1) {
    const session::next::TrashEntry& entry = entries.front();
    dialog.title = fmt::format("Delete {}?", cf::name_of(entry.path));
    dialog.message =
        entry.folder ? fmt::format("The folder \"{}\" and everything in it is moved to the trash.",
                                   entry.path)
                     : fmt::format("\"{}\" is moved to the trash.", entry.path);
  } else {
    dialog.title = fmt::format("Delete {} items?", entries.size());
    dialog.message = delete_entries_line(entries);
  }
  std::size_t affected = 0;
  std::size_t unsaved = 0;
  for (const AffectedDocument& document : documents) {
    bool hit = false;
    for (const session::next::TrashEntry& entry : entries) {
      if (cf::is_within(document.path, entry.path)) hit = true;
    }
    if (!hit) continue;
    ++affected;
    if (document.unsaved) ++unsaved;
  }
  if (affected > 0) {
    dialog.message += fmt::format(" {} open document{} {} affected", affected,
                                  affected == 1 ? "" : "s", affected == 1 ? "is" : "are");
    if (unsaved > 0) {
      dialog.message +=
          fmt::format("; {} with unsaved changes, which stay in {} editor tab{} marked as deleted",
                      unsaved, unsaved == 1 ? "its" : "their", unsaved == 1 ? "" : "s");
    }
    dialog.message += ".";
  }
  dialog.message += " Nothing is deleted for good; without a trash nothing is deleted.";
  dialog.buttons = {
      forms::DialogButton{"Move to Trash", forms::Answer::Confirm, forms::ButtonStyle::Destructive},
      forms::DialogButton{"Cancel", forms::Answer::Cancel, forms::ButtonStyle::Plain},
  };
  return dialog;
}

}  // namespace vem::workbench::fileops
