// The Find in Files panel, its result list and the replace preview as real
// ImGui frames with injected input; what the user asked for is read from the
// recorded actions.

#include "ui/search/search_view.h"

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "imgui_internal.h"
#include "ui/support/imgui_frame.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"

namespace vem::ui::search {
namespace {

namespace act = wsearch::search_act;
using test_support::ImGuiFrame;
using workbench::session::Workbench;

constexpr ImRect kSearchPanelRect(ImVec2(0, 0), ImVec2(400, 600));

struct SearchViewTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window;
  ImGuiFrame f{ImVec2(1000, 700)};
  SearchView view;
  std::vector<wsearch::SearchAction> actions;
  bool project_open = true;

  std::function<void()> body = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kSearchPanelRect.GetSize());
    ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    auto more =
        view.ui(kSearchPanelRect, window->search(), project_open, std::chrono::steady_clock::now());
    actions.insert(actions.end(), more.begin(), more.end());
    ImGui::End();
  };

  void SetUp() override {
    workbench::session::WorkbenchOptions options;
    options.parts.watching = nullptr;
    window = Workbench::in_app(shared, test::make_waker(), std::move(options));
    ASSERT_TRUE(window->open_workspace(project, workbench::session::Clock::now()));
    window->process(workbench::session::Clock::now());
    window->search().runtime().rg = wsearch::RgNotAvailable{"no ripgrep here"};
  }

  wsearch::Panel& panel() { return window->search().panel(); }

  // Applies the recorded actions as the shell does after the pass.
  void apply() {
    for (const auto& action : std::exchange(actions, {})) {
      wsearch::apply_search_action(window->search(), action, workbench::session::Clock::now());
    }
  }

  void searched(const std::string& query) {
    panel().query = query;
    window->search().run_search(workbench::session::Clock::now(), true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until &&
           !std::holds_alternative<wsearch::PhaseDone>(panel().phase)) {
      window->process(workbench::session::Clock::now());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(std::holds_alternative<wsearch::PhaseDone>(panel().phase));
  }

  // The top of the result list as the last frame laid it out.
  float list_top() const {
    for (ImGuiWindow* shown : f.context()->Windows) {
      if (std::string_view(shown->Name).find("search-results") != std::string_view::npos) {
        return shown->Pos.y;
      }
    }
    ADD_FAILURE() << "no result list";
    return 0;
  }

  template <typename A>
  int count() const {
    return static_cast<int>(std::ranges::count_if(
        actions, [](const wsearch::SearchAction& a) { return std::holds_alternative<A>(a); }));
  }
};

TEST_F(SearchViewTest, TypingTheQueryAndEnterSearches) {
  tree.write("project/a.txt", "hello world\n");
  panel().focus_request = 1;
  f.frame(body);
  f.frame(body);
  f.type_text("hello");
  f.frame(body);
  EXPECT_GE(count<act::SetText>(), 1);
  EXPECT_GE(count<act::QueryChanged>(), 1);
  apply();
  EXPECT_EQ(panel().query, "hello");
  f.press(ImGuiKey_Enter, ImGuiMod_None, body);
  EXPECT_EQ(count<act::Run>(), 1);
}

TEST_F(SearchViewTest, TogglesFlipTheirSwitches) {
  f.frame(body);
  f.click(ImVec2(400 - 8 - 78 + 12, 31 + 4 + 13), body);  // "Cc"
  ASSERT_EQ(count<act::Flip>(), 1);
  EXPECT_EQ(count<act::QueryChanged>(), 1);
  apply();
  EXPECT_TRUE(panel().match_case);
  f.click(ImVec2(400 - 8 - 78 + 26 * 2 + 12, 31 + 4 + 13), body);  // ".*"
  apply();
  EXPECT_TRUE(panel().regex);
}

TEST_F(SearchViewTest, WithoutAProjectOnlyTheHeaderIsDrawn) {
  project_open = false;
  f.frame(body);
  f.click(ImVec2(400 - 28 + 12, 15.5f), body);  // "Search again", disabled
  EXPECT_TRUE(actions.empty());
}

TEST_F(SearchViewTest, RowsOpenOnDoubleClickAndFoldOnTheChevron) {
  tree.write("project/a.txt", "one needle\ntwo needle\n");
  searched("needle");
  f.frame(body);
  const float first_row = list_top();
  actions.clear();
  f.multi_click(ImVec2(200, first_row + 22 + 11), 2, body);  // the first match line
  ASSERT_GE(count<act::Open>(), 1);
  const auto open = std::ranges::find_if(
      actions, [](const auto& a) { return std::holds_alternative<act::Open>(a); });
  EXPECT_EQ(std::get<act::Open>(*open).row, wsearch::Row::line_of(0, 0));
  actions.clear();
  f.click(ImVec2(10, first_row + 11), body);  // the chevron of the file row
  ASSERT_EQ(count<act::SetExpanded>(), 1);
  apply();
  EXPECT_FALSE(panel().results.groups[0].expanded);
  EXPECT_EQ(panel().results.rows.size(), 1U);
}

TEST_F(SearchViewTest, KeyboardMovesTheSelection) {
  tree.write("project/a.txt", "needle\nneedle\nneedle\n");
  searched("needle");
  f.frame(body);
  const float first_row = list_top();
  f.click(ImVec2(200, first_row + 11), body);
  apply();
  EXPECT_EQ(panel().results.selected, 0U);
  f.press(ImGuiKey_DownArrow, ImGuiMod_None, body);
  apply();
  EXPECT_EQ(panel().results.selected, 1U);
  f.press(ImGuiKey_End, ImGuiMod_None, body);
  apply();
  EXPECT_EQ(panel().results.selected, 3U);
  f.press(ImGuiKey_LeftArrow, ImGuiMod_None, body);
  apply();
  EXPECT_EQ(panel().results.selected, 0U);
  f.press(ImGuiKey_Enter, ImGuiMod_None, body);
  EXPECT_EQ(count<act::Open>(), 1);
}

TEST_F(SearchViewTest, ShorteningKeepsSixtyCharacters) {
  EXPECT_EQ(shorten_context(std::string(60, 'a'), true), std::string(60, 'a'));
  EXPECT_EQ(shorten_context(std::string(61, 'a'), false), std::string(60, 'a') + "…");
  std::string accents;
  for (int i = 0; i < 61; ++i)
    accents += "é";
  std::string kept;
  for (int i = 0; i < 60; ++i)
    kept += "é";
  EXPECT_EQ(shorten_context(accents, true), "…" + kept);
}

struct PreviewViewTest : SearchViewTest {
  std::function<void()> dialog = [this] {
    auto more = preview_ui(ImRect(ImVec2(0, 0), ImVec2(1000, 700)), window->search());
    actions.insert(actions.end(), more.begin(), more.end());
  };

  void previewed(const std::string& query, const std::string& replacement) {
    searched(query);
    panel().replacement = replacement;
    window->search().preview_replace(std::nullopt, workbench::session::Clock::now());
    window->process(workbench::session::Clock::now());
    ASSERT_TRUE(window->search().preview());
  }
};

TEST_F(PreviewViewTest, ApplyCarriesTheNumberAndEscapeCloses) {
  tree.write("project/a.txt", "old old\n");
  previewed("old", "new");
  // Give the IO worker's planning answer time to arrive.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until &&
         !std::holds_alternative<wsearch::PreviewReady>(window->search().preview()->state)) {
    window->process(workbench::session::Clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  f.frame(dialog);
  f.press(ImGuiKey_Escape, ImGuiMod_None, dialog);
  EXPECT_EQ(count<act::ClosePreview>(), 1);
  actions.clear();
  // While the replace is being written, neither Escape nor Cancel closes it.
  window->search().preview()->state = wsearch::PreviewApplying{};
  f.press(ImGuiKey_Escape, ImGuiMod_None, dialog);
  EXPECT_EQ(count<act::ClosePreview>(), 0);
}

TEST_F(PreviewViewTest, ItsButtonsTakeClicksOverTheCover) {
  tree.write("project/a.txt", "old\n");
  previewed("old", "new");
  ASSERT_TRUE(window->search().preview());
  window->search().preview()->state = wsearch::PreviewRefused{};
  f.frame(dialog);
  // "Preview Again" stands first in the row under the list, at the content's
  // left edge (the box is 900 wide in the middle of the 1000-point screen and
  // its content 14 inside); a click on it, wherever its row lies within the
  // last 40 points of the content, answers.
  for (float y = 700.0f - 40.0f - 14.0f; y > 700.0f - 40.0f - 14.0f - 40.0f; y -= 3.0f) {
    f.click(ImVec2(50.0f + 14.0f + 8.0f, y), dialog);
    if (count<act::PreviewAgain>() != 0) break;
  }
  EXPECT_EQ(count<act::PreviewAgain>(), 1);
}

}  // namespace
}  // namespace vem::ui::search
