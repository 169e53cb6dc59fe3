#pragma once

// The font family lists of the settings ("editorFontFamily",
// "terminalFontFamily"), written as in CSS: names separated by commas, each
// possibly quoted. The built-in fonts serve the generic names and JetBrains
// Mono; every other name is looked up on the desktop.

#include <string>
#include <string_view>
#include <vector>

namespace vem::core::config::settings {

// The names in the order written: split at every comma, each piece trimmed,
// stripped of any number of leading and trailing single or double quotes and
// trimmed again; empty pieces dropped, repeats kept.
std::vector<std::string> parse_font_families(std::string_view text);

// Whether the built-in fonts serve the name: after ASCII lower-casing exactly
// one of "serif", "sans-serif", "monospace", "system-ui", "ui-monospace",
// "jetbrains mono", "jetbrains mono nl". The name is not trimmed here.
bool is_bundled_family(std::string_view name);

// The names to look up on the desktop: the parsed names before the first
// built-in one (which would win over everything after it).
std::vector<std::string> system_candidates(std::string_view text);

// A comma-separated list of names: pieces trimmed, empty ones dropped, and
// only the first of equal names kept (exact comparison).
std::vector<std::string> parse_names(std::string_view text);

}  // namespace vem::core::config::settings
