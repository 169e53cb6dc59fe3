#pragma once

// The process-wide structured logger. A record is a level, a target (the
// module path of the code that emits it, such as "vem_core::config"), a
// short lower-case message without a final period, and named fields.
//
// Until install() runs nothing is printed: the auxiliary modes and the
// runtime commands of the executable never install it.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vem::core {
class CoreError;
}

namespace vem::core::log {

enum class Level : std::uint8_t { Error = 1, Warn, Info, Debug, Trace };

// One named field of a record. The value is kept as text; build fields with
// the overloads below so that numbers and errors are written the same way
// everywhere.
struct Field {
  std::string_view name;
  std::string value;
};

Field field(std::string_view name, std::string_view value);
Field field(std::string_view name, const char* value);
Field field(std::string_view name, const std::string& value);
Field field(std::string_view name, bool value);
Field field(std::string_view name, double value);
Field field(std::string_view name, const CoreError& error);
template <std::integral T>
requires(!std::same_as<T, bool>) Field field(std::string_view name, T value) {
  return Field{name, std::to_string(value)};
}

// True when a record of this level and target would be written.
bool enabled(Level level, std::string_view target);

// Writes one record if the filter lets it through.
void write(Level level, std::string_view target, std::string_view message,
           std::initializer_list<Field> fields = {});

inline void error(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) {
  write(Level::Error, target, message, fields);
}
inline void warn(std::string_view target, std::string_view message,
                 std::initializer_list<Field> fields = {}) {
  write(Level::Warn, target, message, fields);
}
inline void info(std::string_view target, std::string_view message,
                 std::initializer_list<Field> fields = {}) {
  write(Level::Info, target, message, fields);
}
inline void debug(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) {
  write(Level::Debug, target, message, fields);
}
inline void trace(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) {
  write(Level::Trace, target, message, fields);
}

}  // namespace vem::core::log
