#include "core/search/catalog.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>

#include <sys/stat.h>

#include "core/log/log.h"
#include "core/search/catalog_walk.h"
#include "core/unicode/case_mapping.h"

namespace vem::core::search::catalog {
namespace {

constexpr std::string_view kLogTarget = "vem_core::search::catalog";
// A thread's batch goes into the data once it holds more than this many paths.
constexpr std::size_t kBatchPaths = 2047;
// Dead records are dropped once there are this many and no fewer than live ones.
constexpr std::uint64_t kCompactDead = 10000;
// Files added one by one go into the last block until it holds this much.
constexpr std::size_t kCatalogBlockBytes = std::size_t{1} << 20;

std::uint32_t name_start_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : static_cast<std::uint32_t>(slash + 1);
}

// Appends the lower-case form of the path.
void append_lower(std::string& out, std::string_view path) {
  if (std::all_of(path.begin(), path.end(), [](char c) { return (c & 0x80) == 0; })) {
    const std::size_t start = out.size();
    out += path;
    for (std::size_t i = start; i < out.size(); ++i) {
      if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    }
    return;
  }
  out += unicode::to_lower(path);
}

std::string lower_case(std::string_view path) {
  std::string lower;
  append_lower(lower, path);
  return lower;
}

bool is_ignore_file(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  return name == ".gitignore" || name == ".ignore";
}

std::string_view parent_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool equal_or_below(std::string_view path, std::string_view top) {
  return path.starts_with(top) && (path.size() == top.size() || path[top.size()] == '/');
}

// What exists at one changed path now, for the catalog.
struct Record {
  std::string path;
  Local found;
};

// A walk visitor that feeds one batch.
class Feeder : public EntryVisitor {
 public:
  Feeder(std::string_view root, Local& local) : root_(root), local_(local) {}
  VisitAnswer visit(WalkResult result) override {
    local_.take(root_, result);
    return VisitAnswer::Continue;
  }

 private:
  std::string_view root_;
  Local& local_;
};

// The direct children of one folder, as the catalog's walk sees them.
class ChildLister : public EntryVisitor {
 public:
  explicit ChildLister(std::map<std::string, WalkEntry, std::less<>>& children)
      : children_(children) {}
  VisitAnswer visit(WalkResult result) override {
    auto* entry = std::get_if<WalkEntry>(&result);
    if (entry == nullptr || entry->depth != 1) return VisitAnswer::Continue;
    const std::string_view name = std::string_view(entry->path).substr(entry->path.rfind('/') + 1);
    if (unicode_name(name)) children_.emplace(std::string(name), std::move(*entry));
    return VisitAnswer::Continue;
  }

 private:
  static bool unicode_name(std::string_view name) { return rel_string(name).has_value(); }
  std::map<std::string, WalkEntry, std::less<>>& children_;
};

class BuildVisitor : public EntryVisitor {
 public:
  BuildVisitor(std::string root, Store& store, const std::atomic<bool>& cancel)
      : root_(std::move(root)), store_(store), cancel_(cancel) {}
  ~BuildVisitor() override { local_.flush(store_); }

  VisitAnswer visit(WalkResult result) override {
    if (cancel_.load(std::memory_order_relaxed)) return VisitAnswer::Quit;
    local_.take(root_, result);
    if (local_.size() > kBatchPaths) local_.flush(store_);
    return VisitAnswer::Continue;
  }

 private:
  std::string root_;
  Local local_;
  Store& store_;
  const std::atomic<bool>& cancel_;
};

}  // namespace

bool fits_in_arena(std::size_t size, std::size_t added) {
  constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max();
  return size <= kLimit && added <= kLimit - size;
}

bool CatalogData::push(std::string_view path, std::string_view lower) {
  if (blocks.empty() || blocks.back().paths.size() >= kCatalogBlockBytes) blocks.emplace_back();
  PathBlock& block = blocks.back();
  if (!fits_in_arena(block.paths.size(), path.size()) ||
      !fits_in_arena(block.lowered.size(), lower.size())) {
    return false;
  }
  Entry entry;
  entry.block = static_cast<std::uint32_t>(blocks.size() - 1);
  entry.path_start = static_cast<std::uint32_t>(block.paths.size());
  entry.path_len = static_cast<std::uint32_t>(path.size());
  entry.lower_start = static_cast<std::uint32_t>(block.lowered.size());
  entry.lower_len = static_cast<std::uint32_t>(lower.size());
  entry.name_start = name_start_of(path);
  block.paths += path;
  block.lowered += lower;
  entries.push_back(entry);
  ++count;
  return true;
}

bool CatalogData::push(std::string_view path) {
  return push(path, lower_case(path));
}

FileRef CatalogData::file(const Entry& entry) const {
  const PathBlock& block = blocks[entry.block];
  FileRef ref;
  ref.path = std::string_view(block.paths).substr(entry.path_start, entry.path_len);
  ref.lower = std::string_view(block.lowered).substr(entry.lower_start, entry.lower_len);
  ref.name_start = entry.name_start;
  ref.lower_name_start = name_start_of(ref.lower);
  return ref;
}

void Local::take(std::string_view root, const WalkResult& result) {
  const auto* entry = std::get_if<WalkEntry>(&result);
  if (entry == nullptr) return;
  bool is_file = false;
  switch (entry->kind) {
    case EntryKind::File:
      is_file = true;
      break;
    case EntryKind::Dir:
      break;
    case EntryKind::Symlink: {
      // Listed when the chain of links ends at a regular file.
      struct stat info {};
      if (::stat(entry->path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
      is_file = true;
      break;
    }
    case EntryKind::Other:
      return;
  }
  const std::optional<std::string_view> below = below_root(root, entry->path);
  if (!below || below->empty()) return;
  std::optional<std::string> relative = rel_string(*below);
  if (!relative) return;
  if (is_file) {
    Entry file;
    file.path_start = static_cast<std::uint32_t>(paths.size());
    file.path_len = static_cast<std::uint32_t>(relative->size());
    file.lower_start = static_cast<std::uint32_t>(lowered.size());
    append_lower(lowered, *relative);
    file.lower_len = static_cast<std::uint32_t>(lowered.size() - file.lower_start);
    file.name_start = name_start_of(*relative);
    paths += *relative;
    files.push_back(file);
  } else {
    dirs.insert(std::move(*relative));
  }
}

void Local::move_into(CatalogData& data) {
  if (!files.empty() && fits_in_arena(0, paths.size()) && fits_in_arena(0, lowered.size())) {
    const auto block = static_cast<std::uint32_t>(data.blocks.size());
    data.blocks.push_back(PathBlock{std::move(paths), std::move(lowered)});
    const std::size_t first = data.entries.size();
    data.entries.insert(data.entries.end(), files.begin(), files.end());
    for (std::size_t i = first; i < data.entries.size(); ++i)
      data.entries[i].block = block;
    data.count += files.size();
  } else if (!files.empty()) {
    std::size_t left_out = 0;
    for (const Entry& file : files) {
      const std::string_view path = std::string_view(paths).substr(file.path_start, file.path_len);
      const std::string_view lower =
          std::string_view(lowered).substr(file.lower_start, file.lower_len);
      if (!data.push(path, lower)) ++left_out;
    }
    if (left_out > 0) {
      log::warn(kLogTarget, "the file catalog is full; files are left out",
                {log::field("files", left_out)});
    }
  }
  // Folder names were sorted and allocated outside the lock; merging only
  // relinks them.
  data.dirs.merge(dirs);
  paths.clear();
  lowered.clear();
  files.clear();
  dirs.clear();
}

void Local::flush(Store& store) {
  if (files.empty() && dirs.empty()) return;
  const std::size_t path_bytes = paths.size();
  const std::size_t lower_bytes = lowered.size();
  {
    std::unique_lock lock(store.mutex);
    move_into(store.data);
    ++store.data.revision;
  }
  // The texts went to the data with their storage: the next batch gets its
  // own here, outside the lock.
  paths.reserve(path_bytes);
  lowered.reserve(lower_bytes);
}

Catalog::Catalog(std::filesystem::path root, CatalogOptions options)
    : root_(std::move(root)), options_(std::move(options)), store_(std::make_shared<Store>()) {}

Catalog::Reader Catalog::read() const {
  return Reader(std::shared_lock(store_->mutex), &store_->data);
}

Result<Walker> Catalog::walker(const std::filesystem::path& folder) const {
  auto rules = overrides(root_, options_.excludes);
  if (!rules) return fail(std::move(rules.error()));
  return catalog_walker(folder, root_, options_.hidden, options_.no_ignore,
                        std::make_shared<const ExclusionRules>(std::move(*rules)));
}

void Catalog::build(const std::atomic<bool>& cancel) const {
  {
    std::unique_lock lock(store_->mutex);
    CatalogData fresh;
    fresh.revision = store_->data.revision + 1;
    fresh.dirs.insert("");
    store_->data = std::move(fresh);
  }

  std::shared_ptr<const ExclusionRules> exclusions;
  if (auto rules = overrides(root_, options_.excludes)) {
    exclusions = std::make_shared<const ExclusionRules>(std::move(*rules));
  } else {
    log::warn(kLogTarget, "invalid workspace exclusion pattern; listing without it",
              {log::field("error", rules.error())});
  }
  const std::string root = root_.string();
  catalog_walker(root_, root_, options_.hidden, options_.no_ignore, std::move(exclusions))
      .run_parallel([&] { return std::make_unique<BuildVisitor>(root, *store_, cancel); });

  std::unique_lock lock(store_->mutex);
  store_->data.done = !cancel.load(std::memory_order_relaxed);
  ++store_->data.revision;
}

bool Catalog::apply_changes(std::span<const std::string> changed) const {
  std::vector<std::string> paths;
  for (std::string_view path : changed) {
    while (path.starts_with('/'))
      path.remove_prefix(1);
    while (path.ends_with('/'))
      path.remove_suffix(1);
    if (path.empty()) continue;
    if (is_ignore_file(path)) return true;
    paths.emplace_back(path);
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  std::vector<std::string> kept;
  for (std::string& path : paths) {
    const bool covered = std::any_of(kept.begin(), kept.end(), [&](const std::string& top) {
      return equal_or_below(path, top);
    });
    if (!covered) kept.push_back(std::move(path));
  }

  std::vector<bool> parent_listed;
  {
    std::shared_lock lock(store_->mutex);
    for (const std::string& path : kept)
      parent_listed.push_back(store_->data.dirs.contains(parent_of(path)));
  }

  // An update lists without exclusions that cannot be made, as a build does.
  std::shared_ptr<const ExclusionRules> exclusions;
  if (auto rules = overrides(root_, options_.excludes)) {
    exclusions = std::make_shared<const ExclusionRules>(std::move(*rules));
  }
  const std::string root = root_.string();
  // The children of each parent folder, listed once however many of them changed.
  std::map<std::string, std::map<std::string, WalkEntry, std::less<>>, std::less<>> listings;
  std::vector<Record> records;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    Record record{kept[i], {}};
    if (parent_listed[i]) {
      const std::string parent(parent_of(kept[i]));
      auto listing = listings.find(parent);
      if (listing == listings.end()) {
        listing = listings.emplace(parent, std::map<std::string, WalkEntry, std::less<>>()).first;
        Walker walk = catalog_walker(parent.empty() ? root_ : root_ / parent, root_,
                                     options_.hidden, options_.no_ignore, exclusions);
        walk.options().max_depth = 1;
        ChildLister lister(listing->second);
        walk.run(lister);
      }
      const std::string_view name =
          std::string_view(kept[i]).substr(parent.empty() ? 0 : parent.size() + 1);
      const auto child = listing->second.find(name);
      if (child != listing->second.end()) {
        const WalkEntry& entry = child->second;
        if (entry.kind == EntryKind::Dir) {
          Walker walk =
              catalog_walker(entry.path, root_, options_.hidden, options_.no_ignore, exclusions);
          Feeder feeder(root, record.found);
          walk.run(feeder);
        } else {
          record.found.take(root, entry);
        }
      }
    }
    records.push_back(std::move(record));
  }

  std::unique_lock lock(store_->mutex);
  CatalogData& data = store_->data;
  std::unordered_set<std::string_view> removed(kept.begin(), kept.end());
  std::uint64_t died = 0;
  for (Entry& entry : data.entries) {
    if (!entry.live) continue;
    const std::string_view path = data.file(entry).path;
    bool hit = removed.contains(path);
    for (std::size_t slash = path.find('/'); !hit && slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
      hit = removed.contains(path.substr(0, slash));
    }
    if (!hit) continue;
    entry.live = false;
    ++died;
  }
  data.count -= died;
  data.dead += died;
  for (const Record& record : records) {
    for (auto it = data.dirs.lower_bound(record.path);
         it != data.dirs.end() && it->starts_with(record.path);) {
      it = equal_or_below(*it, record.path) ? data.dirs.erase(it) : std::next(it);
    }
  }
  for (Record& record : records)
    record.found.move_into(data);
  ++data.revision;

  if (data.dead >= kCompactDead && data.dead >= data.count) {
    CatalogData compact;
    compact.dirs = data.dirs;
    compact.revision = data.revision;
    compact.done = data.done;
    for (const Entry& entry : data.entries) {
      if (!entry.live) continue;
      const FileRef file = data.file(entry);
      compact.push(file.path, file.lower);
    }
    data = std::move(compact);
  }
  return false;
}

}  // namespace vem::core::search::catalog
