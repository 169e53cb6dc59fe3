#pragma once

// The About view: a modal layer that names the program, its version and
// platform and where its configuration lives, states which fonts are built in
// and under which licence, and shows each built-in font's licence on a page of
// its own. The root view keeps one AboutView per window and opens and closes
// the layer.

#include <cstdint>
#include <string>
#include <string_view>

#include "imgui.h"

namespace vem::ui::shell {

enum class AboutPage : std::uint8_t { About = 0, InterLicence = 1, JetBrainsMonoLicence = 2 };

// The panel's size in a window of `window` points: the window less 40 points
// each way, at most 680 by 520 and at least 240 by 200 (it may then overflow
// a small window).
ImVec2 about_panel_size(ImVec2 window);

// The line "Version {version} · {os} ({arch})" of this build.
std::string about_version_line();

class AboutView {
 public:
  AboutPage page() const { return page_; }

  // Draws the layer over the whole main viewport: the scrim, then the centred
  // panel with its page buttons, Close and the page. `config_dir` is the
  // configuration folder shown. True when Close was pressed.
  bool ui(std::string_view config_dir);

 private:
  AboutPage page_ = AboutPage::About;
};

// Shows a licence text wrapped to the available width.
void licence(std::string_view text);

}  // namespace vem::ui::shell
