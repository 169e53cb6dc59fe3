#include "editor/syntax/rope_source.h"

namespace vem::editor::syntax {

core::unicode::TextChunk RopeSource::chunk_at(std::size_t offset) const {
  const text::ChunkCursor cursor = rope_.chunk_at_byte(offset);
  return {cursor.chunk(), cursor.byte_start()};
}

}  // namespace vem::editor::syntax
