#pragma once

// Highlight query texts embedded into the program when it is built: the ones
// the grammar packages publish, as they publish them, and our own Kotlin query
// (kotlin_highlights.scm beside this file).

#include <string_view>

namespace vem::editor::syntax::ts::query_texts {

extern const std::string_view javascript;
extern const std::string_view javascript_jsx;
extern const std::string_view typescript;
extern const std::string_view kotlin;
extern const std::string_view java;
extern const std::string_view bash;
extern const std::string_view rust;
extern const std::string_view python;
extern const std::string_view go;
extern const std::string_view json;
extern const std::string_view yaml;
extern const std::string_view toml;
extern const std::string_view markdown;
extern const std::string_view html;
extern const std::string_view css;
extern const std::string_view xml;

}  // namespace vem::editor::syntax::ts::query_texts
