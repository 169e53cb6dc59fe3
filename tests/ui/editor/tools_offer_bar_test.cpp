// The language-tools offer above the active document of a project that has
// not been trusted yet: its buttons answer the question, its hover texts say
// what each answer means, and the bar goes once answered.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/config/run_approvals.h"
#include "core/support/temp_tree.h"
#include "ui/editor/editor_view.h"
#include "ui/shell/shell_widgets.h"
#include "ui/support/imgui_frame.h"
#include "ui/support/index_theme.h"
#include "workbench/shell/apply_actions.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::ui::editor {
namespace {

namespace ws = workbench::shell;
using test_support::ImGuiFrame;
using workbench::language::LanguageTrust;
using workbench::session::Clock;

constexpr ImVec2 kOfferArea(900, 400);

struct ToolsOfferBarTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  std::filesystem::path config = tree.path() / "config";
  workbench::app::Shared shared = workbench::app::Shared::create(core::config::ConfigStore(config));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  ImGuiFrame f{kOfferArea};
  test_support::IndexInRedTheme theme;
  EditorView view;
  std::vector<ws::Action> actions;
  ws::WorkbenchTargets targets;
  test::FakePlatform platform;

  // A project whose Rust files one server, "tool", would serve; never started
  // here, since the project is not trusted.
  void SetUp() override {
    core::config::Settings settings = shared.settings().first;
    core::lsp::ServerConfig entry;
    entry.command = "/bin/cat";
    entry.languages = std::vector<std::string>{"rust"};
    settings.language_servers["tool"] = std::move(entry);
    settings.language_servers["rust-analyzer"].enabled = false;
    ASSERT_TRUE(window->apply_settings(std::move(settings), Clock::now()));
    ASSERT_TRUE(window->open_workspace(project, Clock::now()));
    tree.write("project/main.rs", "fn main() {}\n");
    window->open_file("main.rs");
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!window->tools_offer() && std::chrono::steady_clock::now() < bound) {
      (void)window->process(Clock::now());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(window->tools_offer(), std::vector<std::string>{"tool"});
  }
  void TearDown() override { window->shutdown(Clock::now()); }

  std::function<void()> whole = [this] {
    EditorView::before_pass(*window);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(kOfferArea);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar();
    view.ui(ImRect(ImVec2(0, 0), kOfferArea), *window, EditorFrame{theme, false, nullptr, {}},
            actions);
    ImGui::End();
    ws::apply_actions(actions, *window, targets, platform, Clock::now());
    view.after_pass(*window);
  };

  // The centre of a bar button, counted from the right as the bar lays them out.
  ImVec2 button_centre(int from_right) const {
    const float bar_top = view.frames().at(0).content.Min.y;
    float right = kOfferArea.x - 10;
    float width = 0;
    for (const char* label : {"Not Now", "Allow"}) {
      width = shell::text_width(label, shell::kBodyText) + 20;
      right -= width;
      if (from_right-- == 0) break;
      right -= 8;
    }
    return ImVec2(right + width / 2, bar_top + 37.0f / 2);
  }
};

TEST_F(ToolsOfferBarTest, ButtonsExplainThemselvesAndNotNowDeclines) {
  f.frame(whole);
  const std::string not_now = f.texts_at_rest(button_centre(0), whole);
  EXPECT_NE(not_now.find("Restart Language Servers asks again"), std::string::npos) << not_now;
  const std::string allow = f.texts_at_rest(button_centre(1), whole);
  EXPECT_NE(allow.find("Remembered for this project"), std::string::npos) << allow;

  f.click(button_centre(0), ImGuiMod_None, whole);
  EXPECT_EQ(window->languages().trust(), LanguageTrust::Declined);
  EXPECT_EQ(window->tools_offer(), std::nullopt);
  EXPECT_TRUE(core::config::ConfigStore(config).load_trusted_projects().language_tools.empty());
}

TEST_F(ToolsOfferBarTest, AllowTrustsTheProjectAndTheBarGoes) {
  f.frame(whole);
  f.click(button_centre(1), ImGuiMod_None, whole);
  EXPECT_EQ(window->languages().trust(), LanguageTrust::Trusted);
  EXPECT_EQ(core::config::ConfigStore(config).load_trusted_projects().language_tools.size(), 1u);
  EXPECT_EQ(window->tools_offer(), std::nullopt);
  const std::string after = f.texts_at_rest(button_centre(1), whole);
  EXPECT_EQ(after.find("Remembered for this project"), std::string::npos) << after;
}

}  // namespace
}  // namespace vem::ui::editor
