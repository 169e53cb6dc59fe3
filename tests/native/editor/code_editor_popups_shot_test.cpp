// The code editor's language decorations and popups drawn by the real
// painter under a virtual X display: inlay hints, a code lens, diagnostics,
// the completion list, the signature tip and a hover, in the Dark theme,
// written as a PNG under the build folder for people to look at.

#include <gtest/gtest.h>

#include "native/editor/editor_shot_support.h"

namespace vem::native {
namespace {

using workbench::documents::Loaded;
using workbench::documents::OpenDocument;

// Inlay hints, a code lens, four diagnostics, a hover and a signature tip.
ui::editor::CodeEditorInput popups_shot_input(const OpenDocument& doc) {
  ui::editor::CodeEditorInput input;
  input.view = 1;
  input.group = 1;
  input.options.font_size = 15.0f;
  const auto byte_at = [&](std::size_t line, std::size_t column) {
    return doc.doc.text.char_to_byte(doc.doc.pos_at(line, column));
  };
  using ui::editor::CodeLens;
  using ui::editor::InlayHint;
  using ui::editor::LangDiagnostic;
  input.lang.hints = std::vector<InlayHint>{InlayHint{byte_at(4, 18), ": HashMap<String, usize>"},
                                            InlayHint{byte_at(6, 15), ": String"}};
  input.lang.lenses = std::vector<CodeLens>{CodeLens{byte_at(3, 0), "Run | Debug", false}};
  using workbench::documents::Severity;
  const auto diagnostic = [&](std::size_t line, std::size_t from, std::size_t to, Severity severity,
                              std::string message) {
    LangDiagnostic made;
    made.start = byte_at(line, from);
    made.end = byte_at(line, to);
    made.severity = severity;
    made.message = std::move(message);
    return made;
  };
  LangDiagnostic unused = diagnostic(13, 8, 12, Severity::Warning, "unused variable: `text`");
  unused.source = "rustc";
  unused.code = "unused_variables";
  unused.related = {ui::editor::DiagPlace{"src/main.rs", 14, "used here by mistake"}};
  LangDiagnostic dead = diagnostic(20, 4, 24, Severity::Hint, "");
  dead.tags = ui::editor::kTagUnnecessary;
  LangDiagnostic note =
      diagnostic(4, 12, 18, Severity::Information, "this map could be built with fold");
  note.source = "clippy";
  input.lang.diagnostics = {unused, diagnostic(22, 15, 21, Severity::Error, "mismatched types"),
                            dead, note};
  input.lang.hover = ui::editor::HoverAnswer{
      "let mut counts: HashMap<String, usize>\n\nThe number of times each word appears.",
      "```rust\nlet mut counts: HashMap<String, usize>\n```\n\nThe **number** of times each "
      "`word` appears.",
      doc.doc.pos_at(4, 12)};
  ui::editor::SignatureHelp tip;
  tip.label = "fn word_counts(text: &str) -> HashMap<String, usize>";
  tip.parameter = std::make_pair(std::size_t{15}, std::size_t{25});
  tip.documentation = "Counts the words of a text, ignoring case.";
  tip.anchor = doc.doc.pos_at(14, 31);
  input.lang.signature = tip;
  return input;
}

bool draw_popups_shot(const test::ShotPlace& place) {
  if (!test::start_shot_video("code editor popups", place.display)) return false;
  OpenDocument doc("src/main.rs",
                   Loaded::build("src/main.rs", test_shots::kRustSample, false, {}, 4, true));
  // The caret inside a call, with a completion of the word before it.
  const std::size_t caret = doc.doc.pos_at(14, 31);
  doc.doc.select_range(caret, caret);
  doc.completion = workbench::documents::Completion{
      .labels = {"text", "to_lowercase", "to_owned", "to_string", "trim"},
      .details = {"&str", "fn(&self) -> String", "fn(&self) -> T", "fn(&self) -> String",
                  "fn(&self) -> &str"},
      .anchor = caret - 2,
      .selected = 0,
      .cursor = caret,
      .revision = doc.doc.edit_count};
  return test_shots::code_editor_shot(place, "code editor popups", doc, popups_shot_input(doc),
                                      "code_editor_popups.png");
}

using CodeEditorPopupsShot = test::WindowShotTest;

TEST_F(CodeEditorPopupsShot, CompletionSignatureHoverAndDiagnostics) {
  EXPECT_TRUE(drawn_in_child(draw_popups_shot, {"code_editor_popups.png"}));
}

}  // namespace
}  // namespace vem::native
