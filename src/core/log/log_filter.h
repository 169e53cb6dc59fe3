#pragma once

// The log filter: a comma-separated list of directives. A bare level sets the
// level for every target; "target=level" sets it for the targets that begin
// with that text; a bare target lets everything of that target through. The
// directive with the longest matching target wins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/log.h"

namespace vem::core::log {

class Filter {
 public:
  struct Directive {
    std::string target;  // empty: every target
    // The most verbose level let through; nullopt turns the target off.
    std::optional<Level> level;
  };

  // Every non-empty part must be a valid directive, else there is no filter.
  static std::optional<Filter> parse_strict(std::string_view text);
  // Parts that do not parse are skipped.
  static Filter parse_lenient(std::string_view text);
  // info in general, debug for the host and workbench modules, info for the
  // services library and warn for the GUI toolkit.
  static Filter default_filter();

  bool enabled(Level level, std::string_view target) const;
  // The most verbose level any directive lets through, or nullopt if none.
  std::optional<Level> max_level() const;

  const std::vector<Directive>& directives() const { return directives_; }

 private:
  static std::optional<Directive> parse_directive(std::string_view part);
  void add(Directive directive);

  std::vector<Directive> directives_;  // longest target first
};

// The text of the built-in default filter.
std::string_view default_filter_text();

}  // namespace vem::core::log
