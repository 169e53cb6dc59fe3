#pragma once

#include <cstdint>
#include <string>

namespace vem::core::workspace {

// What a child of a folder is, symbolic links followed.
enum class EntryKind : std::uint8_t {
  File,        // a regular file, or a link to one
  Directory,   // a directory, or a link to one
  BrokenLink,  // a link whose target cannot be read: missing, a loop, no permission
  Other,       // a device, pipe or socket, or a link to one
};

// One child of a listed folder.
struct DirEntry {
  std::string name;  // the file name, ill-formed UTF-8 replaced by U+FFFD
  // Relative to the workspace root: the folder as the caller wrote it, without
  // leading and trailing "/", then "/" and the name; the name alone at the root.
  std::string path;
  EntryKind kind = EntryKind::File;
  bool symlink = false;  // the child itself is a symbolic link
  bool ignored = false;  // the project's ignore rules exclude it

  friend bool operator==(const DirEntry&, const DirEntry&) = default;
};

}  // namespace vem::core::workspace
