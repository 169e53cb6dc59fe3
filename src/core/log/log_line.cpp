#include "core/log/log_line.h"

#include <ctime>

#include <fmt/format.h>

#include "core/unicode/debug_quoted.h"

namespace vem::core::log {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kDim = "\x1b[2m";
constexpr std::string_view kItalic = "\x1b[3m";

std::string_view level_color(Level level) {
  switch (level) {
    case Level::Error:
      return "\x1b[31m";
    case Level::Warn:
      return "\x1b[33m";
    case Level::Info:
      return "\x1b[32m";
    case Level::Debug:
      return "\x1b[34m";
    case Level::Trace:
      return "\x1b[35m";
  }
  return "";
}

// Values that would be misread on the line (empty, with spaces, quotes, an
// equals sign or control characters) are quoted with escapes.
bool needs_quotes(std::string_view value) {
  if (value.empty()) return true;
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || c == '"' || c == '=' || c == '\\' || u == 0x7f) return true;
  }
  return false;
}

void append_value(std::string& out, std::string_view value) {
  if (needs_quotes(value)) {
    out += unicode::debug_quoted(value);
  } else {
    out += value;
  }
}

}  // namespace

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Error:
      return "ERROR";
    case Level::Warn:
      return " WARN";
    case Level::Info:
      return " INFO";
    case Level::Debug:
      return "DEBUG";
    case Level::Trace:
      return "TRACE";
  }
  return "?????";
}

std::string format_line(std::chrono::system_clock::time_point time, Level level,
                        std::string_view target, std::string_view message,
                        std::initializer_list<Field> fields, bool color) {
  using namespace std::chrono;
  const auto since_epoch = time.time_since_epoch();
  auto secs = duration_cast<seconds>(since_epoch);
  auto micros = duration_cast<microseconds>(since_epoch - secs).count();
  if (micros < 0) {  // before the epoch: borrow a second so the fraction stays positive
    secs -= seconds(1);
    micros += 1'000'000;
  }
  const std::time_t t = static_cast<std::time_t>(secs.count());
  std::tm tm{};
  gmtime_r(&t, &tm);

  std::string out =
      fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, micros);
  if (color) {
    out += level_color(level);
    out += level_name(level);
    out += kReset;
    out += ' ';
    out += kDim;
    out += target;
    out += ':';
    out += kReset;
  } else {
    out += level_name(level);
    out += ' ';
    out += target;
    out += ':';
  }
  out += ' ';
  out += message;
  for (const Field& f : fields) {
    out += ' ';
    if (color) {
      out += kItalic;
      out += f.name;
      out += kReset;
    } else {
      out += f.name;
    }
    out += '=';
    append_value(out, f.value);
  }
  return out;
}

}  // namespace vem::core::log
