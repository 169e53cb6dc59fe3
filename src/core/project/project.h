#pragma once

// A project's own folder ".vemi" inside its root, and the one way the rest of
// the system locates, creates, reads and writes the files in it:
//
//   ".gitignore"      keeps everything but project.json out of git; written
//                     only when missing, so the user's edits survive
//   "project.json"    ProjectFile, the shared settings
//   "workspace.json"  ProjectState, this machine's view state
//   "run.json"        the local run configurations (the run configuration
//                     store's record, read and written with load and save)
//
// A Project holds only its root path: it makes nothing canonical, caches
// nothing and keeps no file open, so every call looks at the disk afresh. No
// lock guards the folder between windows or processes: each file is replaced
// whole, a reader sees the complete old or new file, and the last save wins.
//
// The load rule, shared by every file of the folder: never fails. A missing
// file gives the record's defaults silently; a file that cannot be read, or
// whose path is refused (".vemi" not a real folder, the file a symbolic link),
// gives them with a warning; a file that does not parse as the record is moved
// aside to "<name>.corrupt-<unix seconds>" and gives them too. Loading never
// writes content.
//
// The save rule: the root must still be a directory (else NotFound), ".vemi"
// and its ".gitignore" are made when missing, and the record is written as
// pretty JSON with one final line feed through atomic_write.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/json/read.h"
#include "core/json/write.h"
#include "core/project/project_file.h"
#include "core/project/project_state.h"

namespace vem::core::project {

inline constexpr std::string_view kProjectDirName = ".vemi";
// The folder's name before the program was renamed; moved to kProjectDirName.
inline constexpr std::string_view kLegacyProjectDirName = ".vem-ide";
inline constexpr std::string_view kProjectFileName = "project.json";
inline constexpr std::string_view kStateFileName = "workspace.json";
inline constexpr std::string_view kRunFileName = "run.json";
inline constexpr std::string_view kGitignoreName = ".gitignore";
inline constexpr std::string_view kGitignoreText =
    "# Written by vemi. Only project.json is meant to be shared.\n"
    "*\n"
    "!project.json\n";

class Project {
 public:
  explicit Project(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // Creates ".vemi" when nothing is there (not its parents), then writes its
  // ".gitignore" when there is none.
  Status ensure_dir() const;

  // Removes the temporary files that saves cut short left in ".vemi" (see
  // core/workspace/stale_temp_files.h); called when the project is opened.
  // Nothing happens when ".vemi" is missing or no real folder. The number removed.
  std::size_t remove_stale_temp_files() const;

  // The path of a file in ".vemi"; nothing is created. Refused with
  // InvalidArgument when ".vemi" exists but is no real directory (a link to
  // one included) or when the file is a symbolic link.
  Result<std::filesystem::path> file_path(std::string_view name) const;

  // The record of a file of the folder by the load rule; T{} is its default.
  template <typename T>
  T load(std::string_view name) const;

  // Writes a record to a file of the folder by the save rule.
  template <typename T>
  Status save(std::string_view name, const T& record) const;

  // "workspace.json", read by the load rule and then cleaned (see clean()).
  ProjectState load_state() const;
  Status save_state(const ProjectState& state) const;

  // "project.json", its name cleaned with clean_name.
  ProjectFile load_file() const;
  Status save_file(const ProjectFile& file) const;

  // Sets the display name in "project.json" to the cleaned new name, or
  // removes it for none or a name that cleans to nothing; every other key is
  // written back. The folder keeps its name.
  Status rename(std::optional<std::string_view> name) const;

  // The last component of the root as text; the whole root when it has no
  // plain last name (the file-system root).
  std::string folder_name() const;

  // Moves an older ".vem-ide" folder to ".vemi", when it is a real directory
  // and nothing is at ".vemi"; the two are never merged. True when it moved.
  bool migrate_legacy_dir() const;

 private:
  // The file's text for loading, or nothing (defaults) with the load rule's log records.
  std::optional<std::string> read_for_load(std::string_view name) const;
  // Moves a file that did not parse out of the way, with the load rule's log records.
  void set_aside(std::string_view name, const CoreError& error) const;
  // Steps of the save rule around the serialised text.
  Status write_file(std::string_view name, const Result<std::string>& text) const;

  std::filesystem::path root_;
};

// Makes the folder for a new project: `name` trimmed of white space and
// checked as one folder name, inside an existing `parent`. An existing empty
// folder of that name is reused. InvalidArgument reasons, shown alone by the
// form: "The project needs a name.", "\"{name}\" cannot be a folder name.",
// "{parent} is not a folder.", "{path} already exists.".
Result<std::filesystem::path> create_folder(const std::filesystem::path& parent,
                                            std::string_view name);

// The nearest folder above `folder` that holds ".git"; none when `folder`
// itself holds one (it is the top of its repository) or no parent does.
std::optional<std::filesystem::path> enclosing_repository(const std::filesystem::path& folder);

// True for ".vemi/run.json" and ".vemi/workspace.json" exactly, the files the
// program rewrites on its own: their changes need no refresh of the window.
bool is_local_state(std::string_view relative);

// ---------------------------------------------------------------------------------

template <typename T>
T Project::load(std::string_view name) const {
  const std::optional<std::string> text = read_for_load(name);
  if (!text) return T{};
  Result<T> record = json::read<T>(*text);
  if (!record) {
    set_aside(name, record.error());
    return T{};
  }
  return std::move(*record);
}

template <typename T>
Status Project::save(std::string_view name, const T& record) const {
  return write_file(name, json::write(record, {.final_newline = true}));
}

}  // namespace vem::core::project
