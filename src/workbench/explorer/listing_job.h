#pragma once

// The listing of explorer folders on the window's I/O worker. The window
// packs the folders into one job (make_listing_job, on the UI thread), queues
// run_listing_job on its "vem-io" worker, and wraps each answer into its own
// message type for the inbox; the answer whose generation differs from the
// window's workspace generation is dropped, otherwise it goes to
// Explorer::apply_listing and, without an error text, Explorer::after_listing.
//
// The job reads nothing of the explorer: the ignored flags and the excluded
// names are copied into it on the UI thread, and it holds its own handle to
// the workspace, so the project root stays valid while it runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/workspace/workspace.h"
#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

struct ListingRequest {
  std::string folder;
  // The folder or an ancestor carries the ignored mark: everything inside is
  // ignored and the ignore rules need not be evaluated.
  bool inside_ignored = false;
};

struct ListingJob {
  std::vector<ListingRequest> folders;  // in the order requested
  std::vector<std::string> excluded;    // explorerExclude at request time
  std::shared_ptr<const core::workspace::Workspace> workspace;
  std::uint64_t generation = 0;  // the window's workspace generation at request time
};

// One folder's answer; the window sends it through its inbox.
struct DirListed {
  std::uint64_t generation = 0;
  std::string folder;
  ListingResult result;  // the entries, or the display text of the error
};

// Builds the job for `folders` (UI thread). Without an explorer no folder
// counts as inside an ignored one.
ListingJob make_listing_job(const Explorer* explorer, std::vector<std::string> folders,
                            std::vector<std::string> excluded,
                            std::shared_ptr<const core::workspace::Workspace> workspace,
                            std::uint64_t generation);

// Lists each folder in order (worker thread) and hands each answer to `send`
// as soon as it is ready, before the next folder is listed.
void run_listing_job(const ListingJob& job, const std::function<void(DirListed)>& send);

}  // namespace vem::workbench::explorer
