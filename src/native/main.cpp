// The entry of the executable `vemi`: the desktop application, the auxiliary
// programs other processes start through it, and its printing options.

#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/update/availability.h"
#include "core/update/build_identity.h"
#include "native/command_line.h"
#include "native/first_argument.h"
#include "native/printed_texts.h"
#include "native/startup.h"

int main(int argc, char** argv) {
  using namespace vem;

  // Arguments are kept as the bytes they arrived as.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

  if (const native::FirstArgumentProgram* program = native::first_argument_program(args)) {
    return program->run(args);
  }

  const native::OptionScan scan = native::scan_options(args);
  const core::update::BuildIdentity& identity = core::update::BuildIdentity::compiled();
  switch (scan.action) {
    case native::OptionAction::PrintVersion:
      fmt::print("{}", native::version_line(identity));
      return 0;
    case native::OptionAction::PrintHelp:
      fmt::print("{}", native::help_text());
      return 0;
    case native::OptionAction::PrintBuildInfo:
      fmt::print("{}", native::build_info(identity, core::update::Availability::current()));
      return 0;
    case native::OptionAction::Refuse:
      fmt::print(stderr, "vemi: unknown option {} (try --help)\n", scan.refused);
      return 2;
    case native::OptionAction::Start:
      break;
  }
  return native::run_application(args);
}
