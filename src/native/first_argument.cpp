#include "native/first_argument.h"

#include <array>

#include "native/runtime_commands.h"

namespace vem::native {
namespace {

// In order of precedence: the auxiliary modes ("--agent-hook-relay",
// "--run-guard", "--claude-shim", "--mcp-bridge"), then the runtime commands
// ("--runtime-status", "--runtime-clean"). The auxiliary modes are not built
// yet, so their words still fall through to the option scan.
constexpr std::array<FirstArgumentProgram, 2> kPrograms{{
    {"--runtime-status", runtime_status},
    {"--runtime-clean", runtime_clean},
}};

}  // namespace

const FirstArgumentProgram* first_argument_program(std::span<const std::string> args) {
  if (args.empty()) return nullptr;
  for (const FirstArgumentProgram& program : kPrograms) {
    if (args.front() == program.word) return &program;
  }
  return nullptr;
}

}  // namespace vem::native
