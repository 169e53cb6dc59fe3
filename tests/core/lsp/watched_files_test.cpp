#include "core/lsp/watched_files.h"

#include <set>

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/lsp/uri.h"
#include "core/support/temp_tree.h"

namespace vem::core::lsp {
namespace {

registration::Watcher watcher(std::string_view pattern, std::uint8_t kind,
                              std::optional<std::filesystem::path> base = std::nullopt) {
  return registration::Watcher{"w", *LspGlob::compile(pattern), std::move(base), kind};
}

TEST(WatchedFiles, StateFilesAreNotReported) {
  const std::vector<std::string> batch = {".vemi/workspace.json", ".vemi/run.json",
                                          "a/.vemi/run.json", "src/a.rs"};
  EXPECT_EQ(kept_paths(batch), (std::vector<std::string>{"a/.vemi/run.json", "src/a.rs"}));
}

TEST(WatchedFiles, ChangeTypesFollowTheFileSystemAndTheCatalog) {
  test::TempTree tree;
  tree.write("src/old.rs", "");
  tree.write("src/new.rs", "");
  tree.write("target/ignored.rs", "");
  const std::set<std::string> listed = {"src/old.rs", "src/gone.rs"};
  // The catalog does not track the ignored folder: it cannot tell for it.
  const ListedBefore catalog = [&](std::string_view path) -> std::optional<bool> {
    if (path.starts_with("target/")) return std::nullopt;
    return listed.contains(std::string(path));
  };
  const std::vector<WatchingServer> servers = {
      {1,
       {watcher("**/*.rs",
                registration::kCreated | registration::kChanged | registration::kDeleted)}},
      {2, {watcher("**/*.rs", registration::kDeleted)}},
      {3, {watcher("*.toml", 7)}},
      {4, {watcher("src/*.rs", registration::kCreated, tree.path()), watcher("**/*", 7)}},
  };
  const std::vector<std::string> paths = {"src/old.rs", "src/new.rs", "src/gone.rs",
                                          "target/ignored.rs"};
  const auto result = match_watched_files(servers, paths, tree.path(), catalog);
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result[0].server, 1u);
  const auto types = [](const WatchedChanges& entry) {
    std::vector<FileChangeType> out;
    for (const auto& change : entry.changes)
      out.push_back(change.type);
    return out;
  };
  EXPECT_EQ(types(result[0]),
            (std::vector<FileChangeType>{FileChangeType::Changed, FileChangeType::Created,
                                         FileChangeType::Deleted, FileChangeType::Changed}));
  EXPECT_EQ(result[0].changes[0].uri, uri::from_path(tree.path() / "src/old.rs"));
  EXPECT_EQ(result[1].server, 2u);
  EXPECT_EQ(types(result[1]), std::vector<FileChangeType>{FileChangeType::Deleted});
  EXPECT_EQ(result[2].server, 4u);
  EXPECT_EQ(result[2].changes.size(), 4u);

  // Without a catalog every existing path is changed.
  const auto bare = match_watched_files(servers, paths, tree.path(), nullptr);
  EXPECT_EQ(types(bare[0])[1], FileChangeType::Changed);
}

TEST(WatchedFiles, LargeBatchesAreSplit) {
  std::vector<WatchedChange> changes(2500, WatchedChange{"file:///a", FileChangeType::Changed});
  const auto params = watched_files_params(changes);
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[2].if_object()->find("changes")->if_array()->size(), 500u);
  EXPECT_EQ(params[0].if_object()->find("changes")->if_array()->front(),
            *json::parse(R"({"type":2,"uri":"file:///a"})"));
}

}  // namespace
}  // namespace vem::core::lsp
