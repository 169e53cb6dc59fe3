#include "workbench/images/image_states.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/fileops/project_paths.h"
#include "core/image/image_decode.h"
#include "core/log/log.h"

namespace vem::workbench::images {
namespace {

constexpr std::string_view kTarget = "vem_workbench::images";
namespace log = core::log;

}  // namespace

void ImageStates::open(const std::string& path, const DecodeContext& context) {
  if (views_.contains(path)) return;
  views_.emplace(path, ImageView{});
  decode(path, context);
}

void ImageStates::close(const std::string& path) {
  views_.erase(path);
}

void ImageStates::rename(std::string_view from, std::string_view to, const DecodeContext& context) {
  for (auto& [path, view] : core::fileops::take_rebased(views_, from, to)) {
    // A decode still running answers under the old path and finds nothing
    // there: the picture is decoded again under the new one.
    const bool was_decoding = view.decoding;
    view.decoding = false;
    views_.insert_or_assign(path, std::move(view));
    if (was_decoding) decode(path, context);
  }
}

void ImageStates::clear() {
  views_.clear();
}

std::optional<ImageInfo> ImageStates::info(const std::string& path) const {
  const auto found = views_.find(path);
  if (found == views_.end()) return std::nullopt;
  const ImageView& view = found->second;
  return ImageInfo{view.error, view.image, view.generation, view.decoding};
}

void ImageStates::decode(const std::string& path, const DecodeContext& context) {
  const auto found = views_.find(path);
  if (found == views_.end()) return;
  ImageView& view = found->second;
  if (view.decoding) {
    view.again = true;
    return;
  }
  if (!context.workspace) return;
  view.decoding = true;
  view.again = false;
  const core::Status started = context.starter(
      "vem-image-decode",
      [workspace = context.workspace, inbox = context.inbox, epoch = context.epoch, path] {
        auto result = std::make_unique<ImageDecoded>();
        result->path = path;
        core::Result<core::image::DecodedImage> read = core::image::read(*workspace, path);
        if (read) {
          result->image = std::make_shared<const core::image::DecodedImage>(std::move(*read));
        } else {
          result->error = read.error().to_string();
        }
        inbox.send(
            session::Message::seam(session::MessageKind::ImageDecoded, epoch, std::move(result)));
      });
  if (!started) {
    log::warn(kTarget, "cannot decode an image", {log::field("error", started.error())});
    view.decoding = false;
    view.error = fmt::format("cannot start decoding: {}", started.error().to_string());
  }
}

void ImageStates::decoded(std::unique_ptr<session::SeamPayload> payload,
                          const DecodeContext& context) {
  auto* result = dynamic_cast<ImageDecoded*>(payload.get());
  if (result == nullptr) return;
  const auto found = views_.find(result->path);
  if (found == views_.end()) return;  // the tab closed meanwhile
  ImageView& view = found->second;
  view.decoding = false;
  ++view.generation;
  if (result->image) {
    view.image = std::move(result->image);
    view.error.reset();
  } else {
    view.error = result->error.value_or(std::string());
  }
  if (view.again) decode(result->path, context);
}

void ImageStates::changed(const std::vector<std::string>& paths, bool rescan,
                          const DecodeContext& context) {
  std::vector<std::string> touched;
  for (const auto& [path, view] : views_) {
    const bool hit =
        rescan || std::any_of(paths.begin(), paths.end(), [&](const std::string& changed) {
          return path == changed || path.starts_with(changed + "/");
        });
    if (hit) touched.push_back(path);
  }
  for (const std::string& path : touched)
    decode(path, context);
}

}  // namespace vem::workbench::images
