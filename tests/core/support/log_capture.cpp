#include "core/support/log_capture.h"

#include "core/log/log_setup.h"

namespace vem::test {

LogCapture::LogCapture() : shared_(std::make_shared<Shared>()) {
  core::log::install(core::log::LogConfig{*core::log::Filter::parse_strict("trace"), false,
                                          [shared = shared_](std::string_view line) {
                                            std::lock_guard lock(shared->mutex);
                                            shared->lines.emplace_back(line);
                                          }});
}

LogCapture::~LogCapture() {
  // Back to silence: later tests must not write into this capture.
  core::log::install(core::log::LogConfig{*core::log::Filter::parse_strict("off"), false,
                                          [](std::string_view) {}});
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->lines;
}

bool LogCapture::contains(std::initializer_list<std::string_view> pieces) const {
  for (const std::string& line : lines()) {
    bool all = true;
    for (std::string_view piece : pieces) {
      if (line.find(piece) == std::string::npos) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

}  // namespace vem::test
