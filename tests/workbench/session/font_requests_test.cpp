// What a window asks the desktop for of its fonts: the families the settings
// name (only the names before a built-in one, only when they changed), the
// newest answer of a role, and the fallback face at most once.

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/support/temp_tree.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::session {
namespace {

namespace cfg = core::config;

struct FontRequests : ::testing::Test {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  Instant now = Clock::now();
  test::FakePlatform platform;
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());

  void set_editor_family(const std::string& text) {
    ASSERT_TRUE(
        window->update_settings([&](cfg::Settings& s) { s.editor_font_family = text; }, now));
  }
  static FontFamilyData family(const std::string& name) {
    auto bytes = std::make_shared<const std::vector<unsigned char>>(std::vector<unsigned char>{1});
    return FontFamilyData{name, FontFace{bytes, 0}, std::nullopt, std::nullopt};
  }
};

TEST_F(FontRequests, DefaultSettingsAskForNothing) {
  window->request_fonts(platform);
  window->request_fonts(platform);
  EXPECT_TRUE(platform.family_requests.empty());
  EXPECT_TRUE(platform.fallback_replies.empty());
  EXPECT_EQ(window->fonts().changes, 0u);
}

TEST_F(FontRequests, OnlyNamesBeforeABuiltInOneAreAskedForAndOnlyWhenTheyChange) {
  set_editor_family("Iosevka, monospace, Hack");
  window->request_fonts(platform);
  ASSERT_EQ(platform.family_requests.size(), 1u);
  EXPECT_EQ(platform.family_requests[0], (std::vector<std::string>{"Iosevka"}));
  set_editor_family("Iosevka , monospace, Hack");
  window->request_fonts(platform);
  EXPECT_EQ(platform.family_requests.size(), 1u);
}

TEST_F(FontRequests, OnlyTheNewestAnswerOfARoleIsTaken) {
  set_editor_family("Fira Code");
  window->request_fonts(platform);
  set_editor_family("Hack");
  window->request_fonts(platform);
  ASSERT_EQ(platform.family_replies.size(), 2u);
  std::move(platform.family_replies[0]).send(family("Fira Code"));
  window->process(now);
  EXPECT_EQ(window->fonts().changes, 0u);
  std::move(platform.family_replies[1]).send(family("Hack"));
  window->process(now);
  EXPECT_EQ(window->fonts().changes, 1u);
  ASSERT_NE(window->fonts().editor, nullptr);
  EXPECT_EQ(window->fonts().editor->name, "Hack");

  // Back to a built-in first name: the loaded family goes at once, unasked.
  set_editor_family("\"JetBrains Mono\", Hack");
  window->request_fonts(platform);
  EXPECT_EQ(platform.family_replies.size(), 2u);
  EXPECT_EQ(window->fonts().editor, nullptr);
  EXPECT_EQ(window->fonts().changes, 2u);
}

TEST_F(FontRequests, NoFamilyWhereNoneWasLoadedChangesNothing) {
  set_editor_family("Nonesuch");
  window->request_fonts(platform);
  ASSERT_EQ(platform.family_replies.size(), 1u);
  std::move(platform.family_replies[0]).send(std::nullopt);
  window->process(now);
  EXPECT_EQ(window->fonts().changes, 0u);
}

TEST_F(FontRequests, TheFallbackFaceIsAskedForOnceWhateverTheAnswer) {
  window->request_fonts(platform);
  EXPECT_TRUE(platform.fallback_replies.empty());
  window->font_state().want_fallback();
  window->request_fonts(platform);
  window->request_fonts(platform);
  ASSERT_EQ(platform.fallback_replies.size(), 1u);
  std::move(platform.fallback_replies[0]).send(std::nullopt);
  window->process(now);
  EXPECT_TRUE(window->fonts().fallback_done);
  EXPECT_EQ(window->fonts().changes, 0u);
  window->font_state().want_fallback();
  window->request_fonts(platform);
  EXPECT_EQ(platform.fallback_replies.size(), 1u);
}

TEST_F(FontRequests, AFoundFallbackFaceIsKeptForInstalling) {
  window->font_state().want_fallback();
  window->request_fonts(platform);
  ASSERT_EQ(platform.fallback_replies.size(), 1u);
  std::move(platform.fallback_replies[0]).send(family("large").regular);
  window->process(now);
  EXPECT_TRUE(window->fonts().fallback.has_value());
  EXPECT_EQ(window->fonts().changes, 1u);
}

}  // namespace
}  // namespace vem::workbench::session
