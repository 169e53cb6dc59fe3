// The file catalog: the full build against `rg --files`, updates from
// file-change batches after real changes on disk, and the storage rules.

#include "core/search/catalog.h"

#include <atomic>
#include <cctype>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/catalog_walk.h"
#include "core/search/search_fixture.h"

namespace vem::core::search::catalog {
namespace {

using fixtures::TempTree;

std::set<std::string> listed(const Catalog& catalog) {
  std::set<std::string> out;
  const auto data = catalog.read();
  for (const Entry& entry : data->entries) {
    if (entry.live) out.insert(std::string(data->file(entry).path));
  }
  EXPECT_EQ(data->count, out.size());
  return out;
}

std::set<std::string> dirs(const Catalog& catalog) {
  const auto data = catalog.read();
  return {data->dirs.begin(), data->dirs.end()};
}

std::uint64_t revision(const Catalog& catalog) {
  return catalog.read()->revision;
}

Catalog built(const TempTree& tree, CatalogOptions options = {}) {
  Catalog catalog(tree.root(), std::move(options));
  std::atomic<bool> cancel = false;
  catalog.build(cancel);
  EXPECT_TRUE(catalog.read()->done);
  return catalog;
}

bool apply(const Catalog& catalog, std::vector<std::string> paths) {
  return catalog.apply_changes(paths);
}

TEST(Catalog, BuildListsWhatRipgrepLists) {
  TempTree tree;
  tree.mkdir(".git");
  tree.write(".gitignore", "target/\n*.log\n");
  tree.make({"src/main.rs", "src/lib.rs", "src/x.log", "target/debug/app",
             ".github/workflows/ci.yml", "README.md", "dist/a.js", "lib/dist/b.js", "lib/c.min.js",
             "Ünïcödé/Fïle.TXT"});
  tree.symlink("src/main.rs", "link_to_file");
  tree.symlink("src", "link_to_dir");
  tree.symlink("missing", "broken_link");
  tree.write("bad\xFFname.txt", "");
  for (int i = 0; i < 3000; ++i)
    tree.write("many/f" + std::to_string(i), "");

  for (bool hidden : {false, true}) {
    std::vector<std::string> flags = {"--files", "--no-config", "--glob=!.git", "--glob=!dist",
                                      "--glob=!*.min.js"};
    if (hidden) flags.push_back("--hidden");
    const auto rg = fixtures::run_rg(tree.root(), flags);
    ASSERT_EQ(rg.status, 0) << rg.err;
    std::set<std::string> expected;
    for (const std::string& line : fixtures::split_lines(rg.out)) {
      // ripgrep lists names that are not UTF-8; the catalog never does.
      if (rel_string(line)) expected.insert(line);
    }
    // A link that ends at a regular file is listed too.
    expected.insert("link_to_file");

    CatalogOptions options;
    options.hidden = hidden;
    options.excludes = {" dist ", "", "*.min.js"};
    const Catalog catalog = built(tree, options);
    EXPECT_EQ(listed(catalog), expected);
    EXPECT_TRUE(dirs(catalog).contains(""));
    EXPECT_TRUE(dirs(catalog).contains("src"));
    EXPECT_FALSE(dirs(catalog).contains("link_to_dir"));
    EXPECT_FALSE(dirs(catalog).contains("target"));
    EXPECT_EQ(dirs(catalog).contains(".github/workflows"), hidden);
  }
}

TEST(Catalog, EntriesKeepTheirLowerCaseForm) {
  TempTree tree;
  tree.write("Ünïcödé/Fïle.TXT", "");
  const Catalog catalog = built(tree);
  const auto data = catalog.read();
  ASSERT_EQ(data->entries.size(), 1u);
  const FileRef file = data->file(data->entries[0]);
  EXPECT_EQ(file.path, "Ünïcödé/Fïle.TXT");
  EXPECT_EQ(file.lower, "ünïcödé/fïle.txt");
  EXPECT_EQ(file.path.substr(file.name_start), "Fïle.TXT");
  EXPECT_EQ(file.lower.substr(file.lower_name_start), "fïle.txt");
}

TEST(Catalog, InvalidExclusionsAreLeftOut) {
  TempTree tree;
  tree.make({"a.txt", "[abc/b.txt"});
  CatalogOptions options;
  options.excludes = {"[abc"};
  const Catalog catalog = built(tree, options);
  EXPECT_EQ(listed(catalog), (std::set<std::string>{"a.txt", "[abc/b.txt"}));
  EXPECT_FALSE(catalog.walker(tree.root()));
}

TEST(Catalog, CancelledBuild) {
  TempTree tree;
  tree.make({"a.txt", "b/c.txt"});
  Catalog catalog(tree.root(), {});
  std::atomic<bool> cancel = true;
  catalog.build(cancel);
  EXPECT_FALSE(catalog.read()->done);
  EXPECT_TRUE(listed(catalog).empty());
}

TEST(Catalog, UpdatesAfterChangesOnDisk) {
  TempTree tree;
  tree.mkdir(".git");
  tree.write(".gitignore", "target/\n");
  tree.make({"src/a.rs", "src/b.rs", "old/x.txt", "old/deep/y.txt", "target/out"});
  // Hidden entries, such as .gitignore itself, are left out.
  const Catalog catalog = built(tree);
  EXPECT_EQ(listed(catalog),
            (std::set<std::string>{"src/a.rs", "src/b.rs", "old/x.txt", "old/deep/y.txt"}));

  // Created: a file, a folder holding a folder with a file, a hidden file,
  // a file in an ignored folder.
  tree.write("src/c.rs", "");
  tree.make({"new/inner/z.txt", "new.txt", ".env", "target/debug/x"});
  std::uint64_t before = revision(catalog);
  EXPECT_FALSE(apply(catalog, {"src/c.rs", "/new/", "new.txt", "new/inner", "new/inner/z.txt",
                               ".env", "target/debug/x"}));
  EXPECT_EQ(revision(catalog), before + 1);
  EXPECT_EQ(listed(catalog),
            (std::set<std::string>{"src/a.rs", "src/b.rs", "src/c.rs", "old/x.txt",
                                   "old/deep/y.txt", "new/inner/z.txt", "new.txt"}));
  EXPECT_TRUE(dirs(catalog).contains("new"));
  EXPECT_TRUE(dirs(catalog).contains("new/inner"));

  // Renamed: the old and the new path arrive together.
  std::filesystem::rename(tree / "old", tree / "renamed");
  EXPECT_FALSE(apply(catalog, {"old", "renamed"}));
  EXPECT_EQ(listed(catalog),
            (std::set<std::string>{"src/a.rs", "src/b.rs", "src/c.rs", "renamed/x.txt",
                                   "renamed/deep/y.txt", "new/inner/z.txt", "new.txt"}));
  EXPECT_FALSE(dirs(catalog).contains("old"));
  EXPECT_FALSE(dirs(catalog).contains("old/deep"));
  EXPECT_TRUE(dirs(catalog).contains("renamed/deep"));

  // Deleted: a file and a folder with everything below it.
  std::filesystem::remove(tree / "src/a.rs");
  std::filesystem::remove_all(tree / "new");
  EXPECT_FALSE(apply(catalog, {"src/a.rs", "new"}));
  EXPECT_EQ(listed(catalog), (std::set<std::string>{"src/b.rs", "src/c.rs", "renamed/x.txt",
                                                    "renamed/deep/y.txt", "new.txt"}));
  EXPECT_FALSE(dirs(catalog).contains("new/inner"));

  // Modified: removed and added again, at the end of the entry order.
  EXPECT_FALSE(apply(catalog, {"src/b.rs"}));
  {
    const auto data = catalog.read();
    EXPECT_EQ(data->file(data->entries.back()).path, "src/b.rs");
    EXPECT_EQ(data->dead, 5u);
  }

  // An ignore file among the changes asks for a full build and changes nothing.
  before = revision(catalog);
  EXPECT_TRUE(apply(catalog, {"src/new.rs", "sub/.ignore"}));
  EXPECT_TRUE(apply(catalog, {".gitignore"}));
  EXPECT_EQ(revision(catalog), before);

  // Nothing to do still counts as an update.
  EXPECT_FALSE(apply(catalog, {"/", ""}));
  EXPECT_EQ(revision(catalog), before + 1);
}

TEST(Catalog, UpdatesFollowTheRules) {
  TempTree tree;
  tree.make({"src/a.rs", "dist/keep.txt"});
  CatalogOptions options;
  options.excludes = {"/dist"};
  const Catalog catalog = built(tree, options);
  tree.write("dist/new.txt", "");
  tree.write("src/dist/ok.txt", "");
  tree.symlink("a.rs", "src/link.rs");
  tree.symlink("..", "src/up");
  tree.write("src/bad\xFF.rs", "");
  EXPECT_FALSE(
      apply(catalog, {"dist/new.txt", "src/dist", "src/link.rs", "src/up", "src/bad\xFF.rs"}));
  EXPECT_EQ(listed(catalog), (std::set<std::string>{"src/a.rs", "src/dist/ok.txt", "src/link.rs"}));
}

TEST(Catalog, Compaction) {
  for (const auto& [dead, compacts] : {std::pair{10000, true}, std::pair{9999, false}}) {
    TempTree tree;
    for (int i = 0; i < dead; ++i)
      tree.write("gone/" + std::to_string(i), "");
    for (int i = 0; i < 9999; ++i)
      tree.write("kept/" + std::to_string(i), "");
    const Catalog catalog = built(tree);
    std::filesystem::remove_all(tree / "gone");
    const std::uint64_t before = revision(catalog);
    EXPECT_FALSE(apply(catalog, {"gone"}));
    const auto data = catalog.read();
    EXPECT_EQ(data->count, 9999u);
    EXPECT_EQ(data->entries.size(), compacts ? 9999u : 9999u + dead);
    EXPECT_EQ(data->dead, compacts ? 0u : static_cast<std::uint64_t>(dead));
    EXPECT_EQ(data->revision, before + 1);
    EXPECT_TRUE(data->done);
  }
}

TEST(Catalog, ReadersSeeWholeEntriesWhileWalkersAdd) {
  TempTree tree;
  // Enough files that each walker thread hands over several batches.
  for (int d = 0; d < 40; ++d) {
    for (int f = 0; f < 150; ++f)
      tree.write("Dir" + std::to_string(d) + "/File" + std::to_string(f) + ".TXT", "");
  }
  Catalog catalog(tree.root(), {});
  std::atomic<bool> finished = false;
  std::thread reader([&] {
    std::uint64_t last_revision = 0;
    std::size_t last_size = 0;
    while (!finished.load()) {
      const auto data = catalog.read();
      EXPECT_GE(data->revision, last_revision);
      EXPECT_GE(data->entries.size(), last_size);
      EXPECT_EQ(data->count, data->entries.size());
      last_revision = data->revision;
      last_size = data->entries.size();
      for (const Entry& entry : data->entries) {
        const FileRef file = data->file(entry);
        std::string lower(file.path);
        for (char& c : lower)
          c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!file.path.starts_with("Dir") || !file.path.ends_with(".TXT") || file.lower != lower) {
          ADD_FAILURE() << "entry read as " << file.path << " / " << file.lower;
          return;
        }
      }
    }
  });
  std::atomic<bool> cancel = false;
  catalog.build(cancel);
  finished = true;
  reader.join();
  EXPECT_EQ(listed(catalog).size(), 6000u);
  EXPECT_TRUE(catalog.read()->done);
}

TEST(Catalog, ArenaOffsetsNeverWrap) {
  EXPECT_TRUE(fits_in_arena(0, 0xFFFFFFFFu));
  EXPECT_FALSE(fits_in_arena(1, 0xFFFFFFFFu));
  EXPECT_TRUE(fits_in_arena(0xFFFFFFF0u, 0xF));
  EXPECT_FALSE(fits_in_arena(0xFFFFFFF0u, 0x10));
  EXPECT_FALSE(fits_in_arena(std::size_t{1} << 33, 0));
}

TEST(CatalogPaths, RelString) {
  EXPECT_EQ(rel_string("src/main.rs"), "src/main.rs");
  EXPECT_EQ(rel_string("./a/./b//c/"), "./a/b/c");
  EXPECT_EQ(rel_string("../a"), "../a");
  EXPECT_EQ(rel_string(""), std::nullopt);
  EXPECT_EQ(rel_string("a/b\xFF"), std::nullopt);
  EXPECT_EQ(below_root("/p", "/p/a/b"), "a/b");
  EXPECT_EQ(below_root("/p/", "/p/./a"), "a");
  EXPECT_EQ(below_root("/p", "/p"), "");
  EXPECT_EQ(below_root("/p", "/px/a"), std::nullopt);
  EXPECT_EQ(below_root("/", "/a"), "a");
}

}  // namespace
}  // namespace vem::core::search::catalog
