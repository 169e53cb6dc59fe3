#pragma once

// Diagnostics as servers push them ("textDocument/publishDiagnostics") or as
// pulled reports carry them, and folding-range answers.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/value.h"
#include "core/lsp/types/location.h"

namespace vem::core::lsp::types {

inline constexpr std::size_t kMaxRelated = 10;
inline constexpr std::size_t kMaxFoldingRanges = 50000;

struct RelatedInfo {
  Location location;
  std::string message;
  friend bool operator==(const RelatedInfo&, const RelatedInfo&) = default;
};

struct Diagnostic {
  Range range;
  Severity severity = Severity::Error;
  std::string message;
  std::optional<std::string> code;
  std::optional<std::string> source;
  std::optional<std::string> href;
  std::vector<std::uint8_t> tags;  // 1 unnecessary, 2 deprecated
  std::vector<RelatedInfo> related;
  // The object as received: code-action requests send it back unchanged.
  json::Value raw;
  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

struct PublishedDiagnostics {
  std::string uri;  // as the server wrote it
  std::optional<std::int64_t> version;
  std::vector<Diagnostic> diagnostics;
};

struct PulledDiagnostics {
  std::vector<Diagnostic> diagnostics;
  std::optional<std::string> result_id;
};

struct FoldingRange {
  std::uint64_t start_line = 0;
  std::uint64_t end_line = 0;
  friend bool operator==(const FoldingRange&, const FoldingRange&) = default;
};

std::optional<Diagnostic> diagnostic(const json::Value& value);
// Nothing when the params name no document.
std::optional<PublishedDiagnostics> diagnostics(const json::Value& params);
// Nothing when the report says the diagnostics are unchanged.
std::optional<PulledDiagnostics> pulled_diagnostics(const json::Value& report);
std::vector<FoldingRange> folding_ranges(const json::Value& result);

}  // namespace vem::core::lsp::types
