#pragma once

// The shared project settings, ".vemi/project.json": the one file of the
// project folder meant for git. It has a format version and an optional
// display name; every other key is carried as plain JSON so that other
// features (shared run configurations, formatter choices, format on save)
// keep their sections in the same file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/json/read.h"
#include "core/json/value.h"

namespace vem::core::project {

// How a project wants one language formatted, overriding nothing the user set.
enum class FormatterChoice : std::uint8_t {
  None,            // "none": no formatting for that language in this project
  LanguageServer,  // "language-server": the language server formats
};

struct ProjectFile {
  std::uint32_t version = 1;        // written back as read; nothing acts on it
  std::optional<std::string> name;  // the display name; written only when set
  json::OtherKeys others;           // every other key, written after "name" in byte order

  // The choice under "formatters" for a language id (exact match): none when
  // "formatters" is not an object or holds no such text.
  std::optional<FormatterChoice> formatter(std::string_view language) const;
  // "formatOnSave" when it holds a Boolean; otherwise the user's setting decides.
  std::optional<bool> format_on_save() const;

  friend bool operator==(const ProjectFile&, const ProjectFile&) = default;
};

Status read_json(const json::Node& node, ProjectFile& out);
json::Value to_json(const ProjectFile& file);

}  // namespace vem::core::project
