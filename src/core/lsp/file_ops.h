#pragma once

// The program's own file operations told to the servers that asked for them
// in their initialize answer ("workspace"."fileOperations"): the filters are
// read once into the server's capabilities, and finished operations are
// matched against them into at most three notifications.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/glob.h"

namespace vem::core::lsp::file_ops {

enum class EntryKind : std::uint8_t { File = 0, Folder = 1, Any = 2 };

struct Filter {
  std::string glob;  // as written
  LspGlob matcher;   // matches absolute paths
  std::optional<std::string> scheme;
  EntryKind matches = EntryKind::Any;

  static std::optional<Filter> parse(const json::Value& element);
  bool admits(const std::filesystem::path& path, bool folder) const;

  friend bool operator==(const Filter&, const Filter&) = default;
};

struct FileOperations {
  std::vector<Filter> did_create;
  std::vector<Filter> did_rename;
  std::vector<Filter> did_delete;

  // From "/workspace/fileOperations" of the value, else from
  // "/capabilities/workspace/fileOperations".
  static FileOperations from_capabilities(const json::Value& value);

  friend bool operator==(const FileOperations&, const FileOperations&) = default;
};

namespace event {
struct Create {
  std::filesystem::path path;
  bool folder = false;
};
struct Rename {
  std::filesystem::path from;
  std::filesystem::path to;
  bool folder = false;
};
struct Delete {
  std::filesystem::path path;
  bool folder = false;
};
}  // namespace event

// One finished file operation, with absolute paths.
using FileEvent = std::variant<event::Create, event::Rename, event::Delete>;

struct Notification {
  std::string method;
  json::Value params;
};

// "workspace/didCreateFiles", "workspace/didRenameFiles" and
// "workspace/didDeleteFiles", in this order and only when not empty.
std::vector<Notification> notifications(const FileOperations& operations,
                                        const std::vector<FileEvent>& events);

}  // namespace vem::core::lsp::file_ops
