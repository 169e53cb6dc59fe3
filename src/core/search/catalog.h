#pragma once

// The file catalog of one project: every file a walk with the project's
// ignore rules shows, the list quick open ranks. A full build walks the
// project on several threads while readers already see what has been
// listed; afterwards file-change batches re-list only what changed.
//
// Paths are stored in blocks of two packed texts (as written and
// lower-cased) with one small record per file; removed files are marked
// dead in place and the blocks are rebuilt once the dead outnumber the
// living. A walk thread's batch becomes a block as it is, so that adding it
// under the write lock moves no text and the stored texts never move. The
// offsets within a block are 32-bit: a file that would take a block past
// 4 GiB is left out, with a warning, rather than wrap.

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <set>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/search/walker.h"

namespace vem::core::search::catalog {

struct CatalogOptions {
  std::vector<std::string> excludes;  // gitignore-style globs anchored at the root
  bool hidden = false;                // list names starting with "."
  bool no_ignore = false;             // disregard ignore files
};

struct Entry {
  std::uint32_t block = 0;       // in CatalogData::blocks
  std::uint32_t path_start = 0;  // in the block's paths
  std::uint32_t path_len = 0;
  std::uint32_t lower_start = 0;  // in the block's lowered
  std::uint32_t lower_len = 0;
  std::uint32_t name_start = 0;  // within the path: one past its last "/", or 0
  bool live = true;              // false once the file has been removed
};

struct FileRef {
  std::string_view path;
  std::string_view lower;
  std::uint32_t name_start = 0;
  std::uint32_t lower_name_start = 0;
};

// Whether `added` more bytes still fit a block's text holding `size`.
bool fits_in_arena(std::size_t size, std::size_t added);

// Packed paths of some entries.
struct PathBlock {
  std::string paths;    // each path, in the order added
  std::string lowered;  // the lower-case form of each, full Unicode lower-casing
};

struct CatalogData {
  std::vector<PathBlock> blocks;
  std::vector<Entry> entries;
  std::set<std::string, std::less<>> dirs;  // listed folders; "" is the root
  std::uint64_t count = 0;                  // live entries
  std::uint64_t dead = 0;                   // entries marked dead since the last rebuild
  std::uint64_t revision = 0;               // changes whenever the listing does
  bool done = false;                        // the last full build walked to its end

  // Adds a file by its project-relative path and its lower-case form. False
  // when a block has no room for it: it is then not added.
  bool push(std::string_view path, std::string_view lower);
  bool push(std::string_view path);

  FileRef file(const Entry& entry) const;
};

// The data behind its reader-writer lock, shared by every copy of a
// catalog.
struct Store {
  std::shared_mutex mutex;
  CatalogData data;
};

// Walk results of one thread not yet added to the data, already in the
// data's packed form (offsets relative to the batch), so that adding them
// under the write lock hands over the texts as a block and copies only the
// records.
struct Local {
  std::string paths;
  std::string lowered;
  std::vector<Entry> files;
  std::set<std::string, std::less<>> dirs;

  std::size_t size() const { return files.size() + dirs.size(); }

  // Adds one walk result: folders as folders; regular files, and links that
  // end at a regular file, as files; errors, other kinds, the root itself,
  // entries outside it and names that are not UTF-8 are dropped.
  void take(std::string_view root, const WalkResult& result);

  // Moves the batch into the data; the caller holds the write lock. Files
  // for which a block has no room are left out with a warning.
  void move_into(CatalogData& data);

  // Moves the batch into the data under its write lock; nothing happens
  // for an empty batch.
  void flush(Store& store);
};

class Catalog {
 public:
  Catalog(std::filesystem::path root, CatalogOptions options);

  // The full build: resets the data, walks the project in parallel, and
  // marks the data done unless `cancel` was set meanwhile. Never fails:
  // exclusions that cannot be made are left out with a warning.
  void build(const std::atomic<bool>& cancel) const;

  // Re-lists the changed paths (relative to the root) of one file-change
  // batch. True, with nothing changed, when an ignore file is among them
  // and a full build is needed instead.
  bool apply_changes(std::span<const std::string> changed) const;

  // A walk of `folder` configured as the full build's; fails when the
  // exclusions cannot be made.
  Result<Walker> walker(const std::filesystem::path& folder) const;

  // The data under the read lock, for as long as the reader is held.
  class Reader {
   public:
    const CatalogData& operator*() const { return *data_; }
    const CatalogData* operator->() const { return data_; }

   private:
    friend class Catalog;
    Reader(std::shared_lock<std::shared_mutex> lock, const CatalogData* data)
        : lock_(std::move(lock)), data_(data) {}
    std::shared_lock<std::shared_mutex> lock_;
    const CatalogData* data_;
  };
  Reader read() const;

  const std::filesystem::path& root() const { return root_; }
  const CatalogOptions& options() const { return options_; }

 private:
  std::filesystem::path root_;
  CatalogOptions options_;
  std::shared_ptr<Store> store_;
};

}  // namespace vem::core::search::catalog
