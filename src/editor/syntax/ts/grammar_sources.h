#pragma once

// Where each language's grammar and highlight query come from.

#include <string>

#include "editor/syntax/language.h"

struct TSLanguage;

namespace vem::editor::syntax::ts {

// The language handle from the grammar's constructor.
const TSLanguage* grammar_language(Language language);

// The language's highlight query: its query texts joined with "\n".
std::string highlight_query_source(Language language);

}  // namespace vem::editor::syntax::ts
