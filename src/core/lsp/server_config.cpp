#include "core/lsp/server_config.h"

#include "core/json/fields.h"
#include "core/json/read.h"

namespace vem::core::lsp {

// Every key is left out when it is not set, so a user's file holds only what
// the user chose.
template <json::RecordOf<ServerConfig> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("enabled", self.enabled, json::Key::OmitEmpty);
  visit("command", self.command, json::Key::OmitEmpty);
  visit("args", self.args, json::Key::OmitEmpty);
  visit("languages", self.languages, json::Key::OmitEmpty);
  visit("env", self.env, json::Key::OmitEmpty);
  visit("initializationOptions", self.initialization_options, json::Key::OmitEmpty);
  visit("settings", self.settings, json::Key::OmitEmpty);
}

Status read_json(const json::Node& node, ServerConfig& out) {
  return json::read_fields(node, out, "ServerConfig");
}

json::Value to_json(const ServerConfig& config) {
  return json::write_fields(config);
}

template <json::RecordOf<FeatureOverride> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("semanticHighlighting", self.semantic_highlighting, json::Key::OmitEmpty);
  visit("inlayHints", self.inlay_hints, json::Key::OmitEmpty);
  visit("codeLens", self.code_lens, json::Key::OmitEmpty);
  visit("onTypeFormatting", self.on_type_formatting, json::Key::OmitEmpty);
}

Status read_json(const json::Node& node, FeatureOverride& out) {
  return json::read_fields(node, out, "FeatureOverride");
}

json::Value to_json(const FeatureOverride& features) {
  return json::write_fields(features);
}

}  // namespace vem::core::lsp
