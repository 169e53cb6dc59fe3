// The gitignore-aware walker against `rg --files` on the same trees, and
// what only the walker does: depth limits, quitting, folders, threads.

#include "core/search/walker.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/search/search_fixture.h"
#include "core/support/refusing_starter.h"

namespace vem::core::search {
namespace {

using fixtures::TempTree;

// Collects what a walk yields, as paths relative to `root`, on any thread.
struct Collected {
  std::mutex mutex;
  std::set<std::string> files;
  std::set<std::string> dirs;
  std::set<std::string> links;
  std::vector<std::string> errors;
};

class Collector : public EntryVisitor {
 public:
  Collector(Collected& out, std::string root) : out_(out), root_(std::move(root)) {}
  VisitAnswer visit(WalkResult result) override {
    std::lock_guard lock(out_.mutex);
    if (auto* error = std::get_if<WalkError>(&result)) {
      out_.errors.push_back(error->text());
      return VisitAnswer::Continue;
    }
    const WalkEntry& entry = std::get<WalkEntry>(result);
    std::string path = entry.path;
    if (path.starts_with(root_ + "/")) path.erase(0, root_.size() + 1);
    if (entry.kind == EntryKind::File) out_.files.insert(path);
    if (entry.kind == EntryKind::Dir) out_.dirs.insert(path);
    if (entry.kind == EntryKind::Symlink) out_.links.insert(path);
    return VisitAnswer::Continue;
  }

 private:
  Collected& out_;
  std::string root_;
};

std::set<std::string> rg_files(const TempTree& tree, std::vector<std::string> flags) {
  flags.insert(flags.begin(), "--files");
  flags.push_back("--no-config");
  const auto rg = fixtures::run_rg(tree.root(), flags);
  EXPECT_EQ(rg.status, 0) << rg.err;
  std::set<std::string> files;
  for (const std::string& line : fixtures::split_lines(rg.out))
    files.insert(line);
  return files;
}

void make_project(const TempTree& tree) {
  tree.mkdir(".git");
  tree.write(".gitignore", "target/\n*.log\n!keep.log\n/root_only.txt\n");
  tree.write(".ignore", "secret.txt\n");
  tree.make({"src/main.rs", "src/lib.rs", "src/keep.log", "src/drop.log", "target/debug/app",
             "root_only.txt", "src/root_only.txt", "secret.txt", "docs/secret.txt/inner.md",
             ".hidden/a.txt", ".env", "sub/.git", "dist/bundle.js", "src/dist/x.js",
             "big/dir/deep/file.txt"});
  tree.write("sub/.gitignore", "*.tmp\n");
  tree.make({"sub/a.tmp", "sub/b.txt"});
  tree.symlink("src/main.rs", "link_to_file");
  tree.symlink("src", "link_to_dir");
  for (int i = 0; i < 100; ++i)
    tree.write("many/f" + std::to_string(i) + ".txt", "");
}

struct Flavour {
  const char* name;
  bool hidden;
  bool ignore_files;
  std::vector<std::string> excludes;
};

class AgainstRipgrep : public ::testing::TestWithParam<Flavour> {};

TEST_P(AgainstRipgrep, ListsTheSameFiles) {
  const Flavour& flavour = GetParam();
  TempTree tree;
  make_project(tree);

  std::vector<std::string> flags;
  if (flavour.hidden) flags.emplace_back("--hidden");
  if (!flavour.ignore_files) flags.emplace_back("--no-ignore");
  // ripgrep leaves .git out only by its ignore rules, which --no-ignore and
  // --hidden turn off; the walker always does.
  flags.emplace_back("--glob=!.git");
  auto exclusions = std::make_shared<ExclusionRules>();
  for (const std::string& glob : flavour.excludes) {
    flags.push_back("--glob=!" + glob);
    ASSERT_TRUE(exclusions->add(glob));
  }
  const std::set<std::string> expected = rg_files(tree, flags);

  WalkOptions options;
  options.hidden = flavour.hidden;
  options.ignore_files = flavour.ignore_files;
  options.exclusions = exclusions;
  options.env = fixtures::lookup({});
  const Walker walk({tree.root()}, options);

  Collected sequential;
  Collector collector(sequential, tree.root().string());
  walk.run(collector);
  EXPECT_EQ(sequential.files, expected);
  EXPECT_TRUE(sequential.errors.empty());

  Collected parallel;
  walk.run_parallel([&] { return std::make_unique<Collector>(parallel, tree.root().string()); });
  EXPECT_EQ(parallel.files, expected);
  EXPECT_EQ(parallel.dirs, sequential.dirs);
  EXPECT_EQ(parallel.links, (std::set<std::string>{"link_to_dir", "link_to_file"}));
}

INSTANTIATE_TEST_SUITE_P(Flavours, AgainstRipgrep,
                         ::testing::Values(Flavour{"plain", false, true, {}},
                                           Flavour{"hidden", true, true, {}},
                                           Flavour{"no_ignore", false, false, {}},
                                           Flavour{"hidden_no_ignore", true, false, {}},
                                           Flavour{"excludes", true, true, {"dist", "/src/*.rs"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Walker, RootsAndDepth) {
  TempTree tree;
  tree.make({"a/b/c.txt", "a/d.txt", "e.txt"});
  tree.symlink("a", "link_to_a");

  WalkOptions options;
  options.max_depth = 1;
  options.env = fixtures::lookup({});
  Collected shallow;
  Collector collector(shallow, tree.root().string());
  Walker({tree.root()}, options).run(collector);
  EXPECT_EQ(shallow.files, (std::set<std::string>{"e.txt"}));
  EXPECT_EQ(shallow.dirs, (std::set<std::string>{tree.root().string(), "a"}));

  // A root that is a link to a folder is walked; a missing root is an error.
  options.max_depth.reset();
  Collected roots;
  Collector root_collector(roots, tree.root().string());
  Walker({tree / "link_to_a", tree / "e.txt", tree / "missing"}, options).run(root_collector);
  EXPECT_EQ(roots.files, (std::set<std::string>{"link_to_a/b/c.txt", "link_to_a/d.txt", "e.txt"}));
  ASSERT_EQ(roots.errors.size(), 1u);
  EXPECT_EQ(roots.errors[0],
            (tree / "missing").string() + ": No such file or directory (os error 2)");
}

TEST(Walker, ExclusionsAnchoredAboveTheRoot) {
  TempTree tree;
  tree.make({"sub/dist/a.txt", "sub/x/dist/b.txt", "sub/c.txt"});
  auto exclusions = std::make_shared<ExclusionRules>();
  ASSERT_TRUE(exclusions->add("/sub/dist"));
  WalkOptions options;
  options.exclusions = exclusions;
  options.exclusion_base = tree.root();
  options.env = fixtures::lookup({});
  Collected seen;
  Collector collector(seen, tree.root().string());
  Walker({tree / "sub"}, options).run(collector);
  EXPECT_EQ(seen.files, (std::set<std::string>{"sub/x/dist/b.txt", "sub/c.txt"}));
}

class Quitter : public EntryVisitor {
 public:
  explicit Quitter(std::atomic<int>& seen) : seen_(seen) {}
  VisitAnswer visit(WalkResult) override {
    return ++seen_ >= 10 ? VisitAnswer::Quit : VisitAnswer::Continue;
  }

 private:
  std::atomic<int>& seen_;
};

TEST(Walker, QuitEndsTheWalkSoon) {
  TempTree tree;
  for (int i = 0; i < 50; ++i)
    tree.make({fmt::format("d{}/a.txt", i), fmt::format("d{}/b.txt", i)});
  WalkOptions options;
  options.threads = 4;
  options.env = fixtures::lookup({});
  std::atomic<int> seen = 0;
  Walker({tree.root()}, options).run_parallel([&] { return std::make_unique<Quitter>(seen); });
  // Each thread may finish the entry it holds, no more.
  EXPECT_LT(seen.load(), 10 + 4 * 2);

  std::atomic<int> alone = 0;
  Quitter quitter(alone);
  Walker({tree.root()}, options).run(quitter);
  EXPECT_EQ(alone.load(), 10);
}

// Every entry once, whatever the number of threads: the work that busy
// threads hand to idle ones must neither be lost nor walked twice, and the
// walk must not end while any thread still holds some.
TEST(Walker, ManyThreadsWalkEveryEntryOnce) {
  TempTree tree;
  std::vector<std::string> files{".ignore", "deep/.ignore"};
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 3; ++j)
      files.push_back(fmt::format("w{}/s{}/f.txt", i, j));
  }
  std::string deep = "deep";
  for (int level = 0; level < 30; ++level) {
    deep += fmt::format("/l{}", level);
    files.push_back(deep + "/f.txt");
    files.push_back(deep + "/skip.log");
  }
  for (int i = 0; i < 200; ++i)
    files.push_back(fmt::format("big/f{}.txt", i));
  tree.make(files);
  tree.write(".ignore", "w7/\n");
  tree.write("deep/.ignore", "*.log\n");

  // Each visit recorded, so that a twice-walked entry shows.
  struct Visits {
    std::mutex mutex;
    std::vector<std::string> paths;
  };
  class Recorder : public EntryVisitor {
   public:
    explicit Recorder(Visits& visits) : visits_(visits) {}
    VisitAnswer visit(WalkResult result) override {
      std::lock_guard lock(visits_.mutex);
      if (auto* entry = std::get_if<WalkEntry>(&result)) visits_.paths.push_back(entry->path);
      return VisitAnswer::Continue;
    }

   private:
    Visits& visits_;
  };

  WalkOptions options;
  options.env = fixtures::lookup({});
  Visits once;
  Recorder recorder(once);
  Walker({tree.root()}, options).run(recorder);
  std::sort(once.paths.begin(), once.paths.end());
  ASSERT_EQ(std::adjacent_find(once.paths.begin(), once.paths.end()), once.paths.end());
  EXPECT_EQ(std::count_if(once.paths.begin(), once.paths.end(),
                          [](const std::string& path) {
                            return path.ends_with(".log") || path.find("/w7") != std::string::npos;
                          }),
            0);
  EXPECT_EQ(std::count_if(once.paths.begin(), once.paths.end(),
                          [](const std::string& path) { return path.ends_with("f.txt"); }),
            39 * 3 + 30);

  for (const std::size_t threads : {2u, 7u, 16u}) {
    for (int round = 0; round < 3; ++round) {
      options.threads = threads;
      Visits visits;
      Walker({tree.root()}, options).run_parallel([&] {
        return std::make_unique<Recorder>(visits);
      });
      std::sort(visits.paths.begin(), visits.paths.end());
      EXPECT_EQ(visits.paths, once.paths) << threads << " threads, round " << round;
    }
  }
}

TEST(Walker, RefusedThreadsLeaveTheWalkToTheCaller) {
  TempTree tree;
  tree.make({"a/b.txt", "c.txt"});
  WalkOptions options;
  options.threads = 3;
  options.env = fixtures::lookup({});
  options.start_thread = vem::test::RefusingStarter().refuse("search-walk", 3).starter();
  Collected seen;
  Walker({tree.root()}, options).run_parallel([&] {
    return std::make_unique<Collector>(seen, tree.root().string());
  });
  EXPECT_EQ(seen.files, (std::set<std::string>{"a/b.txt", "c.txt"}));
}

}  // namespace
}  // namespace vem::core::search
