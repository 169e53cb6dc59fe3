#include "core/format/formatter_config.h"

#include "core/json/fields.h"
#include "core/json/read.h"

namespace vem::core::format {

template <json::RecordOf<FormatterConfig> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("command", self.command, json::Key::OmitEmpty);
  visit("args", self.args, json::Key::OmitEmpty);
  visit("rangeArgs", self.range_args, json::Key::OmitEmpty);
  visit("env", self.env, json::Key::OmitEmpty);
  visit("timeoutSeconds", self.timeout_seconds, json::Key::OmitEmpty);
}

Status read_json(const json::Node& node, FormatterConfig& out) {
  return json::read_fields(node, out, "FormatterConfig");
}

json::Value to_json(const FormatterConfig& config) {
  return json::write_fields(config);
}

}  // namespace vem::core::format
