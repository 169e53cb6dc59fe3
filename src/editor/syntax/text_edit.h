#pragma once

// The edits a syntax tree follows are the document's own change records:
// tree-sitter input edits of byte offsets and points of (line, byte column
// from the line's start), one per applied change, in the order applied.

#include "editor/history/change.h"

namespace vem::editor::syntax {

using TextPoint = history::Point;
using TextEdit = history::TextEdit;

}  // namespace vem::editor::syntax
