#include "core/project/project_file.h"

#include "core/json/fields.h"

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

template <json::RecordOf<ProjectFile> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("version", self.version);
  visit("name", self.name, json::Key::OmitEmpty);
  visit("", self.others, json::Key::Others);
}

Status read_json(const json::Node& node, ProjectFile& out) {
  return json::read_fields(node, out, "ProjectFile");
}

json::Value to_json(const ProjectFile& file) {
  return json::write_fields(file);
}

}  // namespace vem::core::project
