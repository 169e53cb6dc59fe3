#include "core/lsp/file_ops.h"

#include <algorithm>

#include "core/lsp/types/json_access.h"
#include "core/lsp/uri.h"

namespace vem::core::lsp::file_ops {
namespace {

using types::member;

std::vector<Filter> filters_of(const json::Value* operations, std::string_view key) {
  std::vector<Filter> out;
  if (operations == nullptr) return out;
  const auto* entry = member(*operations, key);
  const auto* filters = entry == nullptr ? nullptr : types::array_at(*entry, "filters");
  if (filters == nullptr) return out;
  for (const auto& element : *filters) {
    if (auto filter = Filter::parse(element)) out.push_back(std::move(*filter));
  }
  return out;
}

const json::Value* at_path(const json::Value& value, std::initializer_list<std::string_view> keys) {
  const json::Value* reached = &value;
  for (const auto key : keys) {
    reached = member(*reached, key);
    if (reached == nullptr) return nullptr;
  }
  return reached;
}

bool any_admits(const std::vector<Filter>& filters, const std::filesystem::path& path,
                bool folder) {
  return std::any_of(filters.begin(), filters.end(),
                     [&](const Filter& filter) { return filter.admits(path, folder); });
}

json::Value file_object(const std::filesystem::path& path) {
  json::Object object;
  object.add("uri", uri::from_path(path));
  return json::Value(std::move(object));
}

json::Value files(json::Array list) {
  json::Object params;
  params.add("files", json::Value(std::move(list)));
  return json::Value(std::move(params));
}

}  // namespace

std::optional<Filter> Filter::parse(const json::Value& element) {
  const auto* pattern = member(element, "pattern");
  if (pattern == nullptr || pattern->if_object() == nullptr) return std::nullopt;
  const auto* glob = types::string_at(*pattern, "glob");
  if (glob == nullptr) return std::nullopt;
  const auto* options = member(*pattern, "options");
  const bool ignore_case = options != nullptr && types::bool_at(*options, "ignoreCase");
  auto matcher = LspGlob::compile(*glob, ignore_case);
  if (!matcher) return std::nullopt;
  Filter filter{*glob, std::move(*matcher), std::nullopt, EntryKind::Any};
  if (const auto* matches = types::string_at(*pattern, "matches")) {
    if (*matches == "folder") filter.matches = EntryKind::Folder;
    if (*matches == "file") filter.matches = EntryKind::File;
  }
  if (const auto* scheme = types::string_at(element, "scheme")) filter.scheme = *scheme;
  return filter;
}

bool Filter::admits(const std::filesystem::path& path, bool folder) const {
  if (scheme && *scheme != "file") return false;
  if (matches == EntryKind::File && folder) return false;
  if (matches == EntryKind::Folder && !folder) return false;
  return matcher.matches(path.native());
}

FileOperations FileOperations::from_capabilities(const json::Value& value) {
  const auto* operations = at_path(value, {"workspace", "fileOperations"});
  if (operations == nullptr)
    operations = at_path(value, {"capabilities", "workspace", "fileOperations"});
  return FileOperations{filters_of(operations, "didCreate"), filters_of(operations, "didRename"),
                        filters_of(operations, "didDelete")};
}

std::vector<Notification> notifications(const FileOperations& operations,
                                        const std::vector<FileEvent>& events) {
  json::Array created;
  json::Array renamed;
  json::Array deleted;
  for (const auto& event : events) {
    if (const auto* create = std::get_if<event::Create>(&event)) {
      if (any_admits(operations.did_create, create->path, create->folder))
        created.push_back(file_object(create->path));
    } else if (const auto* rename = std::get_if<event::Rename>(&event)) {
      if (any_admits(operations.did_rename, rename->from, rename->folder) ||
          any_admits(operations.did_rename, rename->to, rename->folder)) {
        json::Object object;
        object.add("newUri", uri::from_path(rename->to));
        object.add("oldUri", uri::from_path(rename->from));
        renamed.emplace_back(std::move(object));
      }
    } else if (const auto* remove = std::get_if<event::Delete>(&event)) {
      if (any_admits(operations.did_delete, remove->path, remove->folder))
        deleted.push_back(file_object(remove->path));
    }
  }
  std::vector<Notification> out;
  if (!created.empty()) out.push_back({"workspace/didCreateFiles", files(std::move(created))});
  if (!renamed.empty()) out.push_back({"workspace/didRenameFiles", files(std::move(renamed))});
  if (!deleted.empty()) out.push_back({"workspace/didDeleteFiles", files(std::move(deleted))});
  return out;
}

}  // namespace vem::core::lsp::file_ops
