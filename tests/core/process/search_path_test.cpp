#include "core/process/search_path.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::process::search_path {
namespace {

TEST(SearchPath, CleaningKeepsAbsoluteFoldersOnce) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/usr/local/bin:bin:/usr/bin::/usr/bin/:/bin", "/usr/local/bin:/usr/bin:/bin"},
      {"/usr/bin:/usr//bin/", "/usr/bin"},
      {"/usr/./bin:/usr/bin", "/usr/./bin"},
      {"bin:.", ""},
      {"", ""},
      {":::", ""},
      {"/", "/"},
      {"/a:/b:/a/", "/a:/b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clean(c.path), c.expected) << c.path;
}

TEST(SearchPath, EveryReaderSeesTheFinishedValue) {
  resolve_in_background();
  std::vector<std::thread> readers;
  std::atomic<int> same{0};
  const std::string expected = compute();
  for (int i = 0; i < 8; ++i) {
    readers.emplace_back([&] {
      if (get() == expected) ++same;
    });
  }
  for (auto& reader : readers)
    reader.join();
  EXPECT_EQ(same.load(), 8);
  // Once set, a later start computes nothing new.
  resolve_in_background();
  EXPECT_EQ(&get(), &get());
}

}  // namespace
}  // namespace vem::core::process::search_path
