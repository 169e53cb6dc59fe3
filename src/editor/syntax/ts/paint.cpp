#include "editor/syntax/ts/paint.h"

namespace vem::editor::syntax::ts {

namespace {

struct Named {
  std::string_view name;
  Paint paint;
};

constexpr Named kCaptureNames[] = {
    {"comment", paint_of(HighlightKind::Comment)},
    {"keyword", paint_of(HighlightKind::Keyword)},
    {"include", paint_of(HighlightKind::Keyword)},
    {"repeat", paint_of(HighlightKind::Keyword)},
    {"exception", paint_of(HighlightKind::Keyword)},
    {"conditional", paint_of(HighlightKind::Keyword)},
    {"storageclass", paint_of(HighlightKind::Keyword)},
    {"variable.builtin", paint_of(HighlightKind::Keyword)},
    {"string", paint_of(HighlightKind::String)},
    {"character", paint_of(HighlightKind::String)},
    {"escape", paint_of(HighlightKind::Escape)},
    {"string.escape", paint_of(HighlightKind::Escape)},
    {"character.special", paint_of(HighlightKind::Escape)},
    {"number", paint_of(HighlightKind::Number)},
    {"float", paint_of(HighlightKind::Number)},
    {"constant", paint_of(HighlightKind::Constant)},
    {"boolean", paint_of(HighlightKind::Constant)},
    {"type", paint_of(HighlightKind::Type)},
    {"constructor", paint_of(HighlightKind::Type)},
    {"function", paint_of(HighlightKind::Function)},
    {"method", paint_of(HighlightKind::Function)},
    {"parameter", paint_of(HighlightKind::Parameter)},
    {"variable.parameter", paint_of(HighlightKind::Parameter)},
    {"property", paint_of(HighlightKind::Property)},
    {"field", paint_of(HighlightKind::Property)},
    {"variable.member", paint_of(HighlightKind::Property)},
    {"operator", paint_of(HighlightKind::Operator)},
    {"punctuation", paint_of(HighlightKind::Punctuation)},
    {"tag", paint_of(HighlightKind::Tag)},
    {"attribute", paint_of(HighlightKind::Attribute)},
    {"module", paint_of(HighlightKind::Namespace)},
    {"namespace", paint_of(HighlightKind::Namespace)},
    {"label", paint_of(HighlightKind::Label)},
    {"text.title", paint_of(HighlightKind::Heading)},
    {"markup.heading", paint_of(HighlightKind::Heading)},
    {"text.emphasis", paint_of(HighlightKind::Emphasis)},
    {"markup.italic", paint_of(HighlightKind::Emphasis)},
    {"text.strong", paint_of(HighlightKind::Strong)},
    {"markup.bold", paint_of(HighlightKind::Strong)},
    {"text.uri", paint_of(HighlightKind::Link)},
    {"markup.link", paint_of(HighlightKind::Link)},
    {"text.reference", paint_of(HighlightKind::Link)},
    {"text.literal", paint_of(HighlightKind::Raw)},
    {"markup.raw", paint_of(HighlightKind::Raw)},
    {"none", Paint::Plain},
    {"variable", Paint::Plain},
    {"embedded", Paint::Plain},
};

}  // namespace

Paint paint_for_capture(std::string_view name) {
  while (true) {
    for (const Named& entry : kCaptureNames) {
      if (entry.name == name) return entry.paint;
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return Paint::Unknown;
    name = name.substr(0, dot);
  }
}

}  // namespace vem::editor::syntax::ts
