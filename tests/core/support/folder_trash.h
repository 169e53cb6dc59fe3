#pragma once

// A trash for tests: moves entries into a folder of its own, laid out like the
// freedesktop trash (files/ and info/NAME.trashinfo), and answers at once. It
// can be told to refuse everything, as a desktop without a trash does.

#include <filesystem>
#include <vector>

#include "core/fileops/trash.h"

namespace vem::test {

class FolderTrash : public core::fileops::Trash {
 public:
  explicit FolderTrash(std::filesystem::path folder);
  void trash(const std::filesystem::path& absolute, core::fileops::TrashReply reply) override;

  void refuse_all(bool refuse) { refuse_ = refuse; }
  // The original paths of the entries trashed so far, in order.
  const std::vector<std::filesystem::path>& trashed() const { return trashed_; }
  // Where the n-th trashed entry now lies.
  std::filesystem::path stored(std::size_t n) const;

 private:
  std::filesystem::path folder_;
  bool refuse_ = false;
  std::vector<std::filesystem::path> trashed_;
};

}  // namespace vem::test
