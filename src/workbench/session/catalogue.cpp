// The window's file catalogue: its build, its updates from the watcher and
// the answers of its builds (file_catalogue.h holds the rules).

#include "workbench/session/workbench.h"

namespace vem::workbench::session {

picker::CatalogueContext Workbench::catalogue_context() {
  // The same exclusions as Find in Files.
  picker::CatalogOptions options;
  options.excludes = search_.search_excludes();
  options.hidden = settings_.quick_open_hidden;
  return picker::CatalogueContext{workspace_ ? workspace_->root() : std::filesystem::path(),
                                  std::move(options),
                                  epoch_,
                                  inbox_,
                                  starter_,
                                  &io_};
}

void Workbench::start_catalog() {
  if (!workspace_) return;
  catalogue_.start(catalogue_context());
}

void Workbench::catalog_built(std::uint64_t epoch, std::uint64_t generation) {
  catalogue_.built(epoch, generation, epoch_, catalogue_context());
}

void Workbench::catalog_changes(std::vector<std::string> paths, bool rescan) {
  catalogue_.changes(std::move(paths), rescan, catalogue_context());
}

void Workbench::catalog_watch_settled() {
  if (!workspace_) return;
  catalogue_.watch_settled(catalogue_context());
}

}  // namespace vem::workbench::session
