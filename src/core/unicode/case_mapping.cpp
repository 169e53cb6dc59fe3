#include "core/unicode/case_mapping.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

#include "core/unicode/utf8.h"

namespace vem::core::unicode {
namespace {

// ICU measures its input in 32-bit lengths. Longer texts go through in pieces
// cut between scalars; only a final sigma that sits exactly at a cut could
// come out in its other form.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

enum class CaseMapping : bool { Lower, Upper };

void append_case_mapped(std::string& out, std::string_view valid, CaseMapping casing) {
  const std::size_t before = out.size();
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  const icu::StringPiece piece(valid.data(), static_cast<std::int32_t>(valid.size()));
  // The empty locale is the root locale: no Turkish or Lithuanian rules.
  if (casing == CaseMapping::Lower) {
    icu::CaseMap::utf8ToLower("", 0, piece, sink, nullptr, status);
  } else {
    icu::CaseMap::utf8ToUpper("", 0, piece, sink, nullptr, status);
  }
  // The text is valid UTF-8 and the sink grows as needed, so ICU has nothing to
  // refuse; should it ever, the piece is kept as it was rather than lost.
  if (U_FAILURE(status)) {
    out.resize(before);
    out.append(valid);
  }
}

std::string case_mapped(std::string_view text, CaseMapping casing) {
  std::string repaired;
  std::string_view rest = text;
  if (!is_valid_utf8(text)) {
    repaired = to_valid_utf8(text);
    rest = repaired;
  }
  std::string out;
  out.reserve(rest.size());
  while (!rest.empty()) {
    const std::size_t cut = rest.size() <= kMaxPiece ? rest.size() : scalar_start(rest, kMaxPiece);
    append_case_mapped(out, rest.substr(0, cut), casing);
    rest.remove_prefix(cut);
  }
  return out;
}

}  // namespace

std::string to_lower(std::string_view text) {
  return case_mapped(text, CaseMapping::Lower);
}

std::string to_upper(std::string_view text) {
  return case_mapped(text, CaseMapping::Upper);
}

}  // namespace vem::core::unicode
