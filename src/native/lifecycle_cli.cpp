#include "native/lifecycle_cli.h"

#include <cstdio>

#include <fmt/format.h>

#include "core/json/write.h"

namespace vem::native::lifecycle {

void cli(bool json, const core::runtime::sweep::Report& report, std::string_view heading) {
  if (!json) {
    fmt::print("{}", report.to_text(heading));
    return;
  }
  // A path that cannot be written as JSON gives up the whole object.
  const core::Result<std::string> text = core::json::write(to_json(report));
  fmt::print("{}\n", text ? *text : std::string());
}

}  // namespace vem::native::lifecycle
