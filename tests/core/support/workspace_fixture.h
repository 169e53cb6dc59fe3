#pragma once

// A workspace opened on a fresh temporary tree, or on a folder inside it,
// for the tests of reads and writes through the workspace.

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "core/workspace/workspace.h"

namespace vem::test {

class WorkspaceOnTree : public ::testing::Test {
 protected:
  // Opens the workspace on the tree itself; a fixture that wants another
  // folder or files first calls open_on from its own SetUp instead.
  void SetUp() override { open_on(tree_.path()); }

  void open_on(const std::filesystem::path& folder) {
    core::Result<core::workspace::Workspace> opened = core::workspace::Workspace::open(folder);
    ASSERT_TRUE(opened.has_value()) << opened.error().to_string();
    workspace_.emplace(std::move(*opened));
  }

  TempTree tree_;
  std::optional<core::workspace::Workspace> workspace_;
};

}  // namespace vem::test
