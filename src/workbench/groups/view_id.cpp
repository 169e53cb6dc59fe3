#include "workbench/groups/view_id.h"

#include <atomic>

namespace vem::workbench::groups {
namespace {

std::atomic<std::uint64_t> g_next_view{1};

}  // namespace

std::uint64_t next_view() {
  return g_next_view.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vem::workbench::groups
