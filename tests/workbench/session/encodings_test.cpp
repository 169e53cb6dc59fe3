// Converting a document to another encoding, changing its line endings and
// the pickers' rows, on real files.

#include <string>

#include <gtest/gtest.h>

#include "workbench/session/document_io_fixture.h"

namespace vem::workbench::session {
namespace {

using core::encoding::TextEncoding;
using testing::DocumentIoTest;

using EncodingsTest = DocumentIoTest;

const std::string kEuro = "\xE2\x82\xAC";

TEST_F(EncodingsTest, ConvertingRefusesACharacterTheEncodingCannotHold) {
  write("a.txt", "price " + kEuro + "\n");
  ASSERT_NE(open("a.txt"), nullptr);
  window->editor_picked(EditorPick::convert("ISO-8859-1"), now);
  EXPECT_EQ(toasts(), std::vector<std::string>{"a.txt was not converted: ISO-8859-1 cannot "
                                               "represent '" +
                                               kEuro + "' (U+20AC)."});
  EXPECT_EQ(last_level(), notify::kWarning);
  EXPECT_FALSE(doc("a.txt")->pending_encoding.has_value());
  EXPECT_FALSE(doc("a.txt")->saving);

  // Windows-1252 has the euro sign; the text is as saved, so it is written now.
  window->editor_picked(EditorPick::convert("Windows-1252"), now);
  EXPECT_TRUE(doc("a.txt")->dirty());
  pump();
  EXPECT_EQ(read("a.txt"), "price \x80\n");
  const documents::OpenDocument* a = doc("a.txt");
  EXPECT_EQ(a->encoding, TextEncoding::Windows1252);
  EXPECT_FALSE(a->pending_encoding.has_value());
  EXPECT_FALSE(a->dirty());
}

TEST_F(EncodingsTest, TheConvertPickerNamesWhatEachEncodingCannotHold) {
  write("a.txt", kEuro + "\n");
  ASSERT_NE(open("a.txt"), nullptr);
  const std::optional<std::vector<EditorPickRow>> rows = window->encoding_rows(true, now);
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 5u);
  struct Expected {
    std::string label;
    std::optional<std::string> hint;
    std::optional<std::string> detail;
  };
  const std::vector<Expected> expected = {
      {"UTF-8", "current", "the file's encoding now"},
      {"UTF-16 LE", std::nullopt, std::nullopt},
      {"UTF-16 BE", std::nullopt, std::nullopt},
      {"Windows-1252", std::nullopt, std::nullopt},
      {"ISO-8859-1", std::nullopt, "cannot represent '" + kEuro + "' (U+20AC)"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ((*rows)[i].label, expected[i].label);
    EXPECT_EQ((*rows)[i].hint, expected[i].hint);
    EXPECT_EQ((*rows)[i].detail, expected[i].detail);
    EXPECT_EQ((*rows)[i].target.kind, EditorPick::Kind::Convert);
  }
}

TEST_F(EncodingsTest, ReopeningADirtyDocumentIsRefusedBeforeAnyChoice) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  EXPECT_FALSE(window->encoding_rows(false, now).has_value());
  EXPECT_EQ(toasts(), std::vector<std::string>{
                          "a.txt has unsaved changes: save or revert them before reopening it."});
  EXPECT_EQ(last_level(), notify::kInfo);
  // A choice made anyway changes nothing.
  window->editor_picked(EditorPick::reopen("UTF-16 LE"), now);
  pump();
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "1a\n");
}

TEST_F(EncodingsTest, AConversionOfAnEditedDocumentWaitsForTheNextSave) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  window->editor_picked(EditorPick::convert("UTF-16 LE"), now);
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"a.txt will be written in the new format when it is saved."});
  ASSERT_TRUE(doc("a.txt")->pending_encoding.has_value());
  EXPECT_EQ(*doc("a.txt")->pending_encoding,
            std::make_pair(TextEncoding(TextEncoding::Utf16Le), true));
  pump();
  EXPECT_EQ(read("a.txt"), "a\n");
  window->save("a.txt", false);
  pump();
  EXPECT_EQ(read("a.txt"), std::string("\xFF\xFE"
                                       "1\0a\0\n\0",
                                       8));
  EXPECT_TRUE(doc("a.txt")->bom);
  EXPECT_FALSE(doc("a.txt")->dirty());
}

TEST_F(EncodingsTest, AConversionChosenWhileAWriteRunsStaysPending) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  type("a.txt", "1");
  window->save("a.txt", false);
  window->editor_picked(EditorPick::convert("Windows-1252"), now);
  pump();
  const documents::OpenDocument* a = doc("a.txt");
  ASSERT_TRUE(a->pending_encoding.has_value());
  EXPECT_EQ(a->pending_encoding->first, TextEncoding::Windows1252);
  EXPECT_EQ(a->encoding, TextEncoding::Utf8);
}

TEST_F(EncodingsTest, ConvertingAUtf8DocumentWithAMarkToUtf8AgainLeavesNothingPending) {
  write("a.txt",
        "\xEF\xBB\xBF"
        "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  window->editor_picked(EditorPick::convert("UTF-8"), now);
  EXPECT_FALSE(doc("a.txt")->pending_encoding.has_value());
  pump();
  EXPECT_EQ(read("a.txt"),
            "\xEF\xBB\xBF"
            "a\n");
}

TEST_F(EncodingsTest, ChangingTheLineEndingsWritesTheDocumentWithThem) {
  write("a.txt", "a\nb\n");
  ASSERT_NE(open("a.txt"), nullptr);
  const std::optional<std::vector<EditorPickRow>> rows = window->line_ending_rows();
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].label, "LF (Unix, macOS)");
  EXPECT_EQ((*rows)[0].hint, "current");
  EXPECT_EQ((*rows)[0].detail, "the file's line endings now");
  EXPECT_EQ((*rows)[1].label, "CRLF (Windows)");
  EXPECT_FALSE((*rows)[1].hint.has_value());

  window->editor_picked(EditorPick::line_endings(true), now);
  EXPECT_TRUE(doc("a.txt")->line_endings_changed);
  pump();
  EXPECT_EQ(read("a.txt"), "a\r\nb\r\n");
  EXPECT_FALSE(doc("a.txt")->line_endings_changed);
  EXPECT_FALSE(doc("a.txt")->dirty());
}

TEST_F(EncodingsTest, ARefusedLabelOrAReadOnlyDocumentChangesNothing) {
  write("a.txt", "a\n");
  ASSERT_NE(open("a.txt"), nullptr);
  window->editor_picked(EditorPick::convert("utf-8"), now);
  EXPECT_FALSE(doc("a.txt")->pending_encoding.has_value());
  EXPECT_FALSE(doc("a.txt")->saving);
  doc("a.txt")->read_only = true;
  window->editor_picked(EditorPick::line_endings(true), now);
  EXPECT_FALSE(doc("a.txt")->doc.crlf);
  EXPECT_FALSE(window->encoding_rows(true, now).has_value());
}

}  // namespace
}  // namespace vem::workbench::session

namespace vem::workbench::session {
namespace {

using PasteTest = testing::DocumentIoTest;

TEST_F(PasteTest, PastedTextLandsOnlyInTheDocumentItWasAskedFor) {
  write("a.txt", "a\n");
  write("b.txt", "b\n");
  ASSERT_NE(open("a.txt"), nullptr);
  ASSERT_NE(open("b.txt"), nullptr);
  const std::uint64_t b = doc("b.txt")->id;
  window->documents().activate("a.txt");
  window->documents().paste_text(PasteTarget{std::nullopt, b}, "lost");
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "a\n");
  EXPECT_EQ(doc("b.txt")->doc.text.to_string(), "b\n");

  const std::uint64_t a = doc("a.txt")->id;
  window->documents().paste_text(PasteTarget{std::nullopt, a}, "x\r\ny");
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "x\nya\n");
  EXPECT_TRUE(doc("a.txt")->reveal);
  // One undo step of its own.
  ASSERT_TRUE(doc("a.txt")->doc.undo());
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "a\n");

  doc("a.txt")->read_only = true;
  window->documents().paste_text(PasteTarget{std::nullopt, a}, "z");
  EXPECT_EQ(doc("a.txt")->doc.text.to_string(), "a\n");
}

}  // namespace
}  // namespace vem::workbench::session
