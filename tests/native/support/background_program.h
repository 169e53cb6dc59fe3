#pragma once

// Outside programs a test keeps running beside it: the built executable under
// test, a virtual X display, a session bus, a keyring. Each is ended (SIGTERM,
// then SIGKILL) and reaped when its handle goes.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace vem::test {

// The path of a program on PATH, or none when it is not installed.
std::optional<std::filesystem::path> find_program(const std::string& name);

class BackgroundProgram {
 public:
  // Starts program with args and env as its whole environment (the sanitizer
  // variables of the test are added unless env names them). Standard output
  // and error go to files in `logs`, standard input reads stdin_text. A child
  // that cannot be started fails the test.
  BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env,
                    const std::filesystem::path& logs, const std::string& stdin_text = {});
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int number) const;
  // The exit status, or 128 + the signal number; none when it did not end in time.
  std::optional<int> wait(std::chrono::seconds limit = std::chrono::seconds(30));
  bool running();

  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path out_;
  std::filesystem::path err_;
};

// Waits, checking every 20 ms, until the condition holds; false after the limit.
// The limit is generous: a sanitized window starting on a machine whose every
// core runs a test takes many seconds, and only a failing test waits it out.
bool wait_until(const std::function<bool()>& condition,
                std::chrono::seconds limit = std::chrono::seconds(90));

// Runs a program to its end and gives its standard output (empty on failure).
std::string output_of(const std::vector<std::string>& command,
                      const std::map<std::string, std::string>& env);

}  // namespace vem::test
