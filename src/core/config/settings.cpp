#include "core/config/settings.h"

#include <algorithm>

#include "core/json/fields.h"
#include "core/unicode/trim.h"

namespace vem::core::config {

template <json::RecordOf<ClaudeIdeSettings> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("enabled", self.enabled);
  visit("activeEditor", self.active_editor);
  visit("selection", self.selection);
  visit("openDocuments", self.open_documents);
  visit("unsavedDocuments", self.unsaved_documents);
  visit("diagnostics", self.diagnostics);
  visit("navigation", self.navigation);
  visit("git", self.git);
  visit("maxResponseKib", self.max_response_kib);
  visit("maxAttachmentKib", self.max_attachment_kib);
  visit("logActivity", self.log_activity);
}

template <json::RecordOf<LogcatColumns> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("level", self.level);
  visit("pid", self.pid);
  visit("tid", self.tid);
  visit("process", self.process);
  visit("tag", self.tag);
}

template <json::RecordOf<AgentTaskSettings> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("maxConcurrent", self.max_concurrent);
  visit("worktreeRoot", self.worktree_root);
  visit("branchPrefix", self.branch_prefix);
  visit("minFreeMemoryMb", self.min_free_memory_mb);
}

template <json::RecordOf<ExternalAgentSettings> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("enabled", self.enabled);
  visit("port", self.port);
}

template <json::RecordOf<Settings> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("theme", self.theme);
  visit("editorFontFamily", self.editor_font_family);
  visit("editorFontSize", self.editor_font_size);
  visit("editorTabSize", self.editor_tab_size);
  visit("editorInsertSpaces", self.editor_insert_spaces);
  visit("editorWordWrap", self.editor_word_wrap);
  visit("editorMinimap", self.editor_minimap);
  visit("editorGitMarkers", self.editor_git_markers);
  visit("terminalFontFamily", self.terminal_font_family);
  visit("terminalFontSize", self.terminal_font_size);
  visit("terminalScrollback", self.terminal_scrollback);
  visit("terminalRenderer", self.terminal_renderer);
  visit("explorerExclude", self.explorer_exclude);
  visit("explorerShowHidden", self.explorer_show_hidden);
  visit("explorerShowIgnored", self.explorer_show_ignored);
  visit("explorerFoldersFirst", self.explorer_folders_first);
  visit("explorerNaturalSort", self.explorer_natural_sort);
  visit("explorerCaseSensitiveSort", self.explorer_case_sensitive_sort);
  visit("explorerAutoReveal", self.explorer_auto_reveal);
  visit("explorerCompactFolders", self.explorer_compact_folders);
  visit("explorerFileIcons", self.explorer_file_icons);
  visit("languageTools", self.language_tools);
  visit("languageServers", self.language_servers);
  visit("formatters", self.formatters);
  visit("formatOnSave", self.format_on_save);
  visit("autosave", self.autosave);
  visit("autosaveDelaySecs", self.autosave_delay_secs);
  visit("semanticHighlighting", self.semantic_highlighting);
  visit("inlayHints", self.inlay_hints);
  visit("inlayParameterHints", self.inlay_parameter_hints);
  visit("inlayTypeHints", self.inlay_type_hints);
  visit("codeLens", self.code_lens);
  visit("onTypeFormatting", self.on_type_formatting);
  visit("languageFeatureOverrides", self.language_feature_overrides);
  visit("runHistory", self.run_history);
  visit("runConfigHistory", self.run_config_history);
  visit("debugAdapter", self.debug_adapter);
  visit("androidAdbPath", self.android_adb_path);
  visit("androidSdkPath", self.android_sdk_path);
  visit("logcatMaxEntries", self.logcat_max_entries);
  visit("logcatAutoScroll", self.logcat_auto_scroll);
  visit("logcatDefaultFilter", self.logcat_default_filter);
  visit("logcatTimestamp", self.logcat_timestamp);
  visit("logcatFontSize", self.logcat_font_size);
  visit("logcatColumns", self.logcat_columns);
  visit("logcatExportDir", self.logcat_export_dir);
  visit("logcatFilters", self.logcat_filters);
  visit("commandHistory", self.command_history);
  visit("claudeIde", self.claude_ide);
  visit("searchRipgrepPath", self.search_ripgrep_path);
  visit("searchRespectIgnore", self.search_respect_ignore);
  visit("searchHidden", self.search_hidden);
  visit("searchExclude", self.search_exclude);
  visit("searchSmartCase", self.search_smart_case);
  visit("searchLive", self.search_live);
  visit("searchMaxResults", self.search_max_results);
  visit("searchMaxFileMb", self.search_max_file_mb);
  visit("quickOpenHidden", self.quick_open_hidden);
  visit("recentFiles", self.recent_files);
  visit("searchHistory", self.search_history);
  visit("agents", self.agents);
  visit("externalAgents", self.external_agents);
  visit("updateAutoCheck", self.update_auto_check);
  visit("settingsVersion", self.settings_version);
}

Status read_json(const json::Node& node, ClaudeIdeSettings& out) {
  return json::read_fields(node, out, "ClaudeIdeSettings");
}
json::Value to_json(const ClaudeIdeSettings& settings) {
  return json::write_fields(settings);
}
Status read_json(const json::Node& node, LogcatColumns& out) {
  return json::read_fields(node, out, "LogcatColumns");
}
json::Value to_json(const LogcatColumns& columns) {
  return json::write_fields(columns);
}
Status read_json(const json::Node& node, AgentTaskSettings& out) {
  return json::read_fields(node, out, "AgentTaskSettings");
}
json::Value to_json(const AgentTaskSettings& settings) {
  return json::write_fields(settings);
}
Status read_json(const json::Node& node, ExternalAgentSettings& out) {
  return json::read_fields(node, out, "ExternalAgentSettings");
}
json::Value to_json(const ExternalAgentSettings& settings) {
  return json::write_fields(settings);
}
Status read_json(const json::Node& node, Settings& out) {
  return json::read_fields(node, out, "Settings");
}
json::Value to_json(const Settings& settings) {
  return json::write_fields(settings);
}

AgentTaskSettings AgentTaskSettings::normalized() const {
  constexpr std::uint32_t kMostConcurrent = 10;
  constexpr std::uint32_t kMostFreeMemoryMb = 1048576;
  AgentTaskSettings result;
  result.max_concurrent = std::clamp(max_concurrent, 1u, kMostConcurrent);
  result.worktree_root = std::string(unicode::trim_white_space(worktree_root));
  result.branch_prefix = std::string(unicode::trim_white_space(branch_prefix));
  result.min_free_memory_mb = std::min(min_free_memory_mb, kMostFreeMemoryMb);
  return result;
}

void Settings::migrate() {
  if (settings_version == 0 && std::find(explorer_exclude.begin(), explorer_exclude.end(),
                                         ".vemi") == explorer_exclude.end()) {
    // Version 0 predates the project folder, which the explorer hides.
    explorer_exclude.emplace_back(".vemi");
  }
  settings_version = 1;
}

bool Settings::language_feature(std::optional<std::string_view> language,
                                LanguageFeature feature) const {
  const auto pick = [feature](const auto& semantic, const auto& inlay, const auto& lens,
                              const auto& on_type) -> decltype(semantic) {
    switch (feature) {
      case LanguageFeature::SemanticHighlighting:
        return semantic;
      case LanguageFeature::InlayHints:
        return inlay;
      case LanguageFeature::CodeLens:
        return lens;
      case LanguageFeature::OnTypeFormatting:
        break;
    }
    return on_type;
  };
  if (language) {
    const auto entry = language_feature_overrides.find(std::string(*language));
    if (entry != language_feature_overrides.end()) {
      const lsp::FeatureOverride& o = entry->second;
      if (const auto& value =
              pick(o.semantic_highlighting, o.inlay_hints, o.code_lens, o.on_type_formatting)) {
        return *value;
      }
    }
  }
  return pick(semantic_highlighting, inlay_hints, code_lens, on_type_formatting);
}

}  // namespace vem::core::config
