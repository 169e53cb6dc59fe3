#include "core/log/log_filter.h"

#include <algorithm>
#include <cctype>

namespace vem::core::log {
namespace {

constexpr std::string_view kDefaultFilter =
    "info,vem_native=debug,vem_workbench=debug,vem_core=info,"
    "imgui=warn,imgui_impl_sdl=warn,imgui_impl_opengl3=warn";

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// False when the text is not a level word; "off" gives an empty level.
bool parse_level(std::string_view text, std::optional<Level>& out) {
  static constexpr std::pair<std::string_view, Level> kLevels[] = {{"error", Level::Error},
                                                                   {"warn", Level::Warn},
                                                                   {"info", Level::Info},
                                                                   {"debug", Level::Debug},
                                                                   {"trace", Level::Trace}};
  const std::string word = lower(text);
  if (word == "off") {
    out.reset();
    return true;
  }
  for (const auto& [name, level] : kLevels) {
    if (word == name) {
      out = level;
      return true;
    }
  }
  return false;
}

bool valid_target(std::string_view target) {
  if (target.empty()) return false;
  return std::all_of(target.begin(), target.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == ':' || c == '-' || c == '.';
  });
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

template <typename Visit>
void for_each_part(std::string_view text, Visit visit) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    visit(trim(text.substr(start, end - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

}  // namespace

std::string_view default_filter_text() {
  return kDefaultFilter;
}

std::optional<Filter::Directive> Filter::parse_directive(std::string_view part) {
  const std::size_t eq = part.find('=');
  if (eq == std::string_view::npos) {
    std::optional<Level> level;
    if (parse_level(part, level)) return Directive{"", level};
    if (valid_target(part)) return Directive{std::string(part), Level::Trace};
    return std::nullopt;
  }
  const std::string_view target = part.substr(0, eq);
  std::optional<Level> level;
  if (!parse_level(part.substr(eq + 1), level) || !valid_target(target)) return std::nullopt;
  return Directive{std::string(target), level};
}

void Filter::add(Directive directive) {
  // A later directive for the same target replaces the earlier one.
  std::erase_if(directives_, [&](const Directive& d) { return d.target == directive.target; });
  directives_.push_back(std::move(directive));
  std::stable_sort(
      directives_.begin(), directives_.end(),
      [](const Directive& a, const Directive& b) { return a.target.size() > b.target.size(); });
}

std::optional<Filter> Filter::parse_strict(std::string_view text) {
  Filter filter;
  bool ok = true;
  for_each_part(text, [&](std::string_view part) {
    if (part.empty() || !ok) return;
    if (auto directive = parse_directive(part)) {
      filter.add(std::move(*directive));
    } else {
      ok = false;
    }
  });
  if (!ok) return std::nullopt;
  return filter;
}

Filter Filter::parse_lenient(std::string_view text) {
  Filter filter;
  for_each_part(text, [&](std::string_view part) {
    if (part.empty()) return;
    if (auto directive = parse_directive(part)) filter.add(std::move(*directive));
  });
  return filter;
}

Filter Filter::default_filter() {
  return parse_lenient(kDefaultFilter);
}

bool Filter::enabled(Level level, std::string_view target) const {
  for (const Directive& d : directives_) {
    if (target.starts_with(d.target)) {
      return d.level.has_value() && level <= *d.level;
    }
  }
  return false;
}

std::optional<Level> Filter::max_level() const {
  // A plain integer instead of an optional: g++ warns spuriously on the optional here.
  int most = 0;
  for (const Directive& d : directives_) {
    if (d.level) most = std::max(most, static_cast<int>(*d.level));
  }
  if (most == 0) return std::nullopt;
  return static_cast<Level>(most);
}

}  // namespace vem::core::log
