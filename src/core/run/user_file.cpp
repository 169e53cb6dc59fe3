#include "core/run/user_file.h"

#include "core/json/read.h"

namespace vem::core::run {

Status read_json(const json::Node& node, UserFile& out) {
  json::Record record(node, "UserFile");
  record.field("version", out.version)
      .field("configurations", out.configurations)
      .others(out.others);
  return record.finish();
}

json::Value to_json(const UserFile& file) {
  json::Object object;
  object.add("version", file.version);
  json::add_if_present(object, "configurations", file.configurations);
  for (const auto& [key, value] : file.others)
    object.add(key, value);
  return object;
}

}  // namespace vem::core::run
