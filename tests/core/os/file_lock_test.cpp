// The file lock holds its descriptor: a locked file is written through the
// descriptor it lends, and closing it through the lock ends the lock.

#include "core/os/file_lock.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/os/fd_io.h"
#include "core/support/temp_tree.h"

namespace vem::core::os {
namespace {

TEST(FileLock, LendsItsDescriptorAndClosingEndsTheLock) {
  test::TempTree tree;
  const std::filesystem::path path = tree.write("locked", "");
  FileLock writer{UniqueFd(::open(path.c_str(), O_WRONLY | O_CLOEXEC))};
  ASSERT_TRUE(writer.try_exclusive());
  ASSERT_TRUE(write_all(writer.fd(), "written"));

  // Another open of the same file finds it locked.
  FileLock other{UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))};
  const Status refused = other.try_exclusive();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().os_error(), EWOULDBLOCK);

  ASSERT_TRUE(writer.close());
  EXPECT_FALSE(writer.held());
  EXPECT_FALSE(writer.file().valid());
  EXPECT_TRUE(other.try_exclusive());
  EXPECT_EQ(test::TempTree::read(path), "written");
  // Closing what is closed already is no error.
  EXPECT_TRUE(writer.close());
}

}  // namespace
}  // namespace vem::core::os
