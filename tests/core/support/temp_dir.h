#pragma once

// A fresh directory under the system's temporary folder, removed with everything
// in it when the object goes, and small helpers for the files of a test.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vem::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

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

}  // namespace vem::test
