// What the code editor is handed of a document's language state: the hover
// with its Markdown form, whether hover is offered, and the signature tip.

#include <gtest/gtest.h>

#include "ui/editor/code_editors.h"

namespace vem::ui::editor {
namespace {

namespace docs = workbench::documents;

TEST(CodeLangOf, TheEditorGetsTheHoverTheOfferAndTheSignatureTip) {
  docs::DocLang lang;
  lang.hover = docs::Hover{"plain", 4, "**marked**"};
  lang.features.hover = true;
  docs::SignatureTip tip;
  tip.signatures = {
      docs::SignatureEntry{"f(a)", std::pair<std::size_t, std::size_t>{2, 3}, "F.", "A."},
      docs::SignatureEntry{"f()"}};
  tip.label = "f(a)";
  tip.parameter_range = std::pair<std::size_t, std::size_t>{2, 3};
  tip.documentation = "F.";
  tip.parameter_docs = "A.";
  tip.pos = 9;
  lang.signature = tip;

  const CodeLang shown = code_lang_of(lang);
  ASSERT_TRUE(shown.hover.has_value());
  EXPECT_EQ(shown.hover->text, "plain");
  EXPECT_EQ(shown.hover->markdown, "**marked**");
  EXPECT_EQ(shown.hover->pos, 4u);
  EXPECT_TRUE(shown.hover_offered);
  ASSERT_TRUE(shown.signature.has_value());
  EXPECT_EQ(shown.signature->label, "f(a)");
  EXPECT_EQ(shown.signature->parameter, (std::pair<std::size_t, std::size_t>{2, 3}));
  EXPECT_EQ(shown.signature->documentation, "F.");
  EXPECT_EQ(shown.signature->parameter_documentation, "A.");
  EXPECT_EQ(shown.signature->count, 2u);
  EXPECT_EQ(shown.signature->active, 0u);
  EXPECT_EQ(shown.signature->anchor, 9u);

  EXPECT_FALSE(code_lang_of(docs::DocLang{}).signature.has_value());
  EXPECT_FALSE(code_lang_of(docs::DocLang{}).hover_offered);
}

}  // namespace
}  // namespace vem::ui::editor
