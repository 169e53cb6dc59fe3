#include "core/json/write.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "core/json/number_text.h"
#include "core/unicode/utf8.h"

namespace vem::core::json {
namespace {

class Writer {
 public:
  explicit Writer(bool pretty) : pretty_(pretty) {}

  // False when a text is not valid UTF-8; error() then says which and where.
  bool value(const Value& value, std::size_t depth) {
    switch (value.kind()) {
      case Kind::Null:
        out_ += "null";
        return true;
      case Kind::Boolean:
        out_ += *value.if_bool() ? "true" : "false";
        return true;
      case Kind::Integer:
        integer(value);
        return true;
      case Kind::Float:
        floating(*value.if_float());
        return true;
      case Kind::String:
        return string(*value.if_string());
      case Kind::Array:
        return array(*value.if_array(), depth);
      case Kind::Object:
        return object(*value.if_object(), depth);
    }
    return true;
  }

  std::string take_text() { return std::move(out_); }

  std::string error() const {
    std::string where;
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
      if (!where.empty() && !it->starts_with('[')) where += '.';
      where += *it;
    }
    return where.empty() ? problem_ : fmt::format("{}: {}", where, problem_);
  }

 private:
  void integer(const Value& value) {
    char buffer[24];
    std::to_chars_result written;
    if (const auto negative = value.if_int64(); negative && *negative < 0) {
      written = std::to_chars(buffer, buffer + sizeof buffer, *negative);
    } else {
      written = std::to_chars(buffer, buffer + sizeof buffer, *value.if_uint64());
    }
    out_.append(buffer, written.ptr);
  }

  void floating(double number) {
    if (std::isfinite(number)) {
      append_float_text(out_, number);
    } else {
      out_ += "null";  // JSON has no form for NaN and the infinities
    }
  }

  bool string(const std::string& text) {
    if (const std::size_t bad = unicode::valid_utf8_prefix(text); bad != text.size()) {
      problem_ = fmt::format("invalid UTF-8 byte at index {}: 0x{:02X}", bad,
                             static_cast<unsigned char>(text[bad]));
      return false;
    }
    out_ += '"';
    std::size_t plain_from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      out_.append(text, plain_from, i - plain_from);
      plain_from = i + 1;
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          out_ += fmt::format("\\u{:04x}", c);
      }
    }
    out_.append(text, plain_from);
    out_ += '"';
    return true;
  }

  bool array(const Array& elements, std::size_t depth) {
    if (elements.empty()) {
      out_ += "[]";
      return true;
    }
    out_ += '[';
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i > 0) out_ += ',';
      line_break(depth + 1);
      if (!value(elements[i], depth + 1)) {
        path_.push_back(fmt::format("[{}]", i));
        return false;
      }
    }
    line_break(depth);
    out_ += ']';
    return true;
  }

  bool object(const Object& members, std::size_t depth) {
    if (members.empty()) {
      out_ += "{}";
      return true;
    }
    out_ += '{';
    bool first = true;
    for (const Member& member : members) {
      if (!first) out_ += ',';
      first = false;
      line_break(depth + 1);
      if (!string(member.key)) {
        problem_ = "key has " + problem_;
        return false;
      }
      out_ += pretty_ ? ": " : ":";
      if (!value(member.value, depth + 1)) {
        path_.push_back(member.key);
        return false;
      }
    }
    line_break(depth);
    out_ += '}';
    return true;
  }

  void line_break(std::size_t depth) {
    if (!pretty_) return;
    out_ += '\n';
    out_.append(2 * depth, ' ');
  }

  bool pretty_;
  std::string out_;
  std::string problem_;
  std::vector<std::string> path_;  // innermost first, filled while unwinding
};

}  // namespace

Result<std::string> write(const Value& value, WriteOptions options) {
  Writer writer(options.layout == Layout::Pretty);
  if (!writer.value(value, 0)) return fail(CoreError::Other{writer.error()});
  std::string text = writer.take_text();
  if (options.final_newline) text += '\n';
  return text;
}

}  // namespace vem::core::json
