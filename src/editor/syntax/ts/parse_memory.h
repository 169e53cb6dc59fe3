#pragma once

// How much memory a parse takes: tree-sitter's allocations go through
// counters kept per thread.
//
// A parse runs wholly on the thread that called the parser, and every block
// the parser allocates or frees meanwhile is counted on that thread, so the
// change of the thread's count between the start of a parse and any moment
// inside it is exactly what that parse has grown by. Trees made on a worker
// and released on the UI thread move the two threads' counts apart, which
// does not matter: only differences taken within one parse on one thread
// are ever read.

#include <cstdint>

namespace vem::editor::syntax::ts {

// Routes tree-sitter's allocations through the counters. Runs once, before
// the first grammar is built: every use of tree-sitter starts from a
// grammar, so no thread is inside the library while the allocator changes.
void count_parser_memory();

// Bytes tree-sitter has allocated minus bytes it has freed on this thread.
std::int64_t parser_memory_on_this_thread();

}  // namespace vem::editor::syntax::ts
