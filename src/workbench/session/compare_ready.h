#pragma once

// The answer of building a comparison of an open document with an older text
// of its file (CompareReady): the disk's text here, the committed text or a
// revision's from the git features, handled alike. The document is found
// again by its id, so the answer of a document closed meanwhile, or closed
// and opened again, is dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "workbench/compare/compare.h"
#include "workbench/session/message.h"

namespace vem::workbench::session {

struct CompareReady final : SeamPayload {
  compare::CompareKind kind = compare::CompareKind::Disk;
  std::uint64_t document = 0;
  std::string path;
  std::variant<std::unique_ptr<compare::Compare>, std::string> result;
};

// What a failed comparison names the other side: "the disk", "HEAD" or
// "the commit".
std::string_view compare_kind_label(compare::CompareKind kind);

}  // namespace vem::workbench::session
