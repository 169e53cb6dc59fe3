#include "workbench/explorer/listing_job.h"

#include <chrono>

#include "core/log/log.h"

namespace vem::workbench::explorer {
namespace {

constexpr std::string_view kTarget = "vem_workbench::explorer";

}  // namespace

ListingJob make_listing_job(const Explorer* explorer, std::vector<std::string> folders,
                            std::vector<std::string> excluded,
                            std::shared_ptr<const core::workspace::Workspace> workspace,
                            std::uint64_t generation) {
  ListingJob job;
  job.folders.reserve(folders.size());
  for (std::string& folder : folders) {
    const bool inside = explorer != nullptr && explorer->in_ignored_folder(folder);
    job.folders.push_back({std::move(folder), inside});
  }
  job.excluded = std::move(excluded);
  job.workspace = std::move(workspace);
  job.generation = generation;
  return job;
}

void run_listing_job(const ListingJob& job, const std::function<void(DirListed)>& send) {
  for (const ListingRequest& request : job.folders) {
    const auto started = std::chrono::steady_clock::now();
    core::Result<std::vector<DirEntry>> listed =
        request.inside_ignored ? job.workspace->list_dir(request.folder, job.excluded)
                               : job.workspace->list_dir_marked(request.folder, job.excluded);
    if (listed && request.inside_ignored) {
      for (DirEntry& entry : *listed)
        entry.ignored = true;
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    core::log::debug(kTarget, "listed",
                     {core::log::field("dir", request.folder),
                      core::log::field("elapsed_us", micros < 0 ? 0 : micros)});
    DirListed answer{job.generation, request.folder, std::string()};
    if (listed) {
      answer.result = std::move(*listed);
    } else {
      answer.result = listed.error().to_string();
    }
    send(std::move(answer));
  }
}

}  // namespace vem::workbench::explorer
