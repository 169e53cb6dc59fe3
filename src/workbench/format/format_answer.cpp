#include "workbench/format/format_answer.h"

#include "core/lsp/types/workspace_edit.h"

namespace vem::workbench::format {

FormatResult answer_result(const std::variant<core::json::Value, std::string>& answer,
                           core::lsp::PositionEncoding encoding) {
  if (const auto* error = std::get_if<std::string>(&answer)) return result::Failed{*error};
  std::optional<std::vector<core::lsp::types::TextEdit>> edits =
      core::lsp::types::edits_checked(&std::get<core::json::Value>(answer));
  if (!edits) return result::Failed{"it sent an edit that cannot be read"};
  return result::Edits{std::move(*edits), encoding};
}

}  // namespace vem::workbench::format
