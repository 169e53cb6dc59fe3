#pragma once

// What the Project Explorer's model does after a file operation finished:
// moved entries take their new places, the results are revealed and
// selected, and the folders whose content changed are listed again. The
// returned folders go to the window's listing (Workbench::list_dirs); an
// entry that the model wants opened is left to the caller.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/fileops/entry_change.h"
#include "workbench/explorer/explorer.h"

namespace vem::workbench::fileops {

using MovedPair = std::pair<std::string, std::string>;

// After the steps of a copy or move (`moved`: entries left their places):
// every destination selected, the first one revealed. Sorted, no repeats.
std::vector<std::string> explorer_after_transfer(explorer::Explorer& model, bool moved,
                                                 std::span<const MovedPair> done);

// After a new entry: revealed and selected; its folder and the folder of the
// outermost folder made on the way are listed again.
std::vector<std::string> explorer_after_create(explorer::Explorer& model,
                                               const core::fileops::Created& created);

// After the entries went to the trash: their folders, listed again.
std::vector<std::string> folders_after_trash(explorer::Explorer& model,
                                             std::span<const std::string> trashed);

// Every folder returned above is already marked pending in the model.

// Sorts by byte order and drops repeats.
void sort_unique(std::vector<std::string>& folders);

}  // namespace vem::workbench::fileops
