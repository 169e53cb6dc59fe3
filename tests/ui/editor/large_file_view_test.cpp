#include "ui/editor/large_file_view.h"

#include <thread>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "ui/support/imgui_frame.h"
#include "workbench/support/fake_waker.h"

namespace vem::ui::editor {
namespace {

using test_support::ImGuiFrame;
using workbench::session::Workbench;

class IndexInGreenTheme final : public ThemeColours {
 public:
  ImU32 colour(std::size_t index) const override {
    return IM_COL32(0, static_cast<int>(index), 0, 255);
  }
};

TEST(LargeHeader, SaysWhatTheTabShows) {
  const struct {
    workbench::large::LargeInfo info;
    std::string text;
  } cases[] = {
      {{false, 0, std::nullopt, 20 * 1'048'576 + 100'000},
       "20.1 MB: too large to edit. Counting lines\u2026"},
      {{true, 1234, std::nullopt, 17 * 1'048'576},
       "17.0 MB, 1234 lines: too large to edit, shown read-only (invalid UTF-8 shown as \ufffd)."},
      {{true, 5, std::string("I/O error: gone"), 0}, "Cannot read this file: I/O error: gone"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(large_header(c.info), c.text);
}

struct LargeFileViewTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window;
  ImGuiFrame f{ImVec2(800, 426)};
  IndexInGreenTheme theme;
  std::vector<LargeLinesWanted> wanted;
  bool more = false;  // the controller asked for another frame
  std::function<void()> body = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(800, 426));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    wanted.clear();
    large_file_ui(*window, LargeTab{3, "big.log", ImVec2(0, 0), ImVec2(800, 426)}, theme, wanted);
    ImGui::End();
    ImGui::PopStyleVar();
    more = load_wanted_lines(*window, wanted);
  };

  void SetUp() override {
    workbench::session::WorkbenchOptions options;
    options.parts.watching = nullptr;
    window = Workbench::in_app(shared, test::make_waker(), std::move(options));
    std::string text;
    for (int i = 0; i < 10000; ++i)
      text += "line " + std::to_string(i) + "\n";
    tree.write("project/big.log", text);
    ASSERT_TRUE(window->open_workspace(project, workbench::session::Clock::now()));
  }
};

TEST_F(LargeFileViewTest, ScrollingAsksForTheVisibleLines) {
  f.frame(body);
  EXPECT_TRUE(wanted.empty());  // no state: "Loading…"
  window->open_large("big.log");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!window->large_info("big.log")->indexed) {
    ASSERT_LT(std::chrono::steady_clock::now(), give_up);
    window->process(workbench::session::Clock::now());
    std::this_thread::yield();
  }
  // 400 points below the header hold 20 rows of 20 points.
  f.frame(body);
  ASSERT_EQ(wanted.size(), 1u);
  EXPECT_EQ(wanted[0].path, "big.log");
  EXPECT_EQ(wanted[0].first, 0u);
  EXPECT_GE(wanted[0].count, 20u);
  EXPECT_LE(wanted[0].count, 21u);
  EXPECT_TRUE(more);  // the lines were read after the pass
  f.frame(body);
  EXPECT_FALSE(more);  // the cache holds them now
  EXPECT_EQ(window->large_lines("big.log", 0, 2).lines,
            (std::vector<std::string>{"line 0", "line 1"}));

  f.mouse_move(ImVec2(400, 200));
  std::uint64_t previous = 0;
  for (int step = 0; step < 3; ++step) {
    f.io().AddMouseWheelEvent(0, -5);
    f.frame(body);
    f.frame(body);
    ASSERT_FALSE(wanted.empty());
    EXPECT_GT(wanted[0].first, previous);
    EXPECT_GE(wanted[0].count, 20u);
    previous = wanted[0].first;
  }
  f.io().AddMouseWheelEvent(0, 1000);
  f.frame(body);
  f.frame(body);
  EXPECT_EQ(wanted[0].first, 0u);
}

}  // namespace
}  // namespace vem::ui::editor
