#include "core/json/parse.h"

#include <exception>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vem::core::json {
namespace {

// Builds the tree from nlohmann's events. nlohmann's own tree keeps one value per
// key silently, so the objects are assembled here from the members in text order.
class TreeBuilder {
 public:
  using Json = nlohmann::json;

  bool null() { return put(Value()); }
  bool boolean(bool value) { return put(Value(value)); }
  bool number_integer(Json::number_integer_t value) { return put(Value(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return put(Value(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return put(Value(value)); }
  bool string(Json::string_t& value) { return put(Value(std::move(value))); }
  bool binary(Json::binary_t&) { return false; }  // not produced by the text format

  bool start_object(std::size_t) { return open(true); }
  bool key(Json::string_t& key) {
    stack_.back().key = std::move(key);
    return true;
  }
  bool end_object() {
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    return put(Value(Object::from_text_order(std::move(frame.members))));
  }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    return put(Value(std::move(frame.elements)));
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    error_ = without_exception_id(error.what());
    return false;
  }

  Value take_root() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  struct Frame {
    bool is_object = false;
    std::string key;
    std::vector<Member> members;
    Array elements;
  };

  bool open(bool is_object) {
    if (stack_.size() >= kMaxDepth) {
      error_ = fmt::format("arrays and objects are nested deeper than {} levels", kMaxDepth);
      return false;
    }
    stack_.emplace_back();
    stack_.back().is_object = is_object;
    return true;
  }

  bool put(Value value) {
    if (stack_.empty()) {
      root_ = std::move(value);
    } else if (Frame& top = stack_.back(); top.is_object) {
      top.members.push_back(Member{std::move(top.key), std::move(value)});
    } else {
      top.elements.push_back(std::move(value));
    }
    return true;
  }

  // "[json.exception.parse_error.101] parse error at line 1, ..." → "parse error at line 1, ..."
  static std::string without_exception_id(std::string_view text) {
    if (text.starts_with('[')) {
      if (const auto end = text.find("] "); end != std::string_view::npos) {
        text.remove_prefix(end + 2);
      }
    }
    return std::string(text);
  }

  std::vector<Frame> stack_;
  Value root_;
  std::string error_;
};

}  // namespace

Result<Value> parse(std::string_view text) {
  // nlohmann skips a byte-order mark without a word; our files must not have one.
  if (text.starts_with("\xEF\xBB\xBF")) {
    return fail(CoreError::Other{"byte-order mark before the JSON value"});
  }
  // nlohmann takes a NUL byte for the end of the text and would accept whatever
  // follows it; in JSON a NUL byte is never valid, not even inside a string.
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    return fail(CoreError::Other{fmt::format("NUL byte at offset {}", nul)});
  }
  TreeBuilder builder;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                   nlohmann::json::input_format_t::json, /*strict=*/true,
                                   /*ignore_comments=*/false);
  } catch (const std::exception& error) {
    return fail(CoreError::Other{error.what()});
  }
  if (!ok) {
    return fail(CoreError::Other{builder.error().empty() ? "invalid JSON" : builder.error()});
  }
  return builder.take_root();
}

}  // namespace vem::core::json
