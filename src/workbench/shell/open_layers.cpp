#include "workbench/shell/open_layers.h"

#include <utility>

namespace vem::workbench::shell {

std::optional<Layer> OpenLayers::top() const {
  const std::pair<bool, Layer> order[] = {
      {dialog, Layer::Dialog},
      {collision, Layer::Collision},
      {about, Layer::About},
      {updates, Layer::Updates},
      {form, Layer::Form},
      {settings, Layer::Settings},
      {run_editor, Layer::RunEditor},
      {env_editor, Layer::EnvEditor},
      {branches, Layer::Branches},
      {branch_report, Layer::BranchReport},
      {history, Layer::History},
      {picker, Layer::Picker},
      {replace_preview, Layer::ReplacePreview},
  };
  for (const auto& [open, layer] : order) {
    if (open) return layer;
  }
  return std::nullopt;
}

}  // namespace vem::workbench::shell
