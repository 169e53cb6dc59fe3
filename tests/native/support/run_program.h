#pragma once

// Runs a program as a child process and collects what it wrote and how it
// ended, so tests can check an executable byte for byte.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vem::test {

struct ProgramRun {
  std::string out;
  std::string err;
  int exit_status = -1;  // -1 when ended by a signal
  int signal = 0;
};

// Runs program with args (after the program name) and env as its whole
// environment, to which the sanitizer option variables of the test process are
// added so an instrumented child reports the same way. The child reads
// stdin_text, then the end of input, and starts in directory (empty: the
// test's own working directory). A child that cannot be started fails the test.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {},
                       const std::filesystem::path& directory = {},
                       const std::string& stdin_text = {});

// What the program writes when started without a display to open a window on.
inline const std::string kNoWindowError = "vemi: failed to start: x11,wayland not available\n";

}  // namespace vem::test
