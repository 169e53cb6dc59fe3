#include "core/project/project_file.h"

namespace vem::core::project {

std::optional<FormatterChoice> ProjectFile::formatter(std::string_view language) const {
  const auto formatters = others.find("formatters");
  if (formatters == others.end()) return std::nullopt;
  const json::Object* table = formatters->second.if_object();
  if (table == nullptr) return std::nullopt;
  const json::Value* choice = table->find(language);
  const std::string* text = choice != nullptr ? choice->if_string() : nullptr;
  if (text == nullptr) return std::nullopt;
  if (*text == "none") return FormatterChoice::None;
  if (*text == "language-server") return FormatterChoice::LanguageServer;
  return std::nullopt;
}

std::optional<bool> ProjectFile::format_on_save() const {
  const auto value = others.find("formatOnSave");
  if (value == others.end()) return std::nullopt;
  if (const bool* flag = value->second.if_bool()) return *flag;
  return std::nullopt;
}

Status read_json(const json::Node& node, ProjectFile& out) {
  json::Record record(node, "ProjectFile");
  record.field("version", out.version).field("name", out.name).others(out.others);
  return record.finish();
}

json::Value to_json(const ProjectFile& file) {
  json::Object object;
  object.add("version", file.version);
  if (file.name) object.add("name", *file.name);
  for (const auto& [key, value] : file.others)
    object.add(key, value);
  return object;
}

}  // namespace vem::core::project
