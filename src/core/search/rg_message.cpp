#include "core/search/rg_message.h"

#include <sodium.h>

#include "core/json/parse.h"
#include "core/json/read.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::rg {

// Record readers, found by the JSON layer through argument-dependent lookup.
// A key given twice in a record fails the read, and with it the line.

Status read_json(const json::Node& node, Data& out) {
  json::Record record(node, "Data");
  record.field("text", out.text).field("bytes", out.bytes);
  return record.finish();
}

Status read_json(const json::Node& node, Submatch& out) {
  json::Record record(node, "SubMatch");
  record.required("start", out.start).required("end", out.end);
  return record.finish();
}

Status read_json(const json::Node& node, BeginData& out) {
  json::Record record(node, "BeginData");
  record.required("path", out.path);
  return record.finish();
}

Status read_json(const json::Node& node, MatchData& out) {
  json::Record record(node, "MatchData");
  record.required("path", out.path)
      .required("lines", out.lines)
      .field("line_number", out.line_number)
      .required("submatches", out.submatches);
  return record.finish();
}

Status read_json(const json::Node& node, EndData& out) {
  json::Record record(node, "EndData");
  record.required("path", out.path).field("binary_offset", out.binary_offset);
  return record.finish();
}

namespace {

std::optional<std::string> decode_base64(const std::string& text) {
  std::string out(text.size() / 4 * 3, '\0');
  std::size_t length = 0;
  // Without an end pointer the decoder insists on the whole input, and the
  // original variant on canonical padding and clear trailing bits.
  const int status =
      sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  if (status != 0) return std::nullopt;
  out.resize(length);
  return out;
}

template <typename Record>
std::optional<Message> read_record(const json::Value* data) {
  if (data == nullptr) return std::nullopt;
  Record record;
  if (!json::read_value(json::Node(*data), record)) return std::nullopt;
  return Message(std::move(record));
}

}  // namespace

std::optional<Data::Decoded> Data::decode() const {
  if (text) return Decoded{*text, true};
  if (!bytes) return std::nullopt;
  auto decoded = decode_base64(*bytes);
  if (!decoded) return std::nullopt;
  const bool exact = unicode::is_valid_utf8(*decoded);
  return Decoded{std::move(*decoded), exact};
}

std::optional<Message> parse_message(std::string_view line) {
  Result<json::Value> document = json::parse(line);
  if (!document) return std::nullopt;
  const json::Object* object = document->if_object();
  if (object == nullptr || object->repeated("type") || object->repeated("data")) {
    return std::nullopt;
  }
  const json::Value* type = object->find("type");
  const std::string* kind = type != nullptr ? type->if_string() : nullptr;
  if (kind == nullptr) return std::nullopt;
  const json::Value* data = object->find("data");
  if (*kind == "match") return read_record<MatchData>(data);
  if (*kind == "begin") return read_record<BeginData>(data);
  if (*kind == "end") return read_record<EndData>(data);
  if (*kind == "context") return Message(Context{});
  if (*kind == "summary") return Message(Summary{});
  return std::nullopt;
}

}  // namespace vem::core::search::rg
