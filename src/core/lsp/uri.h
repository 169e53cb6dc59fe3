#pragma once

// The one place where local paths become "file://" URIs and URIs from a
// language server become paths again. Linux paths only: drive-letter paths
// are refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vem::core::lsp::uri {

// The URI of a path. Bytes that are not UTF-8 become U+FFFD, backslashes
// become "/", and every byte outside letters, digits and "-._~/:" is
// percent-escaped with upper-case digits. Never fails.
std::string from_path(const std::filesystem::path& path);

// The path a "file://" URI names (empty host or "localhost"), or nothing for
// anything else: another scheme or host, a broken escape, decoded bytes that
// are not UTF-8 or hold NUL, or a drive-letter path.
std::optional<std::filesystem::path> to_path(std::string_view text);

// The path a URI from a server names when it may be read or edited as a
// file of the project: nothing when to_path refuses it, when it has a ".."
// component, or when, with symbolic links resolved, it lies outside the
// project root. Consumers that read or write files through a server's URI go
// through here, so that a server cannot steer them out of the project.
std::optional<std::filesystem::path> project_file(std::string_view text,
                                                  const std::filesystem::path& root);

}  // namespace vem::core::lsp::uri
