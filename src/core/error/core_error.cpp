#include "core/error/core_error.h"

#include <fmt/format.h>

#include "core/error/error_text.h"

namespace vem::core {
namespace {

struct Display {
  std::string operator()(const CoreError::NotFound& e) const { return "not found: " + e.what; }
  std::string operator()(const CoreError::AccessDenied& e) const {
    return "access denied: " + e.what;
  }
  std::string operator()(const CoreError::InvalidArgument& e) const {
    return "invalid argument: " + e.reason;
  }
  std::string operator()(const CoreError::ChangedOnDisk&) const {
    return "the file changed on disk since it was loaded";
  }
  std::string operator()(const CoreError::TooLarge& e) const {
    return fmt::format("file is too large to open ({} bytes, limit {} bytes)", e.size, e.limit);
  }
  std::string operator()(const CoreError::Binary&) const { return "file appears to be binary"; }
  std::string operator()(const CoreError::NotUtf8&) const { return "file is not valid UTF-8 text"; }
  std::string operator()(const CoreError::Message& e) const { return e.text; }
  std::string operator()(const CoreError::ToolMissing& e) const {
    return "required tool is not available: " + e.program;
  }
  std::string operator()(const CoreError::ToolFailed& e) const {
    return e.tool + " failed: " + e.detail;
  }
  std::string operator()(const CoreError::Timeout& e) const {
    return fmt::format("operation timed out after {} seconds", e.seconds);
  }
  std::string operator()(const CoreError::Cancelled&) const { return "cancelled"; }
  std::string operator()(const CoreError::UnknownWorkspace& e) const {
    return "unknown workspace: " + e.id;
  }
  std::string operator()(const CoreError::UnknownTerminal& e) const {
    return "unknown terminal session: " + e.id;
  }
  std::string operator()(const CoreError::Io& e) const {
    return "I/O error: " + (e.os_error != 0 ? error_text(e.os_error) : e.message);
  }
  std::string operator()(const CoreError::Other& e) const { return e.text; }
};

}  // namespace

CoreError CoreError::from_errno(int os_error) {
  return Io{os_error, {}};
}

CoreError CoreError::from_error_code(const std::error_code& code) {
  if (code.category() == std::generic_category() || code.category() == std::system_category()) {
    return from_errno(code.value());
  }
  return io_message(code.message());
}

int CoreError::os_error() const {
  const Io* io = get<Io>();
  return io == nullptr ? 0 : io->os_error;
}

CoreError CoreError::io_message(std::string message) {
  return Io{0, std::move(message)};
}

std::string CoreError::to_string() const {
  return std::visit(Display{}, value_);
}

}  // namespace vem::core
