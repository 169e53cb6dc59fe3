#pragma once

// The window's side of the image tabs: one ImageView per open image path,
// decoded on a short-lived thread of its own ("vem-image-decode") whenever
// the tab opens or the file changes on disk. Owned by the Workbench on the
// UI thread; the decoded picture is shared read-only with the view.
//
// Opening and closing tabs belongs to the editor groups: they call `open`
// when a path that is_image_path names gets its first tab, and `close` when
// its last tab closes.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/decoded_image.h"
#include "core/workspace/workspace.h"
#include "workbench/session/inbox.h"
#include "workbench/session/message.h"
#include "workbench/session/thread_starter.h"

namespace vem::workbench::images {

using SharedImage = std::shared_ptr<const core::image::DecodedImage>;

struct ImageView {
  std::optional<std::string> error;  // the display text of the last failed decode
  SharedImage image;                 // the last successful decode
  std::uint64_t generation = 0;      // one more for every decode result
  bool decoding = false;
  bool again = false;  // another decode was asked for while one ran
};

// What the view reads of an ImageView.
struct ImageInfo {
  std::optional<std::string> error;
  SharedImage image;
  std::uint64_t generation = 0;
  bool decoding = false;
};

// The payload of the ImageDecoded message kind.
struct ImageDecoded final : session::SeamPayload {
  std::string path;
  SharedImage image;                 // on success
  std::optional<std::string> error;  // on failure
};

// What starting a decode needs from the window.
struct DecodeContext {
  std::shared_ptr<const core::workspace::Workspace> workspace;  // none: no project
  session::Inbox inbox;
  std::uint64_t epoch = 0;
  session::ThreadStarter starter;
};

class ImageStates {
 public:
  // A new entry is made and decoded; an existing one is reused as it is.
  void open(const std::string& path, const DecodeContext& context);
  void close(const std::string& path);
  void clear();
  bool contains(const std::string& path) const { return views_.contains(path); }
  // The window's own file operation renamed or moved `from` to `to`: the
  // views of paths at or below it go along (replacing any at the new path).
  void rename(std::string_view from, std::string_view to, const DecodeContext& context);

  std::optional<ImageInfo> info(const std::string& path) const;
  // Starts a decode of the path, or queues one behind the running one.
  void decode(const std::string& path, const DecodeContext& context);
  // Applies an ImageDecoded payload.
  void decoded(std::unique_ptr<session::SeamPayload> payload, const DecodeContext& context);
  // Re-decodes the images that a batch of file changes touched.
  void changed(const std::vector<std::string>& paths, bool rescan, const DecodeContext& context);

 private:
  std::map<std::string, ImageView> views_;
};

}  // namespace vem::workbench::images
