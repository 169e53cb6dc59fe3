#pragma once

// While the "Select Theme" picker is open, the window shows the highlighted
// theme; it becomes the setting only when accepted.

#include <optional>

#include "workbench/app/commands/layout/theme_id.h"
#include "workbench/picker/picker.h"

namespace vem::workbench::picker {

// The highlighted theme of an open theme picker, else `current`.
ThemeId previewed_theme(const std::optional<Picker>& open, ThemeId current);

}  // namespace vem::workbench::picker
