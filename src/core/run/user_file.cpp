#include "core/run/user_file.h"

#include "core/json/fields.h"
#include "core/json/read.h"

namespace vem::core::run {

template <json::RecordOf<UserFile> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("version", self.version);
  visit("configurations", self.configurations, json::Key::OmitEmpty);
  visit("", self.others, json::Key::Others);
}

Status read_json(const json::Node& node, UserFile& out) {
  return json::read_fields(node, out, "UserFile");
}

json::Value to_json(const UserFile& file) {
  return json::write_fields(file);
}

}  // namespace vem::core::run
