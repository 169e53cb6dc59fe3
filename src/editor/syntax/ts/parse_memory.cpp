#include "editor/syntax/ts/parse_memory.h"

#include <cstdlib>
#include <mutex>

#include <malloc.h>
#include <tree_sitter/api.h>

namespace vem::editor::syntax::ts {

namespace {

// The sizes are malloc's usable sizes, which free and realloc can tell
// again without a header of our own.
thread_local std::int64_t net_bytes = 0;

// tree-sitter never checks for a failed allocation; like its own allocator,
// stop here rather than let it write through a null pointer.
void* checked(void* block, std::size_t size) {
  if (!block && size > 0) std::abort();
  return block;
}

std::int64_t usable(void* block) {
  return static_cast<std::int64_t>(malloc_usable_size(block));
}

void* counted_malloc(std::size_t size) {
  void* block = checked(std::malloc(size), size);
  net_bytes += usable(block);
  return block;
}

void* counted_calloc(std::size_t count, std::size_t size) {
  void* block = checked(std::calloc(count, size), count * size);
  net_bytes += usable(block);
  return block;
}

void* counted_realloc(void* old, std::size_t size) {
  const std::int64_t before = usable(old);
  void* block = checked(std::realloc(old, size), size);
  net_bytes += usable(block) - before;
  return block;
}

void counted_free(void* block) {
  net_bytes -= usable(block);
  std::free(block);
}

}  // namespace

void count_parser_memory() {
  static std::once_flag once;
  std::call_once(once, [] {
    ts_set_allocator(counted_malloc, counted_calloc, counted_realloc, counted_free);
  });
}

std::int64_t parser_memory_on_this_thread() {
  return net_bytes;
}

}  // namespace vem::editor::syntax::ts
