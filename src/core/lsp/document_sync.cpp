#include "core/lsp/document_sync.h"

namespace vem::core::lsp {
namespace {

json::Value document(std::string_view uri) {
  json::Object object;
  object.add("uri", std::string(uri));
  return json::Value(std::move(object));
}

json::Value versioned(std::string_view uri, std::uint64_t version) {
  json::Object object;
  object.add("uri", std::string(uri));
  object.add("version", version);
  return json::Value(std::move(object));
}

json::Value change_params(std::string_view uri, std::uint64_t version, json::Array changes) {
  json::Object params;
  params.add("contentChanges", json::Value(std::move(changes)));
  params.add("textDocument", versioned(uri, version));
  return json::Value(std::move(params));
}

}  // namespace

json::Value sync_position(const LoggedPoint& point, PositionEncoding encoding) {
  json::Object object;
  object.add("character", pick(encoding, point.columns));
  object.add("line", point.line);
  return json::Value(std::move(object));
}

json::Value did_open_params(std::string_view uri, std::string_view language_id,
                            std::string_view text) {
  json::Object item;
  item.add("languageId", std::string(language_id));
  item.add("text", std::string(text));
  item.add("uri", std::string(uri));
  item.add("version", 1);
  json::Object params;
  params.add("textDocument", json::Value(std::move(item)));
  return json::Value(std::move(params));
}

json::Value did_change_params(std::string_view uri, std::uint64_t version,
                              std::span<const LoggedEdit> edits, PositionEncoding encoding) {
  json::Array changes;
  changes.reserve(edits.size());
  for (const auto& edit : edits) {
    json::Object range;
    range.add("end", sync_position(edit.end, encoding));
    range.add("start", sync_position(edit.start, encoding));
    json::Object change;
    change.add("range", json::Value(std::move(range)));
    change.add("text", edit.text);
    changes.emplace_back(std::move(change));
  }
  return change_params(uri, version, std::move(changes));
}

json::Value did_change_full_params(std::string_view uri, std::uint64_t version,
                                   std::string_view text) {
  json::Object change;
  change.add("text", std::string(text));
  json::Array changes;
  changes.emplace_back(std::move(change));
  return change_params(uri, version, std::move(changes));
}

json::Value did_close_params(std::string_view uri) {
  json::Object params;
  params.add("textDocument", document(uri));
  return json::Value(std::move(params));
}

json::Value did_save_params(std::string_view uri, std::optional<std::string_view> text) {
  json::Object params;
  if (text) params.add("text", std::string(*text));
  params.add("textDocument", document(uri));
  return json::Value(std::move(params));
}

}  // namespace vem::core::lsp
