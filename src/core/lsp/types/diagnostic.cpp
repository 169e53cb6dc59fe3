#include "core/lsp/types/diagnostic.h"

#include "core/json/write.h"
#include "core/lsp/types/json_access.h"

namespace vem::core::lsp::types {
namespace {

Severity severity_of(const json::Value* value) {
  const auto number = value == nullptr ? std::nullopt : value->if_uint64();
  if (!number) return Severity::Error;
  switch (*number) {
    case 2:
      return Severity::Warning;
    case 3:
      return Severity::Information;
    case 4:
      return Severity::Hint;
    default:
      return Severity::Error;
  }
}

std::optional<std::string> code_of(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  if (const auto* text = value->if_string()) return *text;
  if (value->if_uint64() || value->if_int64() || value->if_float()) {
    auto written = json::write(*value, {.layout = json::Layout::Compact});
    if (written) return std::move(*written);
  }
  return std::nullopt;
}

std::vector<Diagnostic> diagnostic_list(const json::Array* array) {
  std::vector<Diagnostic> out;
  if (array == nullptr) return out;
  for (const auto& element : *array) {
    if (auto read = diagnostic(element)) out.push_back(std::move(*read));
  }
  return out;
}

}  // namespace

std::optional<Diagnostic> diagnostic(const json::Value& value) {
  const auto* message = string_at(value, "message");
  if (message == nullptr) return std::nullopt;
  Diagnostic out;
  out.message = *message;
  out.severity = severity_of(member(value, "severity"));
  out.code = code_of(member(value, "code"));
  if (const auto* tags = array_at(value, "tags")) {
    for (const auto& tag : *tags) {
      const auto number = tag.if_uint64();
      if (number && (*number == 1 || *number == 2))
        out.tags.push_back(static_cast<std::uint8_t>(*number));
    }
  }
  if (const auto* related = array_at(value, "relatedInformation")) {
    for (const auto& element : *related) {
      if (out.related.size() == kMaxRelated) break;
      const auto* place = member(element, "location");
      if (place == nullptr || place->if_object() == nullptr) continue;
      const auto* uri = string_at(*place, "uri");
      const auto* where = member(*place, "range");
      if (uri == nullptr || where == nullptr) continue;
      const auto checked = strict_range(*where);
      if (!checked) continue;
      const auto* text = string_at(element, "message");
      out.related.push_back(RelatedInfo{Location{*uri, *checked}, text ? *text : std::string()});
    }
  }
  out.range = range(value, "range");
  if (const auto* source = string_at(value, "source")) out.source = *source;
  if (const auto* description = member(value, "codeDescription")) {
    if (const auto* href = string_at(*description, "href")) out.href = *href;
  }
  out.raw = value;
  return out;
}

std::optional<PublishedDiagnostics> diagnostics(const json::Value& params) {
  const auto* uri = string_at(params, "uri");
  if (uri == nullptr) return std::nullopt;
  PublishedDiagnostics out;
  out.uri = *uri;
  if (const auto* version = member(params, "version")) out.version = version->if_int64();
  out.diagnostics = diagnostic_list(array_at(params, "diagnostics"));
  return out;
}

std::optional<PulledDiagnostics> pulled_diagnostics(const json::Value& report) {
  if (report.if_object() == nullptr) return PulledDiagnostics{};
  if (const auto* kind = string_at(report, "kind"); kind != nullptr && *kind == "unchanged")
    return std::nullopt;
  PulledDiagnostics out;
  out.diagnostics = diagnostic_list(array_at(report, "items"));
  if (const auto* id = string_at(report, "resultId")) out.result_id = *id;
  return out;
}

std::vector<FoldingRange> folding_ranges(const json::Value& result) {
  std::vector<FoldingRange> out;
  const auto* array = result.if_array();
  if (array == nullptr) return out;
  for (const auto& element : *array) {
    if (out.size() == kMaxFoldingRanges) break;
    const auto* start = member(element, "startLine");
    const auto* end = member(element, "endLine");
    const auto from = start == nullptr ? std::nullopt : start->if_uint64();
    const auto to = end == nullptr ? std::nullopt : end->if_uint64();
    if (from && to) out.push_back(FoldingRange{*from, *to});
  }
  return out;
}

}  // namespace vem::core::lsp::types
