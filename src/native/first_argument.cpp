#include "native/first_argument.h"

#include <array>

namespace vem::native {
namespace {

// In order of precedence: the auxiliary modes ("--agent-hook-relay",
// "--run-guard", "--claude-shim", "--mcp-bridge"), then the runtime commands
// ("--runtime-status", "--runtime-clean"). None of them is built yet, so each
// of those words still falls through to the option scan.
constexpr std::array<FirstArgumentProgram, 0> kPrograms{};

}  // namespace

const FirstArgumentProgram* first_argument_program(std::span<const std::string> args) {
  if (args.empty()) return nullptr;
  for (const FirstArgumentProgram& program : kPrograms) {
    if (args.front() == program.word) return &program;
  }
  return nullptr;
}

}  // namespace vem::native
