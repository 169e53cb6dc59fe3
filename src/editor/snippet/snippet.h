#pragma once

// Snippets as language servers send them in completions: text with numbered
// tab stops, placeholders with default text, choices and variables.
//
// `parse` reads the snippet syntax; `Snippet::expand` turns a parsed snippet
// into plain text plus the char positions of its tab stops. Both bound their
// work: a snippet from a server can never stall the editor.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/error/core_error.h"

namespace vem::editor::snippet {

// One piece of a parsed snippet.
struct Element {
  // Literal text, escapes resolved.
  struct Text {
    std::string text;
    friend bool operator==(const Text&, const Text&) = default;
  };
  // A tab stop; `content` is empty for a bare one ("$1", "${1}").
  struct Placeholder {
    std::uint32_t number = 0;
    std::vector<Element> content;
    friend bool operator==(const Placeholder&, const Placeholder&) = default;
  };
  struct Choice {
    std::uint32_t number = 0;
    std::vector<std::string> options;
    friend bool operator==(const Choice&, const Choice&) = default;
  };
  // `default_value` is shown when the variable has no value; it may be empty.
  struct Variable {
    std::string name;
    std::vector<Element> default_value;
    friend bool operator==(const Variable&, const Variable&) = default;
  };

  std::variant<Text, Placeholder, Choice, Variable> value;
  friend bool operator==(const Element&, const Element&) = default;
};

// A half-open range [start, end) of char offsets.
struct Range {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

// One tab stop of an expansion. The first range is the main one, the others
// mirror it; `choices` is empty unless the stop is a choice.
struct Stop {
  std::vector<Range> ranges;
  std::vector<std::string> choices;
  std::uint32_t number = 0;
  friend bool operator==(const Stop&, const Stop&) = default;
};

// Expanded text and its stops in visiting order, the stop numbered 0 (the
// final cursor position) last. Offsets count chars from the start of `text`.
struct Expanded {
  std::string text;
  std::vector<Stop> stops;
};

// The value of a variable by name, or none when the caller does not know it.
using Resolve = std::function<std::optional<std::string>(std::string_view name)>;

struct Snippet {
  std::vector<Element> elements;

  // Fails with a short message when the text would exceed 100000 chars (or
  // the nesting of tab stops would make expanding run away); the caller then
  // inserts the completion's plain text.
  core::Result<Expanded> expand(const Resolve& resolve) const;

  friend bool operator==(const Snippet&, const Snippet&) = default;
};

// Fails with a short message such as "a placeholder is not closed"; the
// message is for logs, not for the user.
core::Result<Snippet> parse(std::string_view text);

}  // namespace vem::editor::snippet
