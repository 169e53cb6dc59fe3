#include "core/unicode/chunk_utext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <unicode/utf16.h>

#include "core/unicode/utf8.h"
#include "core/unicode/utf8_scan.h"

namespace vem::core::unicode::detail {
namespace {

// ICU sees the text through a window of a few dozen bytes converted to UTF-16,
// refilled from the pieces as it moves; a cluster boundary rarely needs more
// than one or two windows.
constexpr std::size_t kWindowBytes = 64;
// Windows hold whole scalars (at most 3 bytes beyond the budget), and no
// scalar takes more UTF-16 units than UTF-8 bytes.
constexpr std::size_t kMaxUnits = kWindowBytes + 4;

// Lives in the UText's extra storage, which ICU copies along with a clone.
struct Window {
  const ChunkedText* source;
  std::size_t base;
  std::int64_t length;
  UChar units[kMaxUnits];
  // Byte offset from the window's start of the scalar each unit belongs to;
  // natives[chunkLength] is the window's byte length.
  std::uint32_t natives[kMaxUnits + 1];
};

Window& window_of(const UText* ut) {
  return *static_cast<Window*>(ut->pExtra);
}

// The bytes of one piece that lie inside the view, with the native index of
// their first byte.
struct Slice {
  std::string_view bytes;
  std::int64_t native_start = 0;
};

// The slice holding the byte at `native`; empty when the piece given for it does
// not hold it.
Slice slice_at(const Window& window, std::int64_t native) {
  const std::size_t absolute = window.base + static_cast<std::size_t>(native);
  const TextChunk piece = window.source->chunk_at(absolute);
  const std::size_t piece_end = piece.start + piece.text.size();
  if (piece.start > absolute || piece_end <= absolute) return {};
  const std::size_t from = std::max(piece.start, window.base);
  const std::size_t to = std::min(piece_end, window.base + static_cast<std::size_t>(window.length));
  return {piece.text.substr(from - piece.start, to - from),
          static_cast<std::int64_t>(from - window.base)};
}

// Converts the scalars of slice bytes [from, limit) to the chunk; the last one
// may run past limit.
void fill(UText* ut, const Slice& slice, std::size_t from, std::size_t limit) {
  Window& window = window_of(ut);
  std::int32_t count = 0;
  std::int32_t ascii_prefix = 0;
  std::size_t offset = from;
  while (offset < limit) {
    const RawScalar raw = decode_raw(slice.bytes, offset);
    const UChar32 scalar = raw.scalar < 0 ? static_cast<UChar32>(kReplacementChar) : raw.scalar;
    const auto native = static_cast<std::uint32_t>(offset - from);
    if (scalar <= 0xFFFF) {
      window.units[count] = static_cast<UChar>(scalar);
      window.natives[count++] = native;
    } else {
      window.units[count] = U16_LEAD(scalar);
      window.natives[count++] = native;
      window.units[count] = U16_TRAIL(scalar);
      window.natives[count++] = native;
    }
    if (ascii_prefix == count - 1 && scalar < 0x80) ascii_prefix = count;
    offset += raw.length;
  }
  window.natives[count] = static_cast<std::uint32_t>(offset - from);
  ut->chunkContents = window.units;
  ut->chunkLength = count;
  ut->chunkNativeStart = slice.native_start + static_cast<std::int64_t>(from);
  ut->chunkNativeLimit = slice.native_start + static_cast<std::int64_t>(offset);
  ut->nativeIndexingLimit = ascii_prefix;
}

// A piece that breaks its promise still must not stall ICU: the byte reads as
// one U+FFFD.
void fill_missing(UText* ut, std::int64_t native) {
  Window& window = window_of(ut);
  window.units[0] = static_cast<UChar>(kReplacementChar);
  window.natives[0] = 0;
  window.natives[1] = 1;
  ut->chunkContents = window.units;
  ut->chunkLength = 1;
  ut->chunkNativeStart = native;
  ut->chunkNativeLimit = native + 1;
  ut->nativeIndexingLimit = 0;
}

// Loads a chunk that starts with the scalar holding `native` (< length).
void load_from(UText* ut, std::int64_t native) {
  const Slice slice = slice_at(window_of(ut), native);
  if (slice.bytes.empty()) return fill_missing(ut, native);
  const std::size_t start =
      scalar_start(slice.bytes, static_cast<std::size_t>(native - slice.native_start));
  fill(ut, slice, start, std::min(slice.bytes.size(), start + kWindowBytes));
}

// Loads a chunk that ends with the scalar holding `native` - 1 (native > 0).
void load_before(UText* ut, std::int64_t native) {
  const Slice slice = slice_at(window_of(ut), native - 1);
  if (slice.bytes.empty()) return fill_missing(ut, native - 1);
  const std::size_t last =
      scalar_start(slice.bytes, static_cast<std::size_t>(native - 1 - slice.native_start));
  const std::size_t end = last + decode_utf8(slice.bytes, last).length;
  const std::size_t start = end > kWindowBytes ? scalar_start(slice.bytes, end - kWindowBytes) : 0;
  fill(ut, slice, start, end);
}

// Chunk offset of a native index inside the chunk; an index inside a scalar
// gives the scalar's first unit.
std::int32_t offset_in_chunk(const UText* ut, std::int64_t native) {
  const auto relative = native - ut->chunkNativeStart;
  if (relative <= ut->nativeIndexingLimit) return static_cast<std::int32_t>(relative);
  const Window& window = window_of(ut);
  const std::uint32_t* end = window.natives + ut->chunkLength + 1;
  const std::uint32_t* found =
      std::lower_bound(window.natives, end, static_cast<std::uint32_t>(relative));
  auto index = static_cast<std::int32_t>(found - window.natives);
  if (found == end || *found != static_cast<std::uint32_t>(relative)) {
    --index;
    if (index > 0 && U16_IS_TRAIL(window.units[index])) --index;
  }
  return index;
}

UBool access(UText* ut, int64_t index, UBool forward) {
  const std::int64_t length = window_of(ut).length;
  index = std::clamp<std::int64_t>(index, 0, length);
  if (forward) {
    if (index >= ut->chunkNativeStart && index < ut->chunkNativeLimit) {
      ut->chunkOffset = offset_in_chunk(ut, index);
      return true;
    }
    if (index == length) {
      if (ut->chunkNativeLimit != length) load_before(ut, length);
      ut->chunkOffset = ut->chunkLength;
      return false;
    }
    load_from(ut, index);
  } else {
    if (index > ut->chunkNativeStart && index <= ut->chunkNativeLimit) {
      ut->chunkOffset = offset_in_chunk(ut, index);
      return true;
    }
    if (index == 0) {
      if (ut->chunkNativeStart != 0) load_from(ut, 0);
      ut->chunkOffset = 0;
      return false;
    }
    load_before(ut, index);
  }
  ut->chunkOffset = offset_in_chunk(ut, index);
  return true;
}

int64_t native_length(UText* ut) {
  return window_of(ut).length;
}

UText* clone(UText* dest, const UText* source, UBool deep, UErrorCode* status) {
  if (U_FAILURE(*status)) return dest;
  if (deep) {
    *status = U_UNSUPPORTED_ERROR;
    return dest;
  }
  dest = utext_setup(dest, source->extraSize, status);
  if (U_FAILURE(*status)) return dest;
  // Copy every field but the ones utext_setup gave the destination for its own
  // storage, then point the chunk at the destination's copy of the window.
  void* const extra = dest->pExtra;
  const std::int32_t flags = dest->flags;
  const std::int32_t extra_size = dest->extraSize;
  std::memcpy(static_cast<void*>(dest), source, sizeof(UText));
  dest->pExtra = extra;
  dest->flags = flags;
  dest->extraSize = extra_size;
  std::memcpy(extra, source->pExtra, sizeof(Window));
  dest->chunkContents = window_of(dest).units;
  return dest;
}

int64_t map_offset_to_native(const UText* ut) {
  return ut->chunkNativeStart + window_of(ut).natives[ut->chunkOffset];
}

int32_t map_native_index_to_utf16(const UText* ut, int64_t native) {
  return offset_in_chunk(ut, native);
}

// Break iterators only read, so the writing and extracting entries stay empty.
const UTextFuncs kFuncs = {
    sizeof(UTextFuncs),
    0,
    0,
    0,
    clone,
    native_length,
    access,
    nullptr,
    nullptr,
    nullptr,
    map_offset_to_native,
    map_native_index_to_utf16,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

void open_chunk_utext(UText* ut, const ChunkedText& text, std::size_t base, std::size_t length,
                      UErrorCode* status) {
  utext_setup(ut, sizeof(Window), status);
  if (U_FAILURE(*status)) return;
  ut->pFuncs = &kFuncs;
  Window& window = window_of(ut);
  window.source = &text;
  window.base = base;
  window.length = static_cast<std::int64_t>(length);
  ut->chunkContents = window.units;
}

}  // namespace vem::core::unicode::detail
