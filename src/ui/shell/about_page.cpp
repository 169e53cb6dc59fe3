#include "ui/shell/about_page.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/update/build_identity.h"
#include "ui/shell/family_fonts.h"
#include "ui/shell/font_licences.h"
#include "ui/shell/theme.h"

namespace vem::ui::shell {
namespace {

constexpr std::string_view kFontsNote =
    "vemi includes the Inter typeface (Regular and Medium) by The Inter Project Authors and "
    "JetBrains Mono NL (Regular, Bold and Italic) by The JetBrains Mono Project Authors. Both "
    "are licensed under the SIL Open Font License, Version 1.1; the licence texts are on the "
    "other pages of this view. The font files are included unchanged.";
constexpr std::string_view kOtherFontsNote =
    "Fonts for scripts and symbols the bundled fonts lack, and any font family named in the "
    "settings, are read from the fonts installed on this system. They are not part of vemi.";

void wrapped(std::string_view text, float size, Slot colour) {
  ImGui::PushFont(nullptr, size);
  ImGui::PushStyleColor(ImGuiCol_Text, current()[colour].vec4());
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

// A page button: the primary style for the page shown, else the plain one.
bool page_button(const char* label, bool primary) {
  const Theme& theme = current();
  const Slot fill = primary ? Slot::primary_button_fill : Slot::button_fill;
  const Slot hover = primary ? Slot::primary_button_hover_fill : Slot::button_hover_fill;
  const Slot border = primary ? Slot::primary_button_border : Slot::button_border;
  const Slot label_colour = primary ? Slot::primary_button_label : Slot::button_label;
  ImGui::PushStyleColor(ImGuiCol_Button, theme[fill].vec4());
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, theme[hover].vec4());
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, theme[hover].vec4());
  ImGui::PushStyleColor(ImGuiCol_Border, theme[border].vec4());
  ImGui::PushStyleColor(ImGuiCol_Text, theme[label_colour].vec4());
  const bool pressed = ImGui::Button(label);
  ImGui::PopStyleColor(5);
  return pressed;
}

void about_body(std::string_view config_dir) {
  const Theme& theme = current();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.0f, 6.0f));
  ImGui::PushFont(family_font(kUiMedium), kHeadingTextSize);
  ImGui::PushStyleColor(ImGuiCol_Text, theme[Slot::text_strong].vec4());
  const float row_top = ImGui::GetCursorPosY();
  ImGui::TextUnformatted("vemi");
  ImGui::SetCursorPosY(std::max(ImGui::GetCursorPosY(), row_top + 30.0f));
  ImGui::PopStyleColor();
  ImGui::PopFont();

  wrapped(about_version_line(), kBodyTextSize, Slot::text);
  wrapped("Configuration: " + std::string(config_dir), kBodyTextSize, Slot::text_weak);
  ImGui::Dummy(ImVec2(0.0f, 10.0f));
  wrapped("Bundled fonts", kBodyTextSize, Slot::text);
  wrapped(kFontsNote, kBodyTextSize, Slot::text_weak);
  ImGui::Dummy(ImVec2(0.0f, 10.0f));
  wrapped("Other fonts", kBodyTextSize, Slot::text);
  wrapped(kOtherFontsNote, kBodyTextSize, Slot::text_weak);
  ImGui::PopStyleVar();
}

}  // namespace

ImVec2 about_panel_size(ImVec2 window) {
  return ImVec2(std::clamp(window.x - 40.0f, 240.0f, 680.0f),
                std::clamp(window.y - 40.0f, 200.0f, 520.0f));
}

std::string about_version_line() {
  const core::update::BuildIdentity& build = core::update::BuildIdentity::compiled();
  return fmt::format("Version {} \u00b7 linux ({})", build.version,
                     core::update::arch_name(build.arch));
}

void licence(std::string_view text) {
  wrapped(text, kSmallTextSize, Slot::text);
}

bool AboutView::ui(std::string_view config_dir) {
  const Theme& theme = current();
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, theme[Slot::modal_scrim].vec4());
  constexpr ImGuiWindowFlags kLayer = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoScrollWithMouse;
  ImGui::Begin("##about-layer", nullptr, kLayer);
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);

  const ImVec2 size = about_panel_size(viewport->Size);
  ImGui::SetCursorScreenPos(ImVec2(viewport->Pos.x + (viewport->Size.x - size.x) / 2.0f,
                                   viewport->Pos.y + (viewport->Size.y - size.y) / 2.0f));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, theme[Slot::modal_bg].vec4());
  ImGui::PushStyleColor(ImGuiCol_Border, theme[Slot::border].vec4());
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16.0f, 16.0f));
  ImGui::BeginChild("##about-panel", size,
                    ImGuiChildFlags_Borders | ImGuiChildFlags_AlwaysUseWindowPadding,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);

  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.0f, 6.0f));
  const struct {
    const char* label;
    AboutPage page;
  } pages[] = {{"About", AboutPage::About},
               {"Inter licence", AboutPage::InterLicence},
               {"JetBrains Mono licence", AboutPage::JetBrainsMonoLicence}};
  for (const auto& entry : pages) {
    if (entry.page != AboutPage::About) ImGui::SameLine();
    if (page_button(entry.label, page_ == entry.page)) page_ = entry.page;
  }
  ImGui::SameLine();
  const bool close = page_button("Close", false);
  ImGui::PopStyleVar();

  ImGui::BeginChild("##about-body", ImVec2(0.0f, 0.0f));
  switch (page_) {
    case AboutPage::About:
      about_body(config_dir);
      break;
    case AboutPage::InterLicence:
      licence(kInterLicence);
      break;
    case AboutPage::JetBrainsMonoLicence:
      licence(kJetBrainsMonoLicence);
      break;
  }
  ImGui::EndChild();
  ImGui::EndChild();
  ImGui::End();
  return close;
}

}  // namespace vem::ui::shell
