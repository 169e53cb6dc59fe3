#pragma once

// Short constructors for snippet elements in test tables, and readable
// failure messages for them.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "editor/snippet/snippet.h"

namespace vem::editor::snippet::fixtures {

inline Element text(std::string value) {
  return {Element::Text{std::move(value)}};
}
inline Element stop(std::uint32_t number, std::vector<Element> content = {}) {
  return {Element::Placeholder{number, std::move(content)}};
}
inline Element choice(std::uint32_t number, std::vector<std::string> options) {
  return {Element::Choice{number, std::move(options)}};
}
inline Element variable(std::string name, std::vector<Element> fallback = {}) {
  return {Element::Variable{std::move(name), std::move(fallback)}};
}

// `depth` placeholders numbered 1 to depth, each inside the one before, the
// innermost holding `inner`.
inline std::string nested_placeholders(int depth, const std::string& inner) {
  std::string out;
  for (int level = 1; level <= depth; ++level)
    out += "${" + std::to_string(level) + ":";
  out += inner;
  out += std::string(static_cast<std::size_t>(depth), '}');
  return out;
}

}  // namespace vem::editor::snippet::fixtures

namespace vem::editor::snippet {

inline void PrintTo(const Element& element, std::ostream* os);

inline void PrintTo(const std::vector<Element>& elements, std::ostream* os) {
  *os << "[";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) *os << ", ";
    PrintTo(elements[i], os);
  }
  *os << "]";
}

inline void PrintTo(const Element& element, std::ostream* os) {
  if (const auto* t = std::get_if<Element::Text>(&element.value)) {
    *os << "text(\"" << t->text << "\")";
  } else if (const auto* p = std::get_if<Element::Placeholder>(&element.value)) {
    *os << "stop(" << p->number << ", ";
    PrintTo(p->content, os);
    *os << ")";
  } else if (const auto* c = std::get_if<Element::Choice>(&element.value)) {
    *os << "choice(" << c->number;
    for (const std::string& option : c->options)
      *os << ", \"" << option << "\"";
    *os << ")";
  } else {
    const auto& v = std::get<Element::Variable>(element.value);
    *os << "variable(" << v.name << ", ";
    PrintTo(v.default_value, os);
    *os << ")";
  }
}

inline void PrintTo(const Snippet& snippet, std::ostream* os) {
  PrintTo(snippet.elements, os);
}

inline void PrintTo(const Stop& stop, std::ostream* os) {
  *os << "stop " << stop.number << " at";
  for (const Range& range : stop.ranges)
    *os << " (" << range.start << ", " << range.end << ")";
  for (const std::string& option : stop.choices)
    *os << " |" << option;
}

}  // namespace vem::editor::snippet
