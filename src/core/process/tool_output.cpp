#include "core/process/tool_output.h"

#include "core/process/lossy_utf8.h"

namespace vem::core::process {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string ToolOutput::stdout_lossy() const {
  return to_text_lossy(stdout_bytes);
}

std::string ToolOutput::stderr_lossy() const {
  std::string text = to_text_lossy(stderr_bytes);
  std::size_t start = 0;
  while (start < text.size() && is_space(text[start]))
    ++start;
  std::size_t end = text.size();
  while (end > start && is_space(text[end - 1]))
    --end;
  return text.substr(start, end - start);
}

}  // namespace vem::core::process
