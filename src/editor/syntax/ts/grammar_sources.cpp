#include "editor/syntax/ts/grammar_sources.h"

#include <initializer_list>
#include <string_view>

#include "editor/syntax/ts/query_texts.h"

extern "C" {
const TSLanguage* tree_sitter_typescript(void);
const TSLanguage* tree_sitter_tsx(void);
const TSLanguage* tree_sitter_javascript(void);
const TSLanguage* tree_sitter_kotlin(void);
const TSLanguage* tree_sitter_java(void);
const TSLanguage* tree_sitter_bash(void);
const TSLanguage* tree_sitter_rust(void);
const TSLanguage* tree_sitter_python(void);
const TSLanguage* tree_sitter_go(void);
const TSLanguage* tree_sitter_json(void);
const TSLanguage* tree_sitter_yaml(void);
const TSLanguage* tree_sitter_toml(void);
const TSLanguage* tree_sitter_markdown(void);
const TSLanguage* tree_sitter_html(void);
const TSLanguage* tree_sitter_css(void);
const TSLanguage* tree_sitter_xml(void);
}

namespace vem::editor::syntax::ts {

namespace {

std::string joined(std::initializer_list<std::string_view> texts) {
  std::string source;
  bool first = true;
  for (const std::string_view text : texts) {
    if (!first) source += '\n';
    source += text;
    first = false;
  }
  return source;
}

}  // namespace

const TSLanguage* grammar_language(Language language) {
  switch (language.value()) {
    case Language::TypeScript:
      return tree_sitter_typescript();
    case Language::Tsx:
      return tree_sitter_tsx();
    case Language::JavaScript:
      return tree_sitter_javascript();
    case Language::Kotlin:
      return tree_sitter_kotlin();
    case Language::Java:
      return tree_sitter_java();
    case Language::Bash:
      return tree_sitter_bash();
    case Language::Rust:
      return tree_sitter_rust();
    case Language::Python:
      return tree_sitter_python();
    case Language::Go:
      return tree_sitter_go();
    case Language::Json:
      return tree_sitter_json();
    case Language::Yaml:
      return tree_sitter_yaml();
    case Language::Toml:
      return tree_sitter_toml();
    case Language::Markdown:
      return tree_sitter_markdown();
    case Language::Html:
      return tree_sitter_html();
    case Language::Css:
      return tree_sitter_css();
    case Language::Xml:
      return tree_sitter_xml();
  }
  return nullptr;
}

std::string highlight_query_source(Language language) {
  namespace q = query_texts;
  switch (language.value()) {
    // The TypeScript grammars extend the JavaScript one, so they start from
    // its query and add their own.
    case Language::TypeScript:
      return joined({q::javascript, q::typescript});
    case Language::Tsx:
      return joined({q::javascript, q::javascript_jsx, q::typescript});
    case Language::JavaScript:
      return joined({q::javascript, q::javascript_jsx});
    case Language::Kotlin:
      return joined({q::kotlin});
    case Language::Java:
      return joined({q::java});
    case Language::Bash:
      return joined({q::bash});
    case Language::Rust:
      return joined({q::rust});
    case Language::Python:
      return joined({q::python});
    case Language::Go:
      return joined({q::go});
    case Language::Json:
      return joined({q::json});
    case Language::Yaml:
      return joined({q::yaml});
    case Language::Toml:
      return joined({q::toml});
    case Language::Markdown:
      return joined({q::markdown});
    case Language::Html:
      return joined({q::html});
    case Language::Css:
      return joined({q::css});
    case Language::Xml:
      return joined({q::xml});
  }
  return {};
}

}  // namespace vem::editor::syntax::ts
