#include "core/config/settings_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/config/font_families.h"
#include "core/search/glob_list.h"
#include "core/unicode/trim.h"

namespace vem::core::config::settings {
namespace {

void trim(std::string& text) {
  text = std::string(unicode::trim_white_space(text));
}

// At least 1 (0 stands for the smallest value), at most `most`.
std::uint32_t positive_at_most(std::uint32_t value, std::uint32_t most) {
  return std::clamp<std::uint32_t>(value, 1, most);
}

std::string joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    if (!text.empty()) text += ',';
    text += entry;
  }
  return text;
}

std::vector<std::string> cleaned_filters(const std::vector<std::string>& filters) {
  std::vector<std::string> kept;
  for (const std::string& filter : filters) {
    const std::string_view trimmed = unicode::trim_white_space(filter);
    if (trimmed.empty() || trimmed.size() > kMostLogcatFilterBytes) continue;
    if (std::find(kept.begin(), kept.end(), trimmed) != kept.end()) continue;
    kept.emplace_back(trimmed);
    if (kept.size() == kMostLogcatFilters) break;
  }
  return kept;
}

}  // namespace

Settings normalized(Settings s, const LogcatFilterCheck& filter_parses) {
  s.editor_font_size = std::clamp<std::uint32_t>(s.editor_font_size, 8, 32);
  s.editor_tab_size = positive_at_most(s.editor_tab_size, 16);
  s.terminal_font_size = std::clamp<std::uint32_t>(s.terminal_font_size, 8, 32);
  s.terminal_scrollback = std::clamp(s.terminal_scrollback, kMinScrollback, kMaxScrollback);
  s.autosave_delay_secs = positive_at_most(s.autosave_delay_secs, 300);
  trim(s.editor_font_family);
  trim(s.terminal_font_family);
  s.explorer_exclude = parse_names(joined(s.explorer_exclude));

  s.search_max_results = std::clamp<std::uint32_t>(s.search_max_results, 100, 1000000);
  s.search_max_file_mb = positive_at_most(s.search_max_file_mb, 1024);
  trim(s.search_ripgrep_path);
  s.search_exclude = search::split_glob_list(joined(s.search_exclude));

  trim(s.android_adb_path);
  trim(s.android_sdk_path);
  trim(s.logcat_export_dir);
  s.agents = s.agents.normalized();
  if (s.external_agents.port < 1024) s.external_agents.port = kDefaultAgentPort;

  s.logcat_max_entries = std::clamp(s.logcat_max_entries, kMinLogcatEntries, kMaxLogcatEntries);
  s.logcat_font_size = std::clamp<std::uint32_t>(s.logcat_font_size, 8, 32);
  if (s.logcat_timestamp != "time" && s.logcat_timestamp != "datetime" &&
      s.logcat_timestamp != "hidden") {
    s.logcat_timestamp = "time";
  }
  trim(s.logcat_default_filter);
  if (!s.logcat_default_filter.empty() && filter_parses && !filter_parses(s.logcat_default_filter))
    s.logcat_default_filter.clear();
  s.logcat_filters = cleaned_filters(s.logcat_filters);

  s.claude_ide.max_response_kib = std::clamp<std::uint32_t>(s.claude_ide.max_response_kib, 4, 1024);
  s.claude_ide.max_attachment_kib = positive_at_most(s.claude_ide.max_attachment_kib, 2048);
  return s;
}

}  // namespace vem::core::config::settings
