#pragma once

// A server's text edit within one line, as the edit pipeline's tests write them.

#include <cstdint>
#include <string>

#include "core/lsp/types/workspace_edit.h"

namespace vem::test {

inline core::lsp::types::TextEdit line_edit(std::uint32_t line, std::uint32_t from,
                                            std::uint32_t to, std::string text) {
  return core::lsp::types::TextEdit{{{line, from}, {line, to}}, std::move(text)};
}

}  // namespace vem::test
