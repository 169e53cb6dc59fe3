#include "workbench/fileops/explorer_follow.h"

#include <algorithm>

#include "core/fileops/project_paths.h"

namespace vem::workbench::fileops {
namespace {

namespace cf = core::fileops;

void append_listed(std::vector<std::string>& folders, const explorer::Effect& effect) {
  if (effect.kind != explorer::Effect::Kind::List) return;
  folders.insert(folders.end(), effect.folders.begin(), effect.folders.end());
}

}  // namespace

void sort_unique(std::vector<std::string>& folders) {
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
}

namespace {

// The listing road wants its folders marked pending by the caller.
std::vector<std::string> pending_listing(explorer::Explorer& model,
                                         std::vector<std::string> folders) {
  sort_unique(folders);
  for (const std::string& folder : folders)
    model.pending.insert(folder);
  return folders;
}

}  // namespace

std::vector<std::string> explorer_after_transfer(explorer::Explorer& model, bool moved,
                                                 std::span<const MovedPair> done) {
  std::vector<std::string> folders;
  if (moved) append_listed(folders, model.moved(done));
  if (!done.empty()) {
    append_listed(folders, model.reveal_path(done.front().second));
    for (const MovedPair& pair : done)
      model.selected.insert(pair.second);
    model.stale = true;
  }
  for (const MovedPair& pair : done)
    folders.push_back(cf::parent_of(pair.second));
  return pending_listing(model, std::move(folders));
}

std::vector<std::string> explorer_after_create(explorer::Explorer& model,
                                               const cf::Created& created) {
  std::vector<std::string> folders;
  append_listed(folders, model.reveal_path(created.path));
  folders.push_back(cf::parent_of(created.path));
  if (!created.folders.empty()) folders.push_back(cf::parent_of(created.folders.front()));
  return pending_listing(model, std::move(folders));
}

std::vector<std::string> folders_after_trash(explorer::Explorer& model,
                                             std::span<const std::string> trashed) {
  std::vector<std::string> folders;
  for (const std::string& path : trashed)
    folders.push_back(cf::parent_of(path));
  return pending_listing(model, std::move(folders));
}

}  // namespace vem::workbench::fileops
