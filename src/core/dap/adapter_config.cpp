#include "core/dap/adapter_config.h"

#include "core/json/fields.h"

namespace vem::core::dap {

template <json::RecordOf<AdapterConfig> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("name", self.name);
  visit("command", self.command);
  visit("args", self.args);
  visit("env", self.env);
}

Status read_json(const json::Node& node, AdapterConfig& out) {
  return json::read_fields(node, out, "AdapterConfig");
}

json::Value to_json(const AdapterConfig& config) {
  return json::write_fields(config);
}

}  // namespace vem::core::dap
