#include "core/env_profiles/profile_store.h"

#include "core/json/fields.h"
#include "core/json/read.h"

namespace vem::core::env_profiles {
namespace {

constexpr json::EnumName<ProfileColor> kColorNames[] = {
    {ProfileColor::Gray, "gray"},     {ProfileColor::Blue, "blue"},
    {ProfileColor::Teal, "teal"},     {ProfileColor::Green, "green"},
    {ProfileColor::Yellow, "yellow"}, {ProfileColor::Orange, "orange"},
    {ProfileColor::Red, "red"},       {ProfileColor::Purple, "purple"},
};

enum class ScopeType : std::uint8_t { Global, Project };
constexpr json::EnumName<ScopeType> kScopeTypeNames[] = {{ScopeType::Global, "global"},
                                                         {ScopeType::Project, "project"}};
Status read_json(const json::Node& node, ScopeType& out) {
  return json::read_enum(node, out, kScopeTypeNames);
}

enum class VarOp : std::uint8_t { Set, Unset };
constexpr json::EnumName<VarOp> kVarOpNames[] = {{VarOp::Set, "set"}, {VarOp::Unset, "unset"}};
Status read_json(const json::Node& node, VarOp& out) {
  return json::read_enum(node, out, kVarOpNames);
}

enum class ValueKind : std::uint8_t { Literal, Secret };
constexpr json::EnumName<ValueKind> kValueKindNames[] = {{ValueKind::Literal, "literal"},
                                                         {ValueKind::Secret, "secret"}};
Status read_json(const json::Node& node, ValueKind& out) {
  return json::read_enum(node, out, kValueKindNames);
}

}  // namespace

Status read_json(const json::Node& node, ProfileColor& out) {
  return json::read_enum(node, out, kColorNames);
}

json::Value to_json(ProfileColor color) {
  return json::enum_value(color, kColorNames);
}

Status read_json(const json::Node& node, ProfileScope& out) {
  json::Record record(node, "ProfileScope");
  ScopeType type = ScopeType::Global;
  record.required("type", type);
  if (type == ScopeType::Project) {
    ProjectScope project;
    record.required("root", project.root);
    out = std::move(project);
  } else {
    out = GlobalScope{};
  }
  return record.finish();
}

json::Value to_json(const ProfileScope& scope) {
  json::Object object;
  if (const auto* project = std::get_if<ProjectScope>(&scope)) {
    object.add("type", "project");
    object.add("root", project->root);
  } else {
    object.add("type", "global");
  }
  return object;
}

Status read_json(const json::Node& node, VarValue& out) {
  json::Record record(node, "VarValue");
  ValueKind kind = ValueKind::Literal;
  record.required("kind", kind);
  if (kind == ValueKind::Secret) {
    SecretValue secret;
    record.required("credential", secret.credential);
    out = std::move(secret);
  } else {
    LiteralValue literal;
    record.required("value", literal.value);
    out = std::move(literal);
  }
  return record.finish();
}

json::Value to_json(const VarValue& value) {
  json::Object object;
  if (const auto* secret = std::get_if<SecretValue>(&value)) {
    object.add("kind", "secret");
    object.add("credential", secret->credential);
  } else {
    object.add("kind", "literal");
    object.add("value", std::get<LiteralValue>(value).value);
  }
  return object;
}

Status read_json(const json::Node& node, EnvVar& out) {
  json::Record record(node, "EnvVar");
  VarOp op = VarOp::Unset;
  record.required("name", out.name).required("op", op);
  if (op == VarOp::Set) {
    VarValue value;
    record.required("value", value);
    out.value = std::move(value);
  } else {
    out.value.reset();
  }
  return record.finish();
}

json::Value to_json(const EnvVar& var) {
  json::Object object;
  object.add("name", var.name);
  object.add("op", var.value ? "set" : "unset");
  json::add_if_present(object, "value", var.value);
  return object;
}

template <json::RecordOf<EnvProfile> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("id", self.id, json::Key::Required);
  visit("name", self.name, json::Key::Required);
  visit("description", self.description, json::Key::OmitEmpty);
  visit("color", self.color);
  visit("scope", self.scope);
  visit("sensitive", self.sensitive);
  visit("confirmActivation", self.confirm_activation);
  visit("claudeShortcut", self.claude_shortcut, json::Key::OmitEmpty);
  visit("vars", self.vars);
  visit("revision", self.revision);
}

Status read_json(const json::Node& node, EnvProfile& out) {
  return json::read_fields(node, out, "EnvProfile");
}

json::Value to_json(const EnvProfile& profile) {
  return json::write_fields(profile);
}

template <json::RecordOf<ProfileStore> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("version", self.version);
  visit("profiles", self.profiles);
  visit("projectDefaults", self.project_defaults);
  visit("claudeDefaults", self.claude_defaults);
  visit("", self.others, json::Key::Others);
}

Status read_json(const json::Node& node, ProfileStore& out) {
  return json::read_fields(node, out, "ProfileStore");
}

json::Value to_json(const ProfileStore& store) {
  return json::write_fields(store);
}

}  // namespace vem::core::env_profiles
