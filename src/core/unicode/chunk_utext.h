#pragma once

// An ICU UText over a ChunkedText, so that ICU's break iterators read the
// editor's rope piece by piece. Internal: include only from core/unicode
// sources.

#include <cstddef>

#include <unicode/utext.h>

#include "core/unicode/grapheme.h"

namespace vem::core::unicode::detail {

// Opens `ut` (a UText made with UTEXT_INITIALIZER, or one opened here before)
// on the bytes [base, base + length) of the text; ICU's native indexes count
// bytes from base. The text must outlive every use of `ut` and its clones.
void open_chunk_utext(UText* ut, const ChunkedText& text, std::size_t base, std::size_t length,
                      UErrorCode* status);

}  // namespace vem::core::unicode::detail
