#include "core/lsp/protocol.h"

#include <fmt/format.h>

#include "core/json/parse.h"
#include "core/json/write.h"
#include "core/unicode/ascii.h"
#include "core/unicode/utf8.h"

namespace vem::core::lsp::protocol {
namespace {

constexpr std::string_view kTerminator = "\r\n\r\n";
constexpr std::size_t kQuotedChars = 80;

std::string first_chars(std::string_view text) {
  return std::string(text.substr(0, unicode::byte_offset_of_scalar(text, kQuotedChars)));
}

bool is_content_length(std::string_view name) {
  constexpr std::string_view kName = "content-length";
  if (name.size() != kName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kName[i]) return false;
  }
  return true;
}

// The announced body length of a header text (without its terminator).
std::expected<std::uint64_t, FrameError> header_length(std::string_view header) {
  std::optional<std::uint64_t> length;
  std::size_t at = 0;
  while (true) {
    const auto end = header.find("\r\n", at);
    const auto line = header.substr(at, end == std::string_view::npos ? end : end - at);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
      return std::unexpected(FrameError::Header{first_chars(line)});
    if (is_content_length(unicode::trim_ascii_space(line.substr(0, colon)))) {
      const auto value =
          unicode::parse_decimal_u64(unicode::trim_ascii_space(line.substr(colon + 1)));
      if (!value) return std::unexpected(FrameError::Header{first_chars(line)});
      length = value;
    }
    if (end == std::string_view::npos) break;
    at = end + 2;
  }
  if (!length) return std::unexpected(FrameError::Header{first_chars(header)});
  return *length;
}

}  // namespace

std::string FrameError::to_string() const {
  if (const auto* header = std::get_if<Header>(&value_))
    return "not a message header: " + header->text;
  if (const auto* large = std::get_if<TooLarge>(&value_))
    return fmt::format("a message of {} bytes is too large", large->length);
  return "a message is not JSON: " + std::get<NotJson>(value_).text;
}

void FrameReader::append(std::string_view bytes) {
  // Drop what was consumed once it outweighs what is left, so that a long
  // stream of small messages does not copy the same tail again and again.
  if (head_ > 0 && head_ >= buffer_.size() - head_) {
    buffer_.erase(0, head_);
    head_ = 0;
  }
  buffer_.append(bytes);
}

std::expected<std::optional<json::Value>, FrameError> FrameReader::next_message() {
  std::string_view data(buffer_);
  data.remove_prefix(head_);
  if (!pending_) {
    if (data.size() < kTerminator.size()) return std::nullopt;
    const auto end = data.find(kTerminator);
    if (end == std::string_view::npos) {
      if (data.size() > kMaxHeaderBytes)
        return std::unexpected(FrameError::Header{"no end of the header"});
      return std::nullopt;
    }
    const auto length = header_length(unicode::to_valid_utf8(data.substr(0, end)));
    if (!length) return std::unexpected(length.error());
    if (*length > kMaxBodyBytes) return std::unexpected(FrameError::TooLarge{*length});
    head_ += end + kTerminator.size();
    data.remove_prefix(end + kTerminator.size());
    pending_ = *length;
  }
  if (data.size() < *pending_) return std::nullopt;
  const auto body = data.substr(0, static_cast<std::size_t>(*pending_));
  head_ += body.size();
  pending_.reset();
  auto value = json::parse(body);
  if (head_ == buffer_.size()) {
    buffer_.clear();
    head_ = 0;
  }
  if (!value) return std::unexpected(FrameError::NotJson{value.error().to_string()});
  return std::optional<json::Value>(std::move(*value));
}

json::Value sorted_keys(const json::Value& value) {
  if (const auto* array = value.if_array()) {
    json::Array out;
    out.reserve(array->size());
    for (const auto& element : *array)
      out.push_back(sorted_keys(element));
    return json::Value(std::move(out));
  }
  if (const auto* object = value.if_object()) {
    std::vector<json::Member> members;
    members.reserve(object->size());
    for (const auto& member : *object)
      members.push_back(json::Member{member.key, sorted_keys(member.value)});
    return json::Value(json::Object::from_text_order(std::move(members)));
  }
  return value;
}

Result<std::string> encode(const json::Value& value) {
  auto text = json::write(sorted_keys(value), {.layout = json::Layout::Compact});
  if (!text) return fail(text.error());
  std::string framed = fmt::format("Content-Length: {}\r\n\r\n", text->size());
  framed += *text;
  return framed;
}

}  // namespace vem::core::lsp::protocol
