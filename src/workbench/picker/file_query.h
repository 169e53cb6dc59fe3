#pragma once

// What was typed into a file picker, parsed: the search words and an
// optional line and column given as "path:line" or "path:line:column".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vem::workbench::picker {

struct FileQuery {
  // Lower-cased, every "\" turned into "/"; possibly empty.
  std::vector<std::string> words;
  std::optional<std::uint32_t> line;  // absent when missing or 0
  std::optional<std::uint32_t> column;

  static FileQuery parse(std::string_view text);

  friend bool operator==(const FileQuery&, const FileQuery&) = default;
};

}  // namespace vem::workbench::picker
