#include "core/process/search_path.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "core/log/log.h"
#include "core/process/thread_start.h"

namespace vem::core::process::search_path {
namespace {

constexpr std::string_view kTarget = "vem_core::search_path";

std::once_flag g_once;
std::atomic<bool> g_set{false};

std::string& stored() {
  static std::string value;
  return value;
}

// Two entries are the same folder when their components are: "/usr//bin/",
// "/usr/./bin" and "/usr/bin" are one.
std::vector<std::string> components(std::string_view entry) {
  std::vector<std::string> parts;
  for (const auto& part : std::filesystem::path(entry)) {
    const std::string text = part.string();
    if (text.empty() || text == ".") continue;
    parts.push_back(text);
  }
  return parts;
}

}  // namespace

std::vector<std::string_view> entries(std::string_view path_value) {
  std::vector<std::string_view> found;
  std::size_t start = 0;
  while (start <= path_value.size()) {
    std::size_t end = path_value.find(':', start);
    if (end == std::string_view::npos) end = path_value.size();
    found.push_back(path_value.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

std::string clean(std::string_view path_value) {
  std::vector<std::vector<std::string>> seen;
  std::string out;
  for (const std::string_view entry : entries(path_value)) {
    if (entry.empty() || entry.front() != '/') continue;
    auto parts = components(entry);
    bool repeated = false;
    for (const auto& earlier : seen) {
      if (earlier == parts) {
        repeated = true;
        break;
      }
    }
    if (repeated) continue;
    seen.push_back(std::move(parts));
    if (!out.empty()) out.push_back(':');
    out.append(entry);
  }
  return out;
}

std::string compute() {
  const char* value = std::getenv("PATH");
  return clean(value != nullptr ? std::string_view(value) : std::string_view());
}

const std::string& get() {
  std::call_once(g_once, [] {
    stored() = compute();
    g_set.store(true, std::memory_order_release);
  });
  return stored();
}

JoiningThread resolve_in_background() {
  if (g_set.load(std::memory_order_acquire)) return {};
  Result<std::thread> started = start_thread("search-path", [] { get(); });
  if (!started) {
    log::warn(kTarget, "cannot start the search path thread; resolving on first use",
              {log::field("error", started.error())});
    return {};
  }
  return JoiningThread(std::move(*started));
}

}  // namespace vem::core::process::search_path
