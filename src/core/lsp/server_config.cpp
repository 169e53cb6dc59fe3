#include "core/lsp/server_config.h"

#include "core/json/read.h"

namespace vem::core::lsp {
using json::add_if_present;

Status read_json(const json::Node& node, ServerConfig& out) {
  json::Record record(node, "ServerConfig");
  record.field("enabled", out.enabled)
      .field("command", out.command)
      .field("args", out.args)
      .field("languages", out.languages)
      .field("env", out.env)
      .field("initializationOptions", out.initialization_options)
      .field("settings", out.settings);
  return record.finish();
}

json::Value to_json(const ServerConfig& config) {
  json::Object object;
  add_if_present(object, "enabled", config.enabled);
  add_if_present(object, "command", config.command);
  add_if_present(object, "args", config.args);
  add_if_present(object, "languages", config.languages);
  if (!config.env.empty()) object.add("env", config.env);
  add_if_present(object, "initializationOptions", config.initialization_options);
  add_if_present(object, "settings", config.settings);
  return object;
}

Status read_json(const json::Node& node, FeatureOverride& out) {
  json::Record record(node, "FeatureOverride");
  record.field("semanticHighlighting", out.semantic_highlighting)
      .field("inlayHints", out.inlay_hints)
      .field("codeLens", out.code_lens)
      .field("onTypeFormatting", out.on_type_formatting);
  return record.finish();
}

json::Value to_json(const FeatureOverride& features) {
  json::Object object;
  add_if_present(object, "semanticHighlighting", features.semantic_highlighting);
  add_if_present(object, "inlayHints", features.inlay_hints);
  add_if_present(object, "codeLens", features.code_lens);
  add_if_present(object, "onTypeFormatting", features.on_type_formatting);
  return object;
}

}  // namespace vem::core::lsp
