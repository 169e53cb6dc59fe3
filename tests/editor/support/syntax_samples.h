#pragma once

// The sample files of the highlighting tests (tests/editor/syntax/fixtures,
// one per language, each recognised by its file name) and helpers to look at
// the spans of a text.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syntax/highlight.h"
#include "editor/syntax/language.h"

namespace vem::editor::syntax {

void PrintTo(HighlightKind kind, std::ostream* out);
void PrintTo(const Span& span, std::ostream* out);

namespace fixtures {

// The text of the language's sample file.
std::string sample_text(Language language);

// The kind of the one span that covers the whole of the nth occurrence of
// needle in text; none when no single span covers it.
std::optional<HighlightKind> kind_covering(const std::vector<Span>& spans, std::string_view text,
                                           std::string_view needle, std::size_t occurrence = 0);

}  // namespace fixtures
}  // namespace vem::editor::syntax
