// How a window changes the settings and the theme, and takes them in.

#include <string_view>
#include <utility>

#include "core/config/settings_rules.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {

ThemeId Workbench::theme() const {
  return theme_from_key(settings_.theme).value_or(ThemeId::HighContrastDark);
}

bool Workbench::set_theme(ThemeId theme, Instant now) {
  const std::string_view key = theme_key(theme);
  if (settings_.theme == key) return false;
  return update_settings([key](core::config::Settings& settings) { settings.theme = key; }, now);
}

bool Workbench::apply_settings(core::config::Settings settings, Instant now) {
  core::config::Settings normal = core::config::settings::normalized(std::move(settings));
  core::Result<std::uint64_t> revision = shared_.set_settings(normal);
  if (!revision) return settings_saved(core::fail(revision.error()), now);
  return settings_saved(std::pair{std::move(normal), *revision}, now);
}

bool Workbench::update_settings(const std::function<void(core::config::Settings&)>& change,
                                Instant now) {
  return settings_saved(shared_.update_settings(change), now);
}

bool Workbench::toggle_setting(std::string_view key, Instant now) {
  using Flag = bool core::config::Settings::*;
  static constexpr std::pair<std::string_view, Flag> kToggles[] = {
      {"semanticHighlighting", &core::config::Settings::semantic_highlighting},
      {"inlayHints", &core::config::Settings::inlay_hints},
      {"codeLens", &core::config::Settings::code_lens},
      {"editorMinimap", &core::config::Settings::editor_minimap},
      {"editorWordWrap", &core::config::Settings::editor_word_wrap},
  };
  for (const auto& [name, flag] : kToggles) {
    if (name != key) continue;
    const bool value = !(settings_.*flag);
    return update_settings([&](core::config::Settings& s) { s.*flag = value; }, now);
  }
  return false;
}

bool Workbench::apply_keymap(const std::function<bool(core::config::KeymapEntries&)>& edit,
                             Instant now) {
  core::Result<std::uint64_t> saved = shared_.update_user_keymap(edit);
  if (!saved) {
    notify(notify::kError, "Could not save the key bindings: " + saved.error().to_string(), now);
    return false;
  }
  follow_shared_keymap();
  return true;
}

bool Workbench::settings_saved(core::Result<std::pair<core::config::Settings, std::uint64_t>> saved,
                               Instant now) {
  if (!saved) {
    notify(notify::kError, "Could not save settings: " + saved.error().to_string(), now);
    return false;
  }
  // The window keeps the stamp, so its own tick does not take the change again.
  settings_revision_ = saved->second;
  use_settings(std::move(saved->first));
  return true;
}

void Workbench::use_settings(core::config::Settings settings) {
  if (settings.editor_font_family != settings_.editor_font_family ||
      settings.terminal_font_family != settings_.terminal_font_family) {
    fonts_flag_ = true;
  }
  // New server entries, or language tools switched, start over.
  const bool servers_changed = settings.language_tools != settings_.language_tools ||
                               settings.language_servers != settings_.language_servers;
  const bool catalogue_changed = settings.quick_open_hidden != settings_.quick_open_hidden ||
                                 settings.search_exclude != settings_.search_exclude ||
                                 settings.explorer_exclude != settings_.explorer_exclude;
  search_.search_settings_changed(settings_, settings);
  const core::config::Settings before = std::exchange(settings_, std::move(settings));
  if (servers_changed) stop_languages();
  if (catalogue_changed && catalogue_.catalog()) start_catalog();
  explorer_uses_settings(before);
}

}  // namespace vem::workbench::session
