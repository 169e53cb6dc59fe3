#pragma once

// The language requests that the editor views queue on an open document for
// the language-feature layer, which drains `DocLang::requests` when it sends
// them. A view queues a request at most once while an equal one waits.

#include <cstdint>
#include <variant>

namespace vem::workbench::documents {

// Run the command of a code lens; the stamp names the lens list it was drawn
// from, so a click on a list replaced since is ignored.
struct AskRunLens {
  std::uint64_t stamp = 0;
  std::uint64_t lens = 0;  // index into the document's lens list
  friend bool operator==(const AskRunLens&, const AskRunLens&) = default;
};

// Resolve the lenses of the lines [first, end).
struct AskResolveLenses {
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  friend bool operator==(const AskResolveLenses&, const AskResolveLenses&) = default;
};

// Hover at a char position.
struct AskHover {
  std::uint64_t pos = 0;  // chars
  friend bool operator==(const AskHover&, const AskHover&) = default;
};

// Refresh the signature tip at the caret.
struct AskSignature {
  friend bool operator==(const AskSignature&, const AskSignature&) = default;
};

// Make the next (+1) or previous (-1) signature of the tip active.
struct AskStepSignature {
  int step = 1;
  friend bool operator==(const AskStepSignature&, const AskStepSignature&) = default;
};

using Ask = std::variant<AskRunLens, AskResolveLenses, AskHover, AskSignature, AskStepSignature>;

}  // namespace vem::workbench::documents
