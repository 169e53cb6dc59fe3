#include "core/process/tool_output.h"

#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::process {

std::string ToolOutput::stdout_lossy() const {
  return unicode::to_valid_utf8(stdout_bytes);
}

std::string ToolOutput::stderr_lossy() const {
  return std::string(unicode::trim_white_space(unicode::to_valid_utf8(stderr_bytes)));
}

}  // namespace vem::core::process
