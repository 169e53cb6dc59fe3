#include "native/first_argument.h"

#include <array>

#include "core/run/guard/run_guard.h"

namespace vem::native {
namespace {

// In order of precedence: the auxiliary modes ("--agent-hook-relay",
// "--run-guard", "--claude-shim", "--mcp-bridge"), then the runtime commands
// ("--runtime-status", "--runtime-clean"). A word whose program is not built
// yet still falls through to the option scan.
constexpr std::array<FirstArgumentProgram, 1> kPrograms{{
    {"--run-guard", &core::run::guard::run_guard},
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
