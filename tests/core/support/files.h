#pragma once

// Small helpers for the files of a test: writing and reading them whole, and
// the facts about them that the tests check.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vem::test::files {

// Writes `content` to the file, replacing it.
void write_file(const std::filesystem::path& path, std::string_view content);
// The whole file, or "<missing>" when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// The file's inode number, 0 when it has none: every save puts a new file in
// place, so an unchanged number means the file was not written.
std::uint64_t inode_of(const std::filesystem::path& path);
// The permission bits of the file.
unsigned permissions_of(const std::filesystem::path& path);
// The names in a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

}  // namespace vem::test::files
