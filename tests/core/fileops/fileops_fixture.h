#pragma once

// A project in a temporary folder, opened as a Workspace, for the tests of
// the file operations.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/support/temp_tree.h"
#include "core/workspace/workspace.h"

namespace vem::core::fileops {

class FileOpsTest : public ::testing::Test {
 protected:
  FileOpsTest() : workspace_(open_project()) {}

  workspace::Workspace open_project() {
    std::filesystem::create_directories(tree_ / "project");
    return *workspace::Workspace::open(tree_ / "project");
  }

  std::filesystem::path at(const std::string& relative) const {
    return workspace_.root() / relative;
  }
  std::filesystem::path write(const std::string& relative, const std::string& content) const {
    return tree_.write("project/" + relative, content);
  }
  std::filesystem::path mkdir(const std::string& relative) const {
    return tree_.mkdir("project/" + relative);
  }
  bool exists(const std::string& relative) const {
    struct stat status {};
    return ::lstat(at(relative).c_str(), &status) == 0;
  }

  // The temporary folder holds the project and room outside it.
  test::TempTree tree_;
  workspace::Workspace workspace_;
};

}  // namespace vem::core::fileops
