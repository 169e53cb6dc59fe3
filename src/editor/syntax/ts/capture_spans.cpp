#include "editor/syntax/ts/capture_spans.h"

#include <algorithm>

namespace vem::editor::syntax::ts {

std::vector<Span> resolve_captures(std::vector<CaptureEntry> entries, std::uint64_t from) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CaptureEntry& a, const CaptureEntry& b) {
                     if (a.node_start != b.node_start) return a.node_start < b.node_start;
                     if (a.node_end != b.node_end) return a.node_end > b.node_end;
                     return a.pattern < b.pattern;
                   });

  std::vector<Span> spans;
  const auto emit = [&spans](std::uint64_t a, std::uint64_t b, Paint paint) {
    if (a >= b || paint == Paint::Plain) return;
    const HighlightKind kind = kind_of(paint);
    if (!spans.empty() && spans.back().end == a && spans.back().kind == kind) {
      spans.back().end = b;
    } else {
      spans.push_back({a, b, kind});
    }
  };

  struct Open {
    std::uint64_t end;
    Paint paint;
  };
  std::vector<Open> stack;
  std::uint64_t pos = from;
  for (const CaptureEntry& entry : entries) {
    std::uint64_t end = entry.end;
    while (!stack.empty() && stack.back().end <= entry.start) {
      emit(pos, stack.back().end, stack.back().paint);
      pos = std::max(pos, stack.back().end);
      stack.pop_back();
    }
    if (!stack.empty()) {
      emit(pos, entry.start, stack.back().paint);
      end = std::min(end, stack.back().end);
    }
    pos = std::max(pos, entry.start);
    if (entry.start < end) stack.push_back({end, entry.paint});
  }
  while (!stack.empty()) {
    emit(pos, stack.back().end, stack.back().paint);
    pos = std::max(pos, stack.back().end);
    stack.pop_back();
  }
  return spans;
}

}  // namespace vem::editor::syntax::ts
