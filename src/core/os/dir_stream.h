#pragma once

// An open directory stream that closes itself: `DirStream dir(::opendir(p))`
// or `::fdopendir(fd)` (the stream then owns the descriptor).

#include <dirent.h>

#include <memory>

namespace vem::core::os {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

using DirStream = std::unique_ptr<DIR, DirCloser>;

}  // namespace vem::core::os
