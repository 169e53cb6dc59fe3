#pragma once

// The one capabilities object the client declares to every language server,
// whatever the settings, project, language or server.

#include "core/json/value.h"

namespace vem::core::lsp {

json::Value client_capabilities();

}  // namespace vem::core::lsp
