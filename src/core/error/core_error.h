#pragma once

// The one error value of the services library. Its display texts reach the
// user inside the callers' own sentences, so they are fixed word for word: a
// lower-case phrase without a final period.

#include <cstdint>
#include <expected>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace vem::core {

class CoreError {
 public:
  struct NotFound {
    std::string what;  // a path or name
  };
  struct AccessDenied {
    std::string what;  // a path or resource
  };
  struct InvalidArgument {
    std::string reason;  // written to read on its own: forms show it without the prefix
  };
  struct ChangedOnDisk {};
  struct TooLarge {
    std::uint64_t size = 0;
    std::uint64_t limit = 0;
  };
  struct Binary {};
  struct NotUtf8 {};
  struct Message {
    std::string text;  // prepared for the user by the file writer
  };
  struct ToolMissing {
    std::string program;
  };
  struct ToolFailed {
    std::string tool;
    std::string detail;  // what the tool reported on its error output
  };
  struct Timeout {
    std::uint64_t seconds = 0;
  };
  struct Cancelled {};
  struct UnknownWorkspace {
    std::string id;
  };
  struct UnknownTerminal {
    std::string id;
  };
  // An operating-system failure. With a non-zero error number the text is the
  // system's description plus " (os error N)"; our own stream code instead
  // carries a short message of its own and error number 0.
  struct Io {
    int os_error = 0;
    std::string message;
  };
  struct Other {
    std::string text;
  };

  // Declared in the order of the display table; index() follows it.
  using Variant = std::variant<NotFound, AccessDenied, InvalidArgument, ChangedOnDisk, TooLarge,
                               Binary, NotUtf8, Message, ToolMissing, ToolFailed, Timeout,
                               Cancelled, UnknownWorkspace, UnknownTerminal, Io, Other>;

  template <typename V>
  requires std::is_constructible_v<Variant, V&&> CoreError(V&& value)
      : value_(std::forward<V>(value)) {}  // NOLINT: implicit on purpose

  // Wraps an error number from a failed system call.
  static CoreError from_errno(int os_error);
  // Wraps an error code from the standard library (std::filesystem and friends).
  static CoreError from_error_code(const std::error_code& code);
  // An I/O failure our own code words itself, such as "failed to write whole buffer".
  static CoreError io_message(std::string message);

  template <typename V>
  bool is() const {
    return std::holds_alternative<V>(value_);
  }
  template <typename V>
  const V* get() const {
    return std::get_if<V>(&value_);
  }
  const Variant& value() const { return value_; }
  // The system's error number of an operating-system failure; 0 for every
  // other error.
  int os_error() const;
  std::size_t index() const { return value_.index(); }

  // The display text of the variant.
  std::string to_string() const;

  friend bool operator==(const CoreError& a, const CoreError& b) {
    return a.to_string() == b.to_string() && a.index() == b.index();
  }

 private:
  Variant value_;
};

template <typename T>
using Result = std::expected<T, CoreError>;

// For operations that succeed with nothing to return.
using Status = std::expected<void, CoreError>;

inline std::unexpected<CoreError> fail(CoreError error) {
  return std::unexpected<CoreError>(std::move(error));
}

}  // namespace vem::core
