// Format on save: the project file's "formatOnSave" Boolean, else the
// setting, decides at every save; the document is written once the job
// ends, whatever its outcome; and a save never starts a formatter of a
// project whose language tools are not allowed.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "workbench/format/format_fixture.h"

namespace vem::workbench::format {
namespace {

using testing::FormatWindowTest;

using FormatOnSaveTest = FormatWindowTest;

TEST_F(FormatOnSaveTest, TheProjectFileDecidesWhenItHoldsABoolean) {
  struct Case {
    std::optional<std::string> project_json;
    bool setting;
    bool formatted;
  };
  const std::vector<Case> cases = {
      {std::nullopt, true, true},
      {std::nullopt, false, false},
      {R"({"version": 1, "formatOnSave": false})", true, false},
      {R"({"version": 1, "formatOnSave": true})", false, true},
      {R"({"version": 1, "formatOnSave": "yes"})", true, true},
      {R"({"version": 1, "formatOnSave": "yes"})", false, false},
  };
  start_formatting(formatter(upper()));
  int number = 0;
  for (const Case& each : cases) {
    const std::string name = "f" + std::to_string(++number) + ".rs";
    const std::string what = name + " " + each.project_json.value_or("no project file");
    std::filesystem::remove(project / ".vemi" / "project.json");
    if (each.project_json) tree.write("project/.vemi/project.json", *each.project_json);
    ASSERT_TRUE(window->update_settings(
        [&](core::config::Settings& settings) { settings.format_on_save = each.setting; }, now));
    ASSERT_NE(open(name, "fn main() {}\n"), nullptr);
    type(name, "// typed\n");
    EXPECT_EQ(window->save(name, false), session::WriteStart::Queued) << what;
    ASSERT_TRUE(written(name)) << what;
    EXPECT_EQ(disk(name), each.formatted ? "// TYPED\nFN MAIN() {}\n" : "// typed\nfn main() {}\n")
        << what;
    EXPECT_FALSE(doc(name)->dirty()) << what;
  }
  EXPECT_TRUE(toasts().empty());
}

TEST_F(FormatOnSaveTest, AFailingFormatterStillSavesAndIsTold) {
  start_formatting(formatter(script("broken", "echo 'cannot parse' >&2\nexit 3\n")));
  ASSERT_TRUE(window->update_settings(
      [](core::config::Settings& settings) { settings.format_on_save = true; }, now));
  ASSERT_NE(open("a.rs", "fn main() {\n"), nullptr);
  type("a.rs", "x");
  window->save_all();
  ASSERT_TRUE(written("a.rs"));
  EXPECT_EQ(disk("a.rs"), "xfn main() {\n");
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"a.rs was not formatted. broken failed: cannot parse"});
}

TEST_F(FormatOnSaveTest, TheReasonsNotToStartAreKeptQuietAndTheDocumentIsWritten) {
  // No formatter for the language and no server: nothing is told.
  start_formatting(formatter("language-server"));
  ASSERT_TRUE(window->update_settings(
      [](core::config::Settings& settings) { settings.format_on_save = true; }, now));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  type("a.rs", "x");
  EXPECT_EQ(window->save("a.rs", false), session::WriteStart::Queued);
  EXPECT_TRUE(doc("a.rs")->saving);
  ASSERT_TRUE(written("a.rs"));
  EXPECT_EQ(disk("a.rs"), "xfn main() {}\n");
  EXPECT_TRUE(toasts().empty());
}

TEST_F(FormatOnSaveTest, AnUntrustedProjectIsSavedUnformattedWithoutAQuestion) {
  start_window_with(settings_with(formatter(upper())));
  ASSERT_TRUE(window->update_settings(
      [](core::config::Settings& settings) { settings.format_on_save = true; }, now));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  type("a.rs", "x");
  window->save("a.rs", false);
  EXPECT_FALSE(window->is_formatting("a.rs"));
  ASSERT_TRUE(written("a.rs"));
  EXPECT_EQ(disk("a.rs"), "xfn main() {}\n");
  EXPECT_FALSE(window->question().has_value());
  EXPECT_TRUE(toasts().empty());
}

TEST_F(FormatOnSaveTest, AnEditDuringTheJobIsSavedAsTyped) {
  start_formatting(formatter(gated()));
  ASSERT_TRUE(window->update_settings(
      [](core::config::Settings& settings) { settings.format_on_save = true; }, now));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  window->save("a.rs", false);
  ASSERT_TRUE(window->is_formatting("a.rs"));
  type("a.rs", "x");
  ASSERT_TRUE(written("a.rs"));
  EXPECT_EQ(disk("a.rs"), "xfn main() {}\n");
  EXPECT_EQ(toasts(), std::vector<std::string>{
                          "a.rs changed while it was being formatted; it was left as it is."});
}

TEST_F(FormatOnSaveTest, SaveThenContinuesOnceTheFormattedTextIsWritten) {
  start_formatting(formatter(gated()));
  ASSERT_TRUE(window->update_settings(
      [](core::config::Settings& settings) { settings.format_on_save = true; }, now));
  ASSERT_NE(open("a.rs", "fn main() {}\n"), nullptr);
  type("a.rs", "x");
  window->save_then(session::next::CloseProject{}, now);
  ASSERT_TRUE(window->pending().has_value());
  tree.write("go", "");
  ASSERT_TRUE(tick_until([&] { return !window->pending().has_value(); }));
  EXPECT_EQ(disk("a.rs"), "XFN MAIN() {}\n");
}

}  // namespace
}  // namespace vem::workbench::format
