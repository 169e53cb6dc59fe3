#pragma once

// The user's settings: the record of "settings.json", with the default of every
// key, the migration of older layouts, and the rule that decides whether a
// language feature is on for a language. The record checks no ranges: the
// window layer brings numbers and texts into range before it holds or saves a
// record. Reading and writing the file belong to ConfigStore (load_settings,
// load_settings_or, read_settings_if_valid, settings_stamp, save).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dap/adapter_config.h"
#include "core/error/core_error.h"
#include "core/format/formatter_config.h"
#include "core/json/value.h"
#include "core/lsp/server_config.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

// What Claude Code sessions may get from the editor ("claudeIde").
struct ClaudeIdeSettings {
  bool enabled = true;
  bool active_editor = true;
  bool selection = true;
  bool open_documents = true;
  bool unsaved_documents = true;
  bool diagnostics = true;
  bool navigation = false;
  bool git = true;
  std::uint32_t max_response_kib = 32;
  std::uint32_t max_attachment_kib = 256;
  bool log_activity = false;

  friend bool operator==(const ClaudeIdeSettings&, const ClaudeIdeSettings&) = default;
};

// Which logcat columns are shown ("logcatColumns").
struct LogcatColumns {
  bool level = true;
  bool pid = true;
  bool tid = false;
  bool process = true;
  bool tag = true;

  friend bool operator==(const LogcatColumns&, const LogcatColumns&) = default;
};

// Agent task scheduling ("agents").
struct AgentTaskSettings {
  std::uint32_t max_concurrent = 3;
  std::string worktree_root;                // empty: the agent-task subsystem's own choice
  std::string branch_prefix;                // empty: the agent-task subsystem's own prefix
  std::uint32_t min_free_memory_mb = 1024;  // 0: no check

  // At most 10 and at least 1 task at once, the texts trimmed of white space,
  // at most 1048576 MiB of free memory asked for.
  AgentTaskSettings normalized() const;

  friend bool operator==(const AgentTaskSettings&, const AgentTaskSettings&) = default;
};

// The orchestration endpoint for external agents ("externalAgents").
struct ExternalAgentSettings {
  bool enabled = false;
  std::uint16_t port = 41787;

  friend bool operator==(const ExternalAgentSettings&, const ExternalAgentSettings&) = default;
};

// The features that can be switched per language.
enum class LanguageFeature : std::uint8_t {
  SemanticHighlighting,
  InlayHints,
  CodeLens,
  OnTypeFormatting,
};

// Default-constructed, every key holds its default. The members are in the
// order in which the file carries the keys.
struct Settings {
  std::string theme = "high-contrast-dark";
  std::string editor_font_family =
      "'JetBrains Mono', 'Cascadia Code', 'Fira Code', 'DejaVu Sans Mono', Menlo, Consolas, "
      "monospace";
  std::uint32_t editor_font_size = 14;
  std::uint32_t editor_tab_size = 4;
  bool editor_insert_spaces = true;
  bool editor_word_wrap = false;
  bool editor_minimap = true;
  bool editor_git_markers = true;
  std::string terminal_font_family =
      "'JetBrains Mono', 'Cascadia Mono', 'DejaVu Sans Mono', Menlo, Consolas, monospace";
  std::uint32_t terminal_font_size = 14;
  std::uint32_t terminal_scrollback = 10000;
  std::string terminal_renderer = "auto";
  std::vector<std::string> explorer_exclude = {".git", ".DS_Store", ".vemi"};
  bool explorer_show_hidden = true;
  bool explorer_show_ignored = true;
  bool explorer_folders_first = true;
  bool explorer_natural_sort = true;
  bool explorer_case_sensitive_sort = false;
  bool explorer_auto_reveal = false;
  bool explorer_compact_folders = false;
  bool explorer_file_icons = true;
  bool language_tools = true;
  std::map<std::string, lsp::ServerConfig> language_servers;
  std::map<std::string, format::FormatterConfig> formatters;
  bool format_on_save = false;
  bool autosave = true;
  std::uint32_t autosave_delay_secs = 5;
  bool semantic_highlighting = true;
  bool inlay_hints = true;
  bool inlay_parameter_hints = true;
  bool inlay_type_hints = true;
  bool code_lens = true;
  bool on_type_formatting = false;
  std::map<std::string, lsp::FeatureOverride> language_feature_overrides;
  bool run_history = true;
  bool run_config_history = true;
  dap::AdapterConfig debug_adapter;
  std::string android_adb_path;
  std::string android_sdk_path;
  std::uint32_t logcat_max_entries = 50000;
  bool logcat_auto_scroll = true;
  std::string logcat_default_filter;
  std::string logcat_timestamp = "time";
  std::uint32_t logcat_font_size = 12;
  LogcatColumns logcat_columns;
  std::string logcat_export_dir;
  std::vector<std::string> logcat_filters;
  bool command_history = true;
  ClaudeIdeSettings claude_ide;
  std::string search_ripgrep_path;
  bool search_respect_ignore = true;
  bool search_hidden = false;
  std::vector<std::string> search_exclude;
  bool search_smart_case = true;
  bool search_live = true;
  std::uint32_t search_max_results = 20000;
  std::uint32_t search_max_file_mb = 16;
  bool quick_open_hidden = true;
  bool recent_files = true;
  bool search_history = false;
  AgentTaskSettings agents;
  ExternalAgentSettings external_agents;
  bool update_auto_check = true;
  std::uint32_t settings_version = 1;

  // Brings an older layout up to date: version 0 gains ".vemi" in
  // explorer_exclude (unless the exact name is there); every version becomes 1.
  void migrate();

  // The per-language value of the feature when an override for the language id
  // (compared byte for byte) sets it, else the global flag.
  bool language_feature(std::optional<std::string_view> language, LanguageFeature feature) const;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// What the program remembers of "settings.json" to notice changes made by
// others: the modification time and the size, the file's links followed.
struct SettingsStamp {
  std::int64_t modified_secs = 0;
  std::uint32_t modified_nanos = 0;  // below 1000000000
  std::uint64_t size = 0;

  friend bool operator==(const SettingsStamp&, const SettingsStamp&) = default;
};

Status read_json(const json::Node& node, ClaudeIdeSettings& out);
json::Value to_json(const ClaudeIdeSettings& settings);
Status read_json(const json::Node& node, LogcatColumns& out);
json::Value to_json(const LogcatColumns& columns);
Status read_json(const json::Node& node, AgentTaskSettings& out);
json::Value to_json(const AgentTaskSettings& settings);
Status read_json(const json::Node& node, ExternalAgentSettings& out);
json::Value to_json(const ExternalAgentSettings& settings);
Status read_json(const json::Node& node, Settings& out);
json::Value to_json(const Settings& settings);

}  // namespace vem::core::config
