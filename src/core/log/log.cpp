#include "core/log/log.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "core/error/core_error.h"
#include "core/log/log_line.h"
#include "core/log/log_setup.h"
#include "core/unicode/utf8.h"

namespace vem::core::log {
namespace {

struct State {
  Filter filter;
  bool color = true;
  LineOutput output;
};

std::atomic<const State*> g_state{nullptr};

// Installed states stay alive for the life of the process: a thread may still
// be reading the previous one while a test installs the next.
std::mutex g_states_mutex;
// Never destroyed either: the threads that the process joins at its exit may
// still log while it exits.
std::vector<std::unique_ptr<State>>& installed_states() {
  static auto* states = new std::vector<std::unique_ptr<State>>();
  return *states;
}

LineOutput stderr_output() {
  auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  auto logger = std::make_shared<spdlog::logger>("vemi", sink);
  logger->set_pattern("%v");
  logger->set_level(spdlog::level::trace);
  logger->flush_on(spdlog::level::trace);
  return [logger](std::string_view line) { logger->info("{}", line); };
}

}  // namespace

Field field(std::string_view name, std::string_view value) {
  return Field{name, std::string(value)};
}
Field field(std::string_view name, const char* value) {
  return Field{name, std::string(value ? value : "")};
}
Field field(std::string_view name, const std::string& value) {
  return Field{name, value};
}
Field field(std::string_view name, bool value) {
  return Field{name, value ? "true" : "false"};
}
Field field(std::string_view name, double value) {
  return Field{name, fmt::format("{}", value)};
}
Field field(std::string_view name, const CoreError& error) {
  return Field{name, error.to_string()};
}

bool enabled(Level level, std::string_view target) {
  const State* state = g_state.load(std::memory_order_acquire);
  return state != nullptr && state->filter.enabled(level, target);
}

void write(Level level, std::string_view target, std::string_view message,
           std::initializer_list<Field> fields) {
  const State* state = g_state.load(std::memory_order_acquire);
  if (state == nullptr || !state->filter.enabled(level, target)) return;
  state->output(
      format_line(std::chrono::system_clock::now(), level, target, message, fields, state->color));
}

EnvLookup process_env() {
  return os::process_environment;
}

Filter filter_from_env(const EnvLookup& env) {
  for (std::string_view name : {"VEMI_LOG", "VEM_IDE_LOG"}) {
    const auto value = env(name);
    if (!value || !unicode::is_valid_utf8(*value)) continue;
    if (auto filter = Filter::parse_strict(*value)) return std::move(*filter);
  }
  return Filter::default_filter();
}

bool color_from_env(const EnvLookup& env) {
  const auto value = env("NO_COLOR");
  if (!value || value->empty() || !unicode::is_valid_utf8(*value)) return true;
  return false;
}

void install(LogConfig config) {
  auto state = std::make_unique<State>();
  state->filter = std::move(config.filter);
  state->color = config.color;
  state->output = config.output ? std::move(config.output) : stderr_output();
  std::lock_guard lock(g_states_mutex);
  g_state.store(state.get(), std::memory_order_release);
  installed_states().push_back(std::move(state));
}

void install_from_env() {
  const EnvLookup env = process_env();
  install(LogConfig{filter_from_env(env), color_from_env(env), {}});
}

}  // namespace vem::core::log
