#include "core/format/formatter_config.h"

#include "core/json/read.h"

namespace vem::core::format {

Status read_json(const json::Node& node, FormatterConfig& out) {
  json::Record record(node, "FormatterConfig");
  record.field("command", out.command)
      .field("args", out.args)
      .field("rangeArgs", out.range_args)
      .field("env", out.env)
      .field("timeoutSeconds", out.timeout_seconds);
  return record.finish();
}

json::Value to_json(const FormatterConfig& config) {
  json::Object object;
  json::add_if_present(object, "command", config.command);
  json::add_if_present(object, "args", config.args);
  json::add_if_present(object, "rangeArgs", config.range_args);
  if (!config.env.empty()) object.add("env", config.env);
  json::add_if_present(object, "timeoutSeconds", config.timeout_seconds);
  return object;
}

}  // namespace vem::core::format
