#include "core/support/folder_trash.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "core/error/core_error.h"

namespace vem::test {

FolderTrash::FolderTrash(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_ / "files");
  std::filesystem::create_directories(folder_ / "info");
}

std::filesystem::path FolderTrash::stored(std::size_t n) const {
  return folder_ / "files" / fmt::format("{}-{}", n, trashed_.at(n).filename().string());
}

void FolderTrash::trash(const std::filesystem::path& absolute, core::fileops::TrashReply reply) {
  if (refuse_) {
    reply(core::fail(core::CoreError::Message{"this desktop has no trash"}));
    return;
  }
  const std::string name = fmt::format("{}-{}", trashed_.size(), absolute.filename().string());
  if (std::rename(absolute.c_str(), (folder_ / "files" / name).c_str()) != 0) {
    reply(core::fail(core::CoreError::from_errno(errno)));
    return;
  }
  std::ofstream info(folder_ / "info" / (name + ".trashinfo"));
  info << "[Trash Info]\nPath=" << absolute.string() << "\nDeletionDate=2026-01-01T00:00:00\n";
  trashed_.push_back(absolute);
  reply({});
}

}  // namespace vem::test
