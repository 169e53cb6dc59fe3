#include "core/process/secret.h"

#include <string.h>

namespace vem::core::process {

Secret::~Secret() {
  // A moved-from string may still own its buffer; wipe whatever is there.
  if (!value_.empty()) explicit_bzero(value_.data(), value_.size());
}

}  // namespace vem::core::process
