#pragma once

// The system clipboard and the PRIMARY selection, through SDL on the UI
// thread. SDL offers no access from other threads, so these calls are made
// where the window's frame runs; a clipboard owner that is slow to answer
// holds that frame up. Each answers at once, on the calling thread.

#include <optional>
#include <string>

#include "native/desktop/answer.h"

namespace vem::native::desktop {

// The CLIPBOARD text, or none when it is empty or holds no text.
void read_clipboard(Answer<std::optional<std::string>> answer);
// Offers the text as the PRIMARY selection.
void set_primary_selection(const std::string& text);
// The PRIMARY text, or none.
void read_primary_selection(Answer<std::optional<std::string>> answer);

}  // namespace vem::native::desktop
