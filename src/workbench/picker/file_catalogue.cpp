#include "workbench/picker/file_catalogue.h"

#include <chrono>

#include "core/log/log.h"

namespace vem::workbench::picker {
namespace {

namespace log = core::log;
constexpr std::string_view kCatalogueTarget = "vem_workbench::session::search";

}  // namespace

void FileCatalogue::start(const CatalogueContext& context) {
  cancel_->store(true);
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  catalog_.emplace(context.root, context.options);
  building_ = true;
  ++generation_;
  pending_.clear();
  rebuild_ = false;
  early_ = !watch_settled_;
  const core::Status started = context.starter(
      "search-catalog", [catalog = *catalog_, cancel = cancel_, inbox = context.inbox,
                         epoch = context.epoch, generation = generation_] {
        const auto begun = std::chrono::steady_clock::now();
        catalog.build(*cancel);
        std::uint64_t files = 0;
        bool complete = false;
        {
          const Catalog::Reader data = catalog.read();
          files = data->count;
          complete = data->done;
        }
        const auto elapsed = std::chrono::steady_clock::now() - begun;
        log::info(
            kCatalogueTarget, "file catalog built",
            {log::field("files", files), log::field("complete", complete),
             log::field(
                 "elapsed_ms",
                 std::max<std::int64_t>(
                     0, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()))});
        inbox.send(session::Message::seam(session::MessageKind::CatalogBuilt, epoch,
                                          std::make_unique<CatalogBuiltPayload>(generation)));
      });
  if (!started) {
    log::warn(kCatalogueTarget, "cannot start the file catalog",
              {log::field("error", started.error())});
    building_ = false;
  }
}

void FileCatalogue::built(std::uint64_t epoch, std::uint64_t generation,
                          std::uint64_t current_epoch, const CatalogueContext& context) {
  if (epoch != current_epoch || generation != generation_ || !building_) return;
  const bool rebuild = rebuild_;
  building_ = false;
  rebuild_ = false;
  if (rebuild) {
    start(context);
    return;
  }
  std::vector<std::string> queued = std::exchange(pending_, {});
  if (!queued.empty()) changes(std::move(queued), false, context);
  seen = 0;
}

void FileCatalogue::changes(std::vector<std::string> paths, bool rescan,
                            const CatalogueContext& context) {
  if (!catalog_) return;
  if (building_) {
    if (rescan || rebuild_ || pending_.size() > kMostPending) {
      rebuild_ = true;
      return;
    }
    pending_.insert(pending_.end(), std::make_move_iterator(paths.begin()),
                    std::make_move_iterator(paths.end()));
    return;
  }
  if (rescan) {
    start(context);
    return;
  }
  context.io->run([catalog = *catalog_, paths = std::move(paths), inbox = context.inbox,
                   epoch = context.epoch] {
    if (catalog.apply_changes(paths)) {
      inbox.send(session::Message::seam(session::MessageKind::CatalogRebuildNeeded, epoch));
    } else if (inbox.waker()) {
      inbox.waker()->wake();
    }
  });
}

void FileCatalogue::watch_settled(const CatalogueContext& context) {
  watch_settled_ = true;
  if (!catalog_) {
    start(context);
  } else if (early_) {
    if (building_) {
      rebuild_ = true;
    } else {
      start(context);
    }
  }
}

void FileCatalogue::reset() {
  cancel_->store(true);
  *this = FileCatalogue();
}

}  // namespace vem::workbench::picker
