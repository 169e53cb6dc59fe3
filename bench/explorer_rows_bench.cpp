// Rebuilding the explorer's visible rows of a large expanded tree, as the
// tree view does on the UI thread after a listing arrived, and sorting a
// large folder listing in natural order, as applying its listing does.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "workbench/explorer/entry_order.h"
#include "workbench/explorer/explorer.h"

namespace {

using vem::workbench::explorer::DirEntry;
using vem::workbench::explorer::EntryKind;
using vem::workbench::explorer::Explorer;

DirEntry entry(const std::string& parent, const std::string& name, EntryKind kind) {
  DirEntry made;
  made.name = name;
  made.path = parent.empty() ? name : parent + "/" + name;
  made.kind = kind;
  return made;
}

// 100 expanded folders of 100 files each: 10,100 rows.
Explorer wide_tree() {
  Explorer explorer;
  std::vector<DirEntry> top;
  for (int f = 0; f < 100; ++f) {
    const std::string name = "module" + std::to_string(f);
    top.push_back(entry("", name, EntryKind::Directory));
    std::vector<DirEntry> files;
    for (int i = 0; i < 100; ++i) {
      files.push_back(entry(name, "file" + std::to_string(i) + ".rs", EntryKind::File));
    }
    explorer.expanded.insert(name);
    explorer.apply_listing(name, std::move(files));
  }
  explorer.apply_listing("", std::move(top));
  return explorer;
}

void BM_RebuildRows(benchmark::State& state) {
  Explorer explorer = wide_tree();
  for (auto _ : state) {
    explorer.stale = true;
    benchmark::DoNotOptimize(explorer.visible_rows().size());
  }
}
BENCHMARK(BM_RebuildRows)->Unit(benchmark::kMillisecond);

void BM_SortNaturalListing(benchmark::State& state) {
  std::vector<DirEntry> listing;
  for (int i = 0; i < 10000; ++i) {
    listing.push_back(
        entry("", "Photo_" + std::to_string((i * 7919) % 10000) + ".JPG", EntryKind::File));
  }
  for (auto _ : state) {
    std::vector<DirEntry> copy = listing;
    vem::workbench::explorer::sort_entries(copy, {true, true, false});
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_SortNaturalListing)->Unit(benchmark::kMillisecond);

}  // namespace
