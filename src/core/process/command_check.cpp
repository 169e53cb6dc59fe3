#include "core/process/command_check.h"

#include <fmt/format.h>

#include "core/process/environment.h"
#include "core/unicode/utf8.h"

namespace vem::core::process {
namespace {

bool has_nul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

}  // namespace

Status check_arguments(std::string_view tool, std::span<const std::string> args) {
  for (const std::string& arg : args) {
    if (has_nul(arg)) {
      return fail(
          CoreError::InvalidArgument{fmt::format("an argument for {} contains a NUL byte", tool)});
    }
  }
  return {};
}

Status check_variable_name(std::string_view name) {
  if (valid_env_name(name)) return {};
  return fail(CoreError::InvalidArgument{fmt::format(
      "\"{}\" is not a valid environment variable name", unicode::to_valid_utf8(name))});
}

Status check_variable(std::string_view name, std::string_view value) {
  if (Status ok = check_variable_name(name); !ok) return ok;
  if (has_nul(value)) {
    return fail(CoreError::InvalidArgument{
        fmt::format("the value of {} contains a NUL byte", unicode::to_valid_utf8(name))});
  }
  return {};
}

}  // namespace vem::core::process
