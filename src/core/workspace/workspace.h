#pragma once

// A Workspace is one opened project root, and the one way the rest of the
// system addresses a file of the project: every path that crosses it is text
// relative to the root, checked by resolve() before anything touches the disk.
//
// A Workspace never changes once opened and is shared (std::shared_ptr) by the
// window's WorkspaceManager and every job working on its files; any number of
// threads may use it at once. Every operation below blocks on the file system
// and belongs on a worker thread, never the UI thread.
//
// Symbolic links: read_file() and read_text() follow links wherever they lead,
// as an editor must (a project may link to shared files). Writes refuse a
// target outside the root. read_confined() is the read for callers that act on
// behalf of an agent or another program — the editor's MCP tools, Send to
// Claude, the orchestration endpoint — and every such caller must use it: it
// refuses any path whose real target lies outside the root.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/encoding/text_encoding.h"
#include "core/error/core_error.h"
#include "core/os/env_lookup.h"
#include "core/workspace/dir_entry.h"
#include "core/workspace/file_version.h"

namespace vem::core::workspace {

// Largest file read_file() and read_text() accept, in bytes; one more is refused.
inline constexpr std::uint64_t kSizeLimit = 16 * 1024 * 1024;
// The binary test looks at this many leading bytes for a zero byte.
inline constexpr std::size_t kBinaryWindow = 8000;

struct WorkspaceInfo {
  std::string id;
  std::string name;
  std::string root;  // as text, ill-formed UTF-8 replaced by U+FFFD

  friend bool operator==(const WorkspaceInfo&, const WorkspaceInfo&) = default;
};

// A file decoded as a document's text.
struct FileText {
  std::string text;  // without the byte-order mark
  // Requested, found by the byte-order mark, or chosen by the automatic rule.
  encoding::TextEncoding encoding = encoding::TextEncoding::Utf8;
  bool bom = false;       // the content began with the mark of that encoding
  bool fallback = false;  // unrequested, unmarked, not UTF-8: Windows-1252 decoded it
  FileVersion version;    // of every byte read, the mark included
};

// A file read as UTF-8 text.
struct FileContent {
  std::string path;     // the relative path as the caller passed it
  std::string text;     // without a leading UTF-8 byte-order mark
  FileVersion version;  // of every byte read, the mark included
  bool bom = false;     // a leading UTF-8 byte-order mark was removed
};

// How a write treats the file already on disk.
struct IfUnchanged {
  std::string hash;  // an existing file must still have this content_hash; a missing one is written
};
struct ExistingUnchanged {
  std::string hash;  // the file must exist and still have this content_hash
};
struct CreateNew {};  // the file must not exist
struct Overwrite {};  // no check
using WriteMode = std::variant<IfUnchanged, ExistingUnchanged, CreateNew, Overwrite>;

class Workspace {
 public:
  // Opens a folder: made canonical (CoreError::Io when that fails), refused
  // with "{} is not a directory" when it is something else, named after its
  // last component, and given a new random id.
  static Result<Workspace> open(const std::filesystem::path& path);

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::filesystem::path& root() const { return root_; }
  WorkspaceInfo info() const;

  // The absolute path of a root-relative text, by its text alone: nothing on
  // disk is looked at and no link followed. "/" and "\" both separate; empty
  // and "." segments are skipped. Refused: a NUL anywhere
  // (InvalidArgument "path contains NUL", checked first), a leading "/" or "\"
  // and any ".." segment (AccessDenied with the text unchanged).
  Result<std::filesystem::path> resolve(std::string_view relative) const;

  // Reads a regular file of at most kSizeLimit bytes as a document's text,
  // links followed: in the requested encoding, else by its byte-order mark,
  // else UTF-8, else Windows-1252. Refused: not a regular file
  // ("{} is not a file"), too large, a zero byte among the first
  // kBinaryWindow bytes (Binary; not tested for UTF-16, requested or marked),
  // content the encoding cannot decode (NotUtf8 when none was requested, else
  // Other "{path} is not valid {label}").
  Result<FileText> read_text(std::string_view relative,
                             std::optional<encoding::TextEncoding> requested) const;

  // Reads a regular file of at most kSizeLimit bytes as UTF-8 text, links
  // followed. Refused: not a regular file ("{} is not a file"), too large,
  // a zero byte among the first kBinaryWindow bytes after a UTF-8 byte-order
  // mark (Binary), ill-formed UTF-8 (NotUtf8).
  Result<FileContent> read_file(std::string_view relative) const;

  // read_file() confined to the root: refused with AccessDenied
  // "{} resolves outside the workspace" when the file the path names, after
  // every symbolic link, lies outside the root. The check and the open are one
  // step (openat2 with RESOLVE_BENEATH), so a link swapped in meanwhile cannot
  // lead out. Every caller that reads on behalf of an agent or another program
  // must use this, not read_file().
  Result<FileContent> read_confined(std::string_view relative) const;

  // The version of the file now (its whole content is read), or nothing when
  // there is no file. No size limit; a directory is CoreError::Io.
  Result<std::optional<FileVersion>> file_version(std::string_view relative) const;

  // Encodes the text (with the encoding's byte-order mark when asked) and
  // writes it with write_bytes. A character the encoding cannot store is
  // CoreError::Message, e.g. "Windows-1252 cannot represent the character
  // '≠' (U+2260)".
  Result<FileVersion> write_text(std::string_view relative, std::string_view text,
                                 encoding::TextEncoding encoding, bool write_bom,
                                 const WriteMode& mode) const;

  // Replaces the file with the bytes after checking the mode against the
  // content on disk: ChangedOnDisk when the content differs from the expected
  // hash or a new file finds one, NotFound for ExistingUnchanged on a missing
  // file. A link inside the root is written through (the link stays); a real
  // target outside the root is refused. Returns the version written.
  Result<FileVersion> write_bytes(std::string_view relative, std::string_view bytes,
                                  const WriteMode& mode) const;

  // The real file a write to `resolved` replaces: the canonical path when
  // something is there (links followed), else the canonical parent joined with
  // the final name. AccessDenied "{} resolves outside the workspace" when that
  // lies outside `root`; InvalidArgument (the relative text) for a missing
  // path without a plain final name.
  static Result<std::filesystem::path> write_target(const std::filesystem::path& root,
                                                    const std::filesystem::path& resolved,
                                                    std::string_view relative);

  // The children of a folder, without those whose name equals one of
  // `leave_out` exactly: folders (and links to folders) first, then by the
  // full Unicode lower-case form of the name in UTF-8 byte order, then by the
  // exact name. Any failure to read the folder fails the whole listing.
  Result<std::vector<DirEntry>> list_dir(std::string_view relative,
                                         std::span<const std::string> leave_out) const;

  // list_dir() with `ignored` set on each child the project's ignore rules
  // leave out (".ignore" files, and inside a git repository ".gitignore"
  // files, info/exclude and git's global excludes file, of the folder and
  // every folder above it). Rules apply only when the folder or a folder above
  // it, up to the file-system root, holds ".git" or a regular file ".ignore";
  // otherwise nothing is marked. ".git" itself is never marked. Unreadable
  // ignore files are passed over. `env` locates git's global excludes file.
  Result<std::vector<DirEntry>> list_dir_marked(
      std::string_view relative, std::span<const std::string> leave_out,
      const os::EnvLookup& env = os::process_environment) const;

 private:
  Workspace(std::string id, std::string name, std::filesystem::path root)
      : id_(std::move(id)), name_(std::move(name)), root_(std::move(root)) {}

  std::string id_;
  std::string name_;
  std::filesystem::path root_;
};

}  // namespace vem::core::workspace
