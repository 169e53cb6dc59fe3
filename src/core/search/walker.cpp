#include "core/search/walker.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <dirent.h>
#include <sched.h>
#include <sys/stat.h>

#include "core/error/error_text.h"
#include "core/log/log.h"
#include "core/search/ignore_dir.h"

namespace vem::core::search {
namespace {

constexpr std::string_view kLogTarget = "vem_core::search::walker";
// Files of one folder are handed to other threads in groups of this many,
// so that a large folder is shared out instead of falling to one thread.
constexpr std::size_t kFileChunk = 32;
constexpr std::size_t kMaxDefaultThreads = 12;

struct RootWork {
  std::string path;
};

struct DirWork {
  std::string path;
  // The folder's own rules for a root; otherwise its parent's, from which
  // the thread that reads the folder derives its own.
  std::shared_ptr<const IgnoreDir> rules;
  std::size_t depth = 0;
  bool is_root = false;
};

struct FilesWork {
  std::vector<WalkEntry> entries;
};

using Work = std::variant<RootWork, DirWork, FilesWork>;

std::string join(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + name.size() + 1);
  path += folder;
  if (!path.empty() && !path.ends_with('/')) path += '/';
  path += name;
  return path;
}

EntryKind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Dir;
  if (S_ISLNK(mode)) return EntryKind::Symlink;
  return EntryKind::Other;
}

std::optional<EntryKind> kind_of_type(unsigned char type) {
  switch (type) {
    case DT_REG:
      return EntryKind::File;
    case DT_DIR:
      return EntryKind::Dir;
    case DT_LNK:
      return EntryKind::Symlink;
    case DT_UNKNOWN:
      return std::nullopt;
    default:
      return EntryKind::Other;
  }
}

// What the threads of one walk share; a sequential walk uses it alone.
class Walk {
 public:
  Walk(const WalkOptions& options, std::filesystem::path exclusion_base)
      : options_(options), exclusion_base_(std::move(exclusion_base)) {}

  // Does one piece of work. New work goes to `more`; files that this
  // thread visits itself come back in `mine`. False once the walk is to end.
  bool process(Work& work, EntryVisitor& visitor, std::vector<Work>& more,
               std::vector<WalkEntry>& mine, bool share_files) {
    if (auto* root = std::get_if<RootWork>(&work)) return start_root(*root, visitor, more);
    if (auto* dir = std::get_if<DirWork>(&work)) {
      return read_dir(*dir, visitor, more, mine, share_files);
    }
    mine = std::move(std::get<FilesWork>(work).entries);
    return true;
  }

  bool visit(EntryVisitor& visitor, WalkResult result) {
    if (quit_.load(std::memory_order_relaxed)) return false;
    if (visitor.visit(std::move(result)) == VisitAnswer::Quit) {
      quit_.store(true, std::memory_order_relaxed);
      return false;
    }
    return true;
  }

  bool visit_files(EntryVisitor& visitor, std::vector<WalkEntry>& files) {
    for (WalkEntry& entry : files) {
      if (!visit(visitor, std::move(entry))) return false;
    }
    files.clear();
    return true;
  }

  bool quitting() const { return quit_.load(std::memory_order_relaxed); }

 private:
  bool start_root(const RootWork& root, EntryVisitor& visitor, std::vector<Work>& more) {
    struct stat link_info {};
    if (::lstat(root.path.c_str(), &link_info) != 0) {
      return visit(visitor, WalkError{root.path, error_text(errno)});
    }
    struct stat info {};
    const bool is_dir = ::stat(root.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (!is_dir) return visit(visitor, WalkEntry{root.path, 0, kind_of_mode(link_info.st_mode)});
    if (!visit(visitor, WalkEntry{root.path, 0, EntryKind::Dir})) return false;
    if (options_.max_depth && *options_.max_depth == 0) return true;

    IgnoreOptions ignore;
    ignore.skip_hidden = !options_.hidden;
    ignore.ignore_files = options_.ignore_files;
    more.push_back(DirWork{
        root.path,
        IgnoreDir::root(root.path, ignore, options_.exclusions, options_.env, exclusion_base_), 0,
        true});
    return true;
  }

  bool read_dir(const DirWork& work, EntryVisitor& visitor, std::vector<Work>& more,
                std::vector<WalkEntry>& mine, bool share_files) {
    std::shared_ptr<const IgnoreDir> rules =
        work.is_root
            ? work.rules
            : work.rules->child(std::string_view(work.path).substr(work.path.rfind('/') + 1));
    DIR* dir = ::opendir(work.path.c_str());
    if (dir == nullptr) return visit(visitor, WalkError{work.path, error_text(errno)});

    const std::size_t depth = work.depth + 1;
    const bool descend = !options_.max_depth || depth < *options_.max_depth;
    std::string match_path = rules->path();
    if (match_path != "/") match_path += '/';
    const std::size_t base = match_path.size();
    std::vector<WalkEntry> files;
    bool going = true;
    while (going) {
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        if (errno != 0) going = visit(visitor, WalkError{work.path, error_text(errno)});
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == ".." || name == ".git") continue;
      std::string path = join(work.path, name);
      std::optional<EntryKind> kind = kind_of_type(entry->d_type);
      if (!kind) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
          going = visit(visitor, WalkError{std::move(path), error_text(errno)});
          continue;
        }
        kind = kind_of_mode(info.st_mode);
      }
      match_path.resize(base);
      match_path += name;
      if (rules->match(match_path, *kind == EntryKind::Dir).ignored()) continue;
      if (*kind != EntryKind::Dir) {
        files.push_back(WalkEntry{std::move(path), depth, *kind});
        continue;
      }
      going = visit(visitor, WalkEntry{path, depth, EntryKind::Dir});
      if (going && descend) more.push_back(DirWork{std::move(path), rules, depth, false});
    }
    ::closedir(dir);
    if (!going) return false;

    if (share_files && files.size() > kFileChunk) {
      for (std::size_t start = kFileChunk; start < files.size(); start += kFileChunk) {
        const auto first = files.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last =
            files.begin() + static_cast<std::ptrdiff_t>(std::min(files.size(), start + kFileChunk));
        more.push_back(FilesWork{{std::make_move_iterator(first), std::make_move_iterator(last)}});
      }
      files.resize(kFileChunk);
    }
    mine = std::move(files);
    return true;
  }

  const WalkOptions& options_;
  std::filesystem::path exclusion_base_;
  std::atomic<bool> quit_{false};
};

// How the threads of a parallel walk share out work. Each thread walks
// from its own stack, depth first, touching nothing shared but two counters;
// only while some thread is idle does a busy one hand the older half of its
// stack (the entries nearest the roots, with the most below them) to the
// shared pool, under its lock. So every thread stays busy until the tree is
// done, and the walk is over once no work is left anywhere.
class WorkPool {
 public:
  explicit WorkPool(std::vector<Work> initial)
      : shared_(std::move(initial)), pending_(shared_.size()) {}

  // Waits for shared work and moves it onto `local`; false once the walk
  // is over or quitting.
  bool take(std::vector<Work>& local, const Walk& walk) {
    std::unique_lock lock(mutex_);
    idle_.fetch_add(1, std::memory_order_relaxed);
    ready_.wait(lock, [&] {
      return walk.quitting() || !shared_.empty() || pending_.load(std::memory_order_acquire) == 0;
    });
    idle_.fetch_sub(1, std::memory_order_relaxed);
    if (walk.quitting() || shared_.empty()) return false;
    // The newest shared work is taken first, as a single thread would.
    local.push_back(std::move(shared_.back()));
    shared_.pop_back();
    if (!shared_.empty()) ready_.notify_one();
    return true;
  }

  // Counts work created by the thread before its parent is finished.
  void created(std::size_t count) { pending_.fetch_add(count, std::memory_order_relaxed); }

  // Gives the older half of `local` to idle threads, if there are any.
  void share(std::vector<Work>& local) {
    if (local.size() < 2 || idle_.load(std::memory_order_relaxed) == 0) return;
    const std::size_t half = local.size() / 2;
    {
      std::lock_guard lock(mutex_);
      for (std::size_t i = 0; i < half; ++i)
        shared_.push_back(std::move(local[i]));
    }
    local.erase(local.begin(), local.begin() + static_cast<std::ptrdiff_t>(half));
    ready_.notify_all();
  }

  // One piece of work is finished, with whatever it created already counted.
  void finished() {
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) wake_all();
  }

  void wake_all() {
    { std::lock_guard lock(mutex_); }
    ready_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Work> shared_;
  std::atomic<std::size_t> pending_;  // work made and not yet finished, anywhere
  std::atomic<std::size_t> idle_{0};  // threads waiting in take()
};

void work_on(Walk& walk, WorkPool& pool, EntryVisitor& visitor) {
  std::vector<Work> local;
  std::vector<Work> more;
  std::vector<WalkEntry> mine;
  while (pool.take(local, walk)) {
    while (!local.empty()) {
      Work work = std::move(local.back());
      local.pop_back();
      bool going = walk.process(work, visitor, more, mine, true);
      pool.created(more.size());
      // Reversed, so that entries are walked in the order they were listed.
      for (auto it = more.rbegin(); it != more.rend(); ++it)
        local.push_back(std::move(*it));
      more.clear();
      pool.share(local);
      if (going) going = walk.visit_files(visitor, mine);
      mine.clear();
      pool.finished();
      if (!going || walk.quitting()) {
        // What is left here is dropped; the other threads see the quit.
        pool.wake_all();
        return;
      }
    }
  }
}

// The processors this process may run on: more threads than that only take
// turns on them.
std::size_t usable_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0)
    return static_cast<std::size_t>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

std::vector<Work> root_work(const std::vector<std::filesystem::path>& roots) {
  std::vector<Work> work;
  // Last on the stack is taken first: keep the roots in the order given.
  for (auto root = roots.rbegin(); root != roots.rend(); ++root)
    work.push_back(RootWork{root->empty() ? std::string(".") : root->string()});
  return work;
}

}  // namespace

void Walker::run(EntryVisitor& visitor) const {
  Walk walk(options_, options_.exclusion_base);
  std::vector<Work> stack = root_work(roots_);
  std::vector<Work> more;
  std::vector<WalkEntry> mine;
  while (!stack.empty()) {
    Work work = std::move(stack.back());
    stack.pop_back();
    if (!walk.process(work, visitor, more, mine, false)) return;
    if (!walk.visit_files(visitor, mine)) return;
    // Reversed, so that entries are walked in the order they were listed.
    for (auto it = more.rbegin(); it != more.rend(); ++it)
      stack.push_back(std::move(*it));
    more.clear();
  }
}

void Walker::run_parallel(
    const std::function<std::unique_ptr<EntryVisitor>()>& make_visitor) const {
  std::size_t count = options_.threads;
  if (count == 0) {
    count = std::clamp<std::size_t>(usable_cpus(), 1, kMaxDefaultThreads);
  }
  Walk walk(options_, options_.exclusion_base);
  WorkPool pool(root_work(roots_));

  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < count; ++i) {
    std::unique_ptr<EntryVisitor> visitor = make_visitor();
    auto started = options_.start_thread(
        "search-walk",
        [&walk, &pool, visitor = std::move(visitor)] { work_on(walk, pool, *visitor); });
    if (!started) {
      log::warn(kLogTarget, "cannot start a walker thread", {log::field("error", started.error())});
      break;
    }
    threads.push_back(std::move(*started));
  }
  if (threads.empty()) {
    std::unique_ptr<EntryVisitor> visitor = make_visitor();
    work_on(walk, pool, *visitor);
  }
  for (std::thread& thread : threads)
    thread.join();
}

}  // namespace vem::core::search
