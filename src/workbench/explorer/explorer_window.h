#pragma once

// The explorer's seam to its window. The window (its Workbench) implements
// ExplorerWindow over its "vem-io" listing jobs and its documents, and routes
// the listing answers, the watcher's batches and its filter text through the
// functions below; nothing here knows the window's message or worker types.
//
// How the window connects:
// - list_dirs: pack the folders with make_listing_job (listing_job.h), queue
//   run_listing_job on "vem-io", and send each DirListed through the inbox;
// - on each DirListed: receive_listing with the window's current workspace
//   generation, push the returned notice (error level, 12 seconds), and carry
//   out the effect;
// - on each file-change batch: batch_for_explorer decides, by the batch's
//   workspace id, whether it belongs to the open project; if so
//   Explorer::note_changes first, before the batch's other consumers;
//   last in each pass: Explorer::due_refresh, list its folders and fold its
//   wait into the next wake-up;
// - on the filter field's text: set_explorer_filter.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/catalog.h"
#include "workbench/explorer/explorer.h"
#include "workbench/explorer/listing_job.h"

namespace vem::workbench::explorer {

class ExplorerWindow {
 public:
  virtual ~ExplorerWindow() = default;
  // Lists the folders on the window's I/O worker; they are already pending.
  virtual void list_dirs(std::vector<std::string> folders) = 0;
  // Opens the file in the editor, or activates its tab.
  virtual void open_file(const std::string& path) = 0;
};

// Carries out an effect of the model through the window.
void carry_out(Effect effect, ExplorerWindow& window);

// What a listing answer leaves for the window to do.
struct ListingOutcome {
  std::optional<std::string> notice;  // shown as an error for 12 seconds
  Effect effect;
};

// Applies a listing answer: dropped for another workspace generation or
// without an explorer; a root that cannot be listed gives a notice.
ListingOutcome receive_listing(Explorer* explorer, std::uint64_t generation, DirListed answer);

inline constexpr std::string_view kFilterNotReady =
    "The file list is not ready; try the filter again in a moment.";

// The filter field's text: blanks remove the filter; without a catalogue the
// notice comes back (level 0, 6 seconds) and the old filter stays; otherwise
// the matches are taken under the catalogue's read lock and handed to the
// explorer (dropped without one).
std::optional<std::string> set_explorer_filter(Explorer* explorer, std::string_view text,
                                               const core::search::catalog::Catalog* catalog);

// Whether a file-change batch reaches the explorer: only a batch of the open
// workspace (by id, so a batch for a folder closed and opened again since is
// dropped), and not one that only reports the project's own local state
// files (".vemi/run.json", ".vemi/workspace.json") without a rescan or git
// change.
bool batch_for_explorer(std::string_view batch_workspace_id, std::string_view open_workspace_id,
                        std::span<const std::string> paths, bool rescan, bool git_changed);

// Whether the automatic reveal runs for the active document this pass:
// the setting is on, the window has an explorer, the active tab is a document
// inside the project and not a comparison (its path given), and it was not
// the last one revealed.
bool should_auto_reveal(bool auto_reveal, bool has_explorer,
                        const std::optional<std::string>& active_document,
                        const std::optional<std::string>& last_revealed);

}  // namespace vem::workbench::explorer
