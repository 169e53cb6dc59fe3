#pragma once

// The snippet reader behind `parse`; only the snippet module uses it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "editor/snippet/snippet.h"

namespace vem::editor::snippet {

class Parser {
 public:
  explicit Parser(std::string_view text);

  // Reads elements up to `stop` (left unread) or the end. Depth counts the
  // placeholders and variable defaults around the elements.
  core::Result<std::vector<Element>> elements(std::optional<char32_t> stop, unsigned depth);
  bool at_end() const { return pos_ >= chars_.size(); }

 private:
  std::optional<char32_t> peek() const;
  std::optional<char32_t> peek_after() const;
  // Moves past the run of ASCII digits; its value when it is a valid tab-stop
  // number.
  std::optional<std::uint32_t> number();
  // The run of ASCII letters, digits and "_" at the position.
  std::string name();
  core::Status close();
  core::Status skip_transform();
  // After "${".
  core::Result<Element> braced(unsigned depth);
  // After "${N|".
  core::Result<Element> choice(std::uint32_t number);

  std::u32string chars_;
  std::size_t pos_ = 0;
  std::size_t steps_ = 0;
};

}  // namespace vem::editor::snippet
