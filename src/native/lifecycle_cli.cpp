#include "native/lifecycle_cli.h"

#include <cstdio>

#include <fmt/format.h>

#include "core/json/write.h"

namespace vem::native::lifecycle {

bool cli(bool json, const core::runtime::sweep::Report& report, std::string_view heading) {
  if (!json) {
    fmt::print("{}", report.to_text(heading));
    return true;
  }
  const core::Result<std::string> text = core::json::write(to_json(report));
  if (!text) {
    std::fflush(stdout);
    fmt::print(stderr, "vemi: cannot write the report as JSON: {}\n", text.error().to_string());
    return false;
  }
  fmt::print("{}\n", *text);
  return true;
}

}  // namespace vem::native::lifecycle
