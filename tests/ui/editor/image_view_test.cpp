#include "ui/editor/image_view.h"

#include <thread>

#include <gtest/gtest.h>

#include "core/support/image_fixtures.h"
#include "core/support/temp_tree.h"
#include "ui/support/imgui_frame.h"
#include "ui/support/index_theme.h"
#include "workbench/support/fake_waker.h"

namespace vem::ui::editor {
namespace {

using test_support::ImGuiFrame;
using workbench::session::Workbench;

constexpr std::uint64_t kView = 7;

struct ImageViewTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window;
  ImGuiFrame f;
  std::optional<ImageViews> views;  // made once the frame's context exists
  test_support::IndexInRedTheme theme;
  std::vector<ImageAction> all;
  ImageTab tab{kView, "pic.png", ImVec2(0, 0), ImVec2(1280, 800)};
  std::function<void()> body = [this] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1280, 800));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    std::vector<ImageAction> actions;
    image_ui(*views, *window, tab, theme, actions);
    ImGui::End();
    ImGui::PopStyleVar();
    apply_image_actions(*views, actions);
    all.insert(all.end(), actions.begin(), actions.end());
  };

  void SetUp() override {
    workbench::session::WorkbenchOptions options;
    options.parts.watching = nullptr;
    window = Workbench::in_app(shared, test::make_waker(), std::move(options));
    ASSERT_TRUE(window->open_workspace(project, workbench::session::Clock::now()));
    views.emplace();
  }
  void decoded(const std::string& content, std::uint64_t generation = 1) {
    tree.write("project/pic.png", content);
    if (generation == 1) {
      window->open_image("pic.png");
    } else {
      window->decode_image("pic.png");
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (window->image_info("pic.png")->generation < generation) {
      ASSERT_LT(std::chrono::steady_clock::now(), give_up);
      window->process(workbench::session::Clock::now());
      std::this_thread::yield();
    }
  }
  std::optional<Zoom> zoom() const {
    const auto found = views->zooms.find(kView);
    if (found == views->zooms.end()) return std::nullopt;
    return found->second;
  }
  // The centre of a toolbar button, laid out from the right as the view does.
  ImVec2 button(int index) const {
    const char* labels[] = {"+", "\u2212", "1:1", "Fit"};
    float right = 1280.0f - 6.0f;
    for (int i = 0;; ++i) {
      const float width = ImGui::GetFont()->CalcTextSizeA(13.5f, FLT_MAX, 0, labels[i]).x + 16;
      if (i == index) return ImVec2(right - width / 2, 14.0f);
      right -= width + 4.0f;
    }
  }
};

TEST_F(ImageViewTest, ButtonsStepThroughTheZoomLevels) {
  decoded(test::encode_png(100, 50, 1, std::vector<std::uint8_t>(5000, 80)));
  f.frame(body);
  EXPECT_FALSE(zoom());  // fitted: shown at 100 %, never enlarged
  const struct {
    int button;
    std::optional<float> scale;  // none: fitted
  } steps[] = {{0, 1.5f},  {0, 2.0f}, {1, 1.5f}, {1, 1.0f},
               {1, 0.67f}, {1, 0.5f}, {2, 1.0f}, {3, std::nullopt}};
  for (const auto& step : steps) {
    f.click(button(step.button), body);
    ASSERT_TRUE(zoom());
    EXPECT_EQ(zoom()->fit, !step.scale) << step.button;
    if (step.scale) {
      EXPECT_FLOAT_EQ(zoom()->scale, *step.scale) << step.button;
    }
  }
}

TEST_F(ImageViewTest, WheelZoomsAboutThePointerAndPans) {
  decoded(test::encode_png(100, 50, 1, std::vector<std::uint8_t>(5000, 80)));
  const ImVec2 centre(640, 28 + (800 - 28) / 2.0f);
  f.mouse_move(ImVec2(centre.x + 100, centre.y));
  f.frame(body);
  f.io().AddKeyEvent(ImGuiMod_Ctrl, true);
  f.io().AddMouseWheelEvent(0, 1);
  f.frame(body);
  f.io().AddKeyEvent(ImGuiMod_Ctrl, false);
  ASSERT_TRUE(zoom());
  EXPECT_FALSE(zoom()->fit);
  EXPECT_FLOAT_EQ(zoom()->scale, 1.1f);
  EXPECT_NEAR(zoom()->pan.x, -10.0f, 1e-3);
  ASSERT_FALSE(all.empty());
  EXPECT_TRUE(std::holds_alternative<SetZoom>(all.back()));

  f.io().AddMouseWheelEvent(0, -1);
  f.frame(body);
  EXPECT_FLOAT_EQ(zoom()->scale, 1.1f);
  EXPECT_NEAR(zoom()->pan.y, -40.0f, 1e-3);
}

TEST_F(ImageViewTest, DoubleClicksToggleActualSizeAndDraggingStopsAtTheEdge) {
  decoded(test::encode_png(2000, 1000, 1, std::vector<std::uint8_t>(2'000'000, 80)));
  const float fit = fit_scale(ImVec2(1280, 772), 2000, 1000);
  const ImVec2 centre(640, 414);
  const ImVec2 at(centre.x + 200, centre.y);
  f.frame(body);
  f.click(at, body);
  f.click(at, body);
  ASSERT_TRUE(zoom());
  EXPECT_FALSE(zoom()->fit);
  EXPECT_FLOAT_EQ(zoom()->scale, 1.0f);
  // The clicked pixel stays under the pointer.
  EXPECT_NEAR(zoom()->pan.x, 200.0f - 200.0f / fit, 1e-2);
  f.frame(body, 1.0f);  // the next click starts a new double click
  f.click(at, body);
  f.click(at, body);
  EXPECT_TRUE(zoom()->fit);

  // At 100 % a drag cannot take the picture further than 32 points inside.
  f.click(button(2), body);
  f.mouse_move(centre);
  f.frame(body);
  f.mouse_button(0, true);
  f.frame(body);
  f.mouse_move(ImVec2(centre.x + 3000, centre.y - 3000));
  f.frame(body);
  f.mouse_button(0, false);
  f.frame(body);
  EXPECT_FLOAT_EQ(zoom()->pan.x, (2000.0f + 1280.0f) / 2 - 32);
  EXPECT_FLOAT_EQ(zoom()->pan.y, -((1000.0f + 772.0f) / 2 - 32));
}

TEST_F(ImageViewTest, AnimationsAskForRepaintsAndNewDecodesReplaceTextures) {
  decoded(test::make_gif(
      2, 2, {{std::vector<std::uint8_t>(4, 1), 10}, {std::vector<std::uint8_t>(4, 2), 30}},
      std::nullopt));
  f.frame(body);
  const auto repaints = [&] {
    return std::count_if(all.begin(), all.end(), [](const ImageAction& a) {
      return std::holds_alternative<RepaintAfter>(a);
    });
  };
  EXPECT_EQ(repaints(), 1);
  EXPECT_EQ(views->textures.live(), 2u);  // the checkerboard and the first frame

  decoded(test::encode_png(3, 3, 1, std::vector<std::uint8_t>(9, 1)), 2);
  all.clear();
  f.frame(body);
  f.frame(body);
  EXPECT_EQ(repaints(), 0);
  EXPECT_EQ(views->textures.live(), 2u);
  EXPECT_EQ(views->uploaded.at("pic.png").generation, 2u);

  drop_unused(*views, [](const std::string&) { return false; }, {});
  EXPECT_TRUE(views->uploaded.empty());
  EXPECT_TRUE(views->zooms.empty());
}

TEST(UserTexturesLifetime, AStoreOutlivingItsContextOnlyFreesMemory) {
  std::optional<UserTextures> store;
  {
    ImGuiFrame f;
    store.emplace();
    store->create(2, 2, std::vector<std::uint8_t>(16, 1));
    f.frame([] {});
  }
  store.reset();  // no use of the destroyed context
}

}  // namespace
}  // namespace vem::ui::editor
