#include "core/json/read.h"
#include "core/json/value.h"
#include "core/runtime/process_identity.h"

namespace vem::core::runtime {

json::Value to_json(const ProcessIdentity& identity) {
  json::Object object;
  object.add("pid", identity.pid);
  if (identity.start) object.add("start", *identity.start);
  if (identity.boot) object.add("boot", *identity.boot);
  return json::Value(std::move(object));
}

Status read_json(const json::Node& node, ProcessIdentity& out) {
  json::Record record(node, "ProcessIdentity");
  record.required("pid", out.pid).field("start", out.start).field("boot", out.boot);
  return record.finish();
}

}  // namespace vem::core::runtime
