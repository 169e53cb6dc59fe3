#pragma once

// A language server's answer to a formatting request as the result of the
// document's formatting job.

#include <string>
#include <variant>

#include "core/json/value.h"
#include "core/lsp/position_encoding.h"
#include "workbench/format/format_job.h"

namespace vem::workbench::format {

// An error answer fails with the server's error text; a value is the text
// edits it holds (null: none), or fails when it cannot be read as edits.
FormatResult answer_result(const std::variant<core::json::Value, std::string>& answer,
                           core::lsp::PositionEncoding encoding);

}  // namespace vem::workbench::format
