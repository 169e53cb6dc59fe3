#pragma once

// The licence texts of the built-in fonts, shown on the About page's licence
// pages: each font project's copyright line and the SIL Open Font License,
// Version 1.1, as the projects publish them.

#include <string_view>

namespace vem::ui::shell {

extern const std::string_view kInterLicence;
extern const std::string_view kJetBrainsMonoLicence;

}  // namespace vem::ui::shell
