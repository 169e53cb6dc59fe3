#pragma once

// A strict JSON reader that reports what it reads as events instead of
// building a tree, for the one hot path that reads JSON by the megabyte:
// ripgrep's output. It refuses what RFC 8259 refuses (and text that is not
// UTF-8, lone surrogate escapes, anything but white space after the value)
// and nests at most 128 levels deep.

#include <cstdint>
#include <string>
#include <string_view>

namespace vem::core::search {

// Each event returns false to stop the reading, which then fails.
class JsonEvents {
 public:
  virtual ~JsonEvents() = default;
  virtual bool null() = 0;
  virtual bool boolean(bool value) = 0;
  virtual bool number_unsigned(std::uint64_t value) = 0;
  // A negative integer, a number with a fraction or an exponent, or one too
  // large for 64 bits.
  virtual bool number_other() = 0;
  // The text, unescaped, valid until the next event.
  virtual bool string(std::string_view text) = 0;
  virtual bool key(std::string_view text) = 0;
  virtual bool start_object() = 0;
  virtual bool end_object() = 0;
  virtual bool start_array() = 0;
  virtual bool end_array() = 0;
};

inline constexpr std::size_t kJsonEventsMaxDepth = 128;

// True when `text` is one JSON value, white space around it allowed, and
// every event accepted it.
bool read_json_events(std::string_view text, JsonEvents& events);

}  // namespace vem::core::search
