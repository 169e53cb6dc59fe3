#include "core/json/fields.h"
#include "core/json/read.h"
#include "core/json/value.h"
#include "core/runtime/process_identity.h"

namespace vem::core::runtime {

template <json::RecordOf<ProcessIdentity> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("pid", self.pid, json::Key::Required);
  visit("start", self.start, json::Key::OmitEmpty);
  visit("boot", self.boot, json::Key::OmitEmpty);
}

json::Value to_json(const ProcessIdentity& identity) {
  return json::write_fields(identity);
}

Status read_json(const json::Node& node, ProcessIdentity& out) {
  return json::read_fields(node, out, "ProcessIdentity");
}

}  // namespace vem::core::runtime
