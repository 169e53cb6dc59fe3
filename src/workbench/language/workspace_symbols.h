#pragma once

// The project-wide symbol query ("workspace/symbol") and what its answer
// becomes: rows of symbols inside the project, each naming its file and the
// position the server gave, for the pickers that list them. Which server is
// asked, and whether any can be, is the session's (language_session.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/position_encoding.h"
#include "workbench/language/language_state.h"

namespace vem::workbench::language {

// An answer lists at most this many symbols inside the project; symbols
// outside it do not count.
inline constexpr std::size_t kMaxProjectSymbols = 2000;

// One symbol of a project symbol answer.
struct SymbolRow {
  std::string label;         // the symbol's name
  std::string detail;        // the file's path, after the container's name when there is one
  std::string path;          // project-relative
  std::uint32_t line = 0;    // 0-based, as the server sent it
  std::uint32_t column = 0;  // in the server's unit
  core::lsp::PositionEncoding encoding = core::lsp::PositionEncoding::Utf16;
  friend bool operator==(const SymbolRow&, const SymbolRow&) = default;
};

// Whether a server can answer a project symbol query now: it runs, its
// connection lives, and it offered "workspaceSymbolProvider" at start-up or
// registered "workspace/symbol" since.
bool offers_workspace_symbols(const Server& server);

// The rows of an answer (its result, or the error text) from a server that
// counts columns in `encoding`, in the server's order. An error, or a
// result that is not a list, gives no rows; a symbol without a name, or
// whose URI names no file inside the project under `root`, is left out.
std::vector<SymbolRow> workspace_symbol_rows(
    const std::variant<core::json::Value, std::string>& answer, const std::filesystem::path& root,
    core::lsp::PositionEncoding encoding);

}  // namespace vem::workbench::language
