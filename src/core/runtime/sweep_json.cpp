#include "core/json/value.h"
#include "core/runtime/sweep.h"

namespace vem::core::runtime::sweep {
namespace {

std::string_view source_name(BaseSource source) {
  switch (source) {
    case BaseSource::Override:
      return "override";
    case BaseSource::XdgRuntimeDir:
      return "xdgRuntimeDir";
    case BaseSource::TempDir:
      return "tempDir";
  }
  return "tempDir";
}

json::Value finding_json(const Finding& finding) {
  json::Object object;
  object.add("path", finding.path.native());
  object.add("kind", json_name(finding.kind));
  object.add("owner", finding.owner);
  object.add("created", finding.created);
  object.add("state", word(finding.state));
  object.add("action", word(finding.action));
  object.add("reason", finding.reason);
  object.add("entries", finding.entries);
  if (finding.outcome) object.add("outcome", *finding.outcome);
  return json::Value(std::move(object));
}

}  // namespace

json::Value to_json(const Report& report) {
  json::Object location;
  location.add("base", report.location.base.native());
  location.add("source", source_name(report.location.source));
  location.add("root", report.location.root.native());

  json::Array findings;
  findings.reserve(report.findings.size());
  for (const Finding& finding : report.findings)
    findings.push_back(finding_json(finding));

  json::Object object;
  object.add("location", json::Value(std::move(location)));
  object.add("root_problem", report.root_problem);
  object.add("findings", json::Value(std::move(findings)));
  object.add("truncated", report.truncated);
  object.add("elapsed_ms", report.elapsed_ms);
  return json::Value(std::move(object));
}

}  // namespace vem::core::runtime::sweep
