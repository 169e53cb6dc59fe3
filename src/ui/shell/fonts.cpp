#include "ui/shell/fonts.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace vem::ui::shell {
namespace {

FontData static_data(std::string_view name, std::span<const unsigned char> bytes) {
  return FontData{std::string(name), nullptr, bytes, 0};
}

FontData face_data(std::string_view name, const FontFace& face) {
  std::span<const unsigned char> bytes;
  if (face.bytes) bytes = std::span<const unsigned char>(face.bytes->data(), face.bytes->size());
  return FontData{std::string(name), face.bytes, bytes, face.index};
}

constexpr std::size_t kShortestFontFile = 100;

std::string user_name(std::string_view family) {
  return "user-" + std::string(family);
}

}  // namespace

std::vector<FamilyList> family_lists(const LoadedFaces& loaded,
                                     const std::vector<std::string>& fallbacks) {
  const std::string inter(kInter), medium(kInterMedium), mono(kJetBrainsMono),
      bold(kJetBrainsMonoBold), italic(kJetBrainsMonoItalic);
  const std::string editor = user_name(kEditorFamily), terminal = user_name(kTerminalFamily),
                    terminal_bold = user_name(kTerminalBold),
                    terminal_italic = user_name(kTerminalItalic);
  std::vector<FamilyList> lists = {
      {std::string(kProportional), {inter, mono}},    {std::string(kUiMedium), {medium, inter}},
      {std::string(kMonospace), {mono, inter}},       {std::string(kMonoBold), {bold, mono}},
      {std::string(kMonoItalic), {italic, mono}},     {std::string(kEditorFamily), {mono, inter}},
      {std::string(kTerminalFamily), {mono, inter}},  {std::string(kTerminalBold), {bold, mono}},
      {std::string(kTerminalItalic), {italic, mono}},
  };
  if (loaded.editor) lists[5].fonts.insert(lists[5].fonts.begin(), editor);
  if (loaded.terminal) {
    lists[6].fonts.insert(lists[6].fonts.begin(), terminal);
    lists[7].fonts = {terminal, mono};
    if (loaded.terminal_bold) lists[7].fonts.insert(lists[7].fonts.begin(), terminal_bold);
    lists[8].fonts = {terminal, mono};
    if (loaded.terminal_italic) lists[8].fonts.insert(lists[8].fonts.begin(), terminal_italic);
  }
  for (FamilyList& list : lists) {
    for (const std::string& fallback : fallbacks) {
      if (std::find(list.fonts.begin(), list.fonts.end(), fallback) == list.fonts.end())
        list.fonts.push_back(fallback);
    }
  }
  return lists;
}

Fonts::Fonts(BuiltinFonts builtin, std::vector<FontData> fallbacks)
    : builtin_{static_data(kInter, builtin.inter), static_data(kInterMedium, builtin.inter_medium),
               static_data(kJetBrainsMono, builtin.mono),
               static_data(kJetBrainsMonoBold, builtin.mono_bold),
               static_data(kJetBrainsMonoItalic, builtin.mono_italic)},
      fallbacks_(std::move(fallbacks)) {}

void Fonts::set_large(const FontFace& face) {
  fallbacks_.push_back(face_data(kFallbackLarge, face));
}

bool Fonts::follow(workbench::session::FontState& state, ImFontAtlas* atlas) {
  if (installed_changes_ == state.changes) return false;
  installed_changes_ = state.changes;
  if (std::optional<FontFace> large = std::exchange(state.fallback, std::nullopt))
    set_large(*large);
  install(atlas, state.editor.get(), state.terminal.get());
  return true;
}

void Fonts::install(ImFontAtlas* atlas, const FontFamilyData* editor,
                    const FontFamilyData* terminal) {
  std::vector<FontData> loaded;
  LoadedFaces faces;
  if (editor != nullptr) {
    loaded.push_back(face_data(user_name(kEditorFamily), editor->regular));
    faces.editor = true;
  }
  if (terminal != nullptr) {
    loaded.push_back(face_data(user_name(kTerminalFamily), terminal->regular));
    faces.terminal = true;
    if (terminal->bold) {
      loaded.push_back(face_data(user_name(kTerminalBold), *terminal->bold));
      faces.terminal_bold = true;
    }
    if (terminal->italic) {
      loaded.push_back(face_data(user_name(kTerminalItalic), *terminal->italic));
      faces.terminal_italic = true;
    }
  }

  std::map<std::string, const FontData*, std::less<>> by_name;
  std::vector<std::string> fallback_names;
  for (const FontData& data : builtin_)
    by_name.emplace(data.name, &data);
  for (const FontData& data : fallbacks_) {
    if (by_name.emplace(data.name, &data).second) fallback_names.push_back(data.name);
  }
  for (const FontData& data : loaded)
    by_name.emplace(data.name, &data);

  atlas->ClearFonts();
  FamilyFonts families;
  for (const FamilyList& list : family_lists(faces, fallback_names)) {
    ImFont* font = nullptr;
    for (const std::string& name : list.fonts) {
      const auto found = by_name.find(name);
      // ImGui refuses (by assertion) data too short to be a font file.
      if (found == by_name.end() || found->second->bytes.size() <= kShortestFontFile) continue;
      const FontData& data = *found->second;
      ImFontConfig config;
      config.FontDataOwnedByAtlas = false;
      config.FontNo = static_cast<int>(data.index);
      config.MergeMode = font != nullptr;
      std::snprintf(config.Name, sizeof config.Name, "%s/%s", list.family.c_str(), name.c_str());
      ImFont* added =
          atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(data.bytes.data()),
                                      static_cast<int>(data.bytes.size()), 0.0f, &config);
      if (font == nullptr) font = added;
    }
    if (font != nullptr) families.emplace(list.family, font);
  }
  // The old loaded faces are released only now that the atlas no longer
  // refers to them.
  loaded_ = std::move(loaded);
  families_ = std::move(families);
  if (auto proportional = families_.find(kProportional); proportional != families_.end())
    ImGui::GetIO().FontDefault = proportional->second;
}

}  // namespace vem::ui::shell
