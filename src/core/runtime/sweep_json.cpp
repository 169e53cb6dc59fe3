#include "core/json/value.h"
#include "core/runtime/sweep.h"
#include "core/unicode/utf8.h"

namespace vem::core::runtime::sweep {
namespace {

// JSON holds only UTF-8, but a name in the runtime folder can be any bytes.
// Such a name is written with replacement characters, and a second key,
// "<key>_not_utf8": true, says so, so that no reader takes it for the real name.
void add_path(json::Object& object, std::string_view key, const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  if (unicode::is_valid_utf8(bytes)) {
    object.add(std::string(key), bytes);
    return;
  }
  object.add(std::string(key), unicode::to_valid_utf8(bytes));
  object.add(std::string(key) + "_not_utf8", true);
}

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
  add_path(object, "path", finding.path);
  object.add("kind", json_name(finding.kind));
  object.add("owner", unicode::to_valid_utf8(finding.owner));
  object.add("created", finding.created);
  object.add("state", word(finding.state));
  object.add("action", word(finding.action));
  object.add("reason", unicode::to_valid_utf8(finding.reason));
  object.add("entries", finding.entries);
  if (finding.outcome) object.add("outcome", unicode::to_valid_utf8(*finding.outcome));
  return json::Value(std::move(object));
}

}  // namespace

json::Value to_json(const Report& report) {
  json::Object location;
  add_path(location, "base", report.location.base);
  location.add("source", source_name(report.location.source));
  add_path(location, "root", report.location.root);

  json::Array findings;
  findings.reserve(report.findings.size());
  for (const Finding& finding : report.findings)
    findings.push_back(finding_json(finding));

  json::Object object;
  object.add("location", json::Value(std::move(location)));
  object.add("root_problem", report.root_problem
                                 ? std::optional(unicode::to_valid_utf8(*report.root_problem))
                                 : std::nullopt);
  object.add("findings", json::Value(std::move(findings)));
  object.add("truncated", report.truncated);
  object.add("elapsed_ms", report.elapsed_ms);
  return json::Value(std::move(object));
}

}  // namespace vem::core::runtime::sweep
