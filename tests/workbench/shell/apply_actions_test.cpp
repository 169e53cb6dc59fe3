#include "workbench/shell/apply_actions.h"

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/documents/doc_fixture.h"
#include "workbench/forms/form.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::shell {
namespace {

namespace cfg = core::config;
using session::Clock;

// Records what reaches the subsystems' ends, in order.
class RecordingTargets final : public WorkbenchTargets {
 public:
  void execute(Workbench& workbench, CommandId command, Platform& platform, Instant now) override {
    executed.push_back(command);
    WorkbenchTargets::execute(workbench, command, platform, now);
  }
  void android_detect(Workbench&) override { ++detections; }
  void close_run_editor(Workbench&) override { ++run_editor_closes; }
  std::vector<CommandId> executed;
  int detections = 0;
  int run_editor_closes = 0;
};

struct ApplyFixture : ::testing::Test {
  test::TempTree tree;
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  RecordingTargets targets;
  test::FakePlatform platform;
  Instant now = Clock::now();

  void apply(std::vector<Action> actions) {
    apply_actions(actions, *window, targets, platform, now);
    EXPECT_TRUE(actions.empty());
  }
};

TEST_F(ApplyFixture, ActionsRunInPushOrder) {
  apply({act::Command{CommandId::WorkbenchHidePanel},
         act::Command{CommandId::WorkbenchMaximizePanel}});
  EXPECT_EQ(targets.executed, (std::vector<CommandId>{CommandId::WorkbenchHidePanel,
                                                      CommandId::WorkbenchMaximizePanel}));
  EXPECT_EQ(window->executed_commands(), 2u);
}

TEST_F(ApplyFixture, ToggleAndShowTools) {
  apply({act::ToggleTool{Tool::Project}});
  EXPECT_FALSE(window->layout().sidebar_visible) << "the active tool hides the panel";
  apply({act::ToggleTool{Tool::Project}});
  EXPECT_TRUE(window->layout().sidebar_visible);
  EXPECT_EQ(window->layout().active_tool, "project");
  apply({act::ToggleTool{Tool::Project}, act::ToggleTool{Tool::Git}});
  EXPECT_TRUE(window->layout().sidebar_visible) << "another tool shows the hidden panel";
  EXPECT_EQ(window->layout().active_tool, "git");
  apply({act::ShowTool{Tool::Git}, act::ShowTool{Tool::Git}});
  EXPECT_TRUE(window->layout().sidebar_visible) << "showing never toggles";

  apply({act::ToggleTool{Tool::Android}});
  EXPECT_EQ(targets.detections, 1);
  apply({act::ToggleTool{Tool::Android}});
  EXPECT_EQ(targets.detections, 1) << "hiding the panel looks for nothing";
}

TEST_F(ApplyFixture, DismissingAToastRemovesOnlyThatOne) {
  for (const char* text : {"one", "two", "three"})
    window->notifications().push(text, now);
  const std::uint64_t second = window->notifications().toasts()[1].id;
  apply({act::DismissToast{second}, act::DismissToast{999}});
  ASSERT_EQ(window->notifications().toasts().size(), 2u);
  EXPECT_EQ(window->notifications().toasts()[0].message, "one");
  EXPECT_EQ(window->notifications().toasts()[1].message, "three");
}

TEST_F(ApplyFixture, AnUrlOutsideHttpsOpensNothing) {
  apply({act::OpenUrl{"file:///etc/passwd"}, act::OpenUrl{"https://example.org/"}});
  EXPECT_EQ(platform.opened_urls, std::vector<std::string>{"https://example.org/"});
  ASSERT_FALSE(window->notifications().toasts().empty());
}

TEST_F(ApplyFixture, FocusingAnotherWindowAsksTheHost) {
  apply({act::FocusWindow{app::WindowId{7}}});
  const std::vector<app::AppRequest> requests = shared.take_requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<app::request::Focus>(requests[0]));
  EXPECT_EQ(std::get<app::request::Focus>(requests[0]).window, app::WindowId{7});
}

TEST_F(ApplyFixture, RemovingARecentProjectKeepsTheOthers) {
  shared.change_state([](cfg::AppState& state) {
    state.recent_projects = {cfg::RecentProject{"/a", {}, 0, {}},
                             cfg::RecentProject{"/b", {}, 0, {}}};
  });
  apply({act::RemoveRecent{"/a"}});
  const auto recent = shared.recent_projects();
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].path, "/b");
}

TEST_F(ApplyFixture, CancellingAFormClosesItUnlessAClonesRuns) {
  const Action cancel = act::Form{forms::action::Cancel{}};
  window->form().open(forms::NewProject{});
  apply({cancel});
  EXPECT_FALSE(window->form().is_open());

  forms::CloneForm running;
  running.busy = true;
  window->form().open(std::move(running));
  window->clone_cancel() = core::process::Cancel();
  apply({cancel});
  EXPECT_TRUE(window->form().is_open()) << "the clone's form closes when the clone ends";
  EXPECT_TRUE(window->clone_cancel()->is_cancelled());
}

TEST_F(ApplyFixture, EditorClosesThatRoutingRecordedRunAfterTheDrawing) {
  Routing routing;
  routing.close_run_editor = true;
  EXPECT_EQ(targets.run_editor_closes, 0);
  apply_routing_closes(routing, *window, targets);
  EXPECT_EQ(targets.run_editor_closes, 1);
}

TEST_F(ApplyFixture, PagesOpenByCommandAndCloseOnEscape) {
  apply({act::Command{CommandId::WorkbenchAbout}, act::Command{CommandId::WorkbenchSettings}});
  OpenLayers layers;
  targets.fill_layers(*window, layers);
  EXPECT_TRUE(layers.about);
  EXPECT_TRUE(layers.settings);
  EXPECT_EQ(layers.top(), Layer::About);
  targets.close_pages(*window, true, false);
  layers = {};
  targets.fill_layers(*window, layers);
  EXPECT_FALSE(layers.about);
  EXPECT_EQ(layers.top(), Layer::Settings);
}

}  // namespace
}  // namespace vem::workbench::shell

namespace vem::workbench::shell {
namespace {

TEST_F(ApplyFixture, OpenAndCloseProjectThroughTheirCommands) {
  apply({act::Command{CommandId::WorkbenchOpenProject}});
  ASSERT_EQ(platform.folder_replies.size(), 1u);
  const std::filesystem::path folder = tree.mkdir("picked");
  std::move(platform.folder_replies[0]).send(folder);
  window->process(now);
  ASSERT_NE(window->workspace(), nullptr);
  EXPECT_EQ(window->workspace()->root().filename(), "picked");

  apply({act::Command{CommandId::WorkbenchCloseProject}});
  EXPECT_EQ(window->workspace(), nullptr);
}

}  // namespace
}  // namespace vem::workbench::shell

namespace vem::workbench::shell {
namespace {

TEST_F(ApplyFixture, CommandActionsRunThroughTheWindowsExecute) {
  apply({act::Command{CommandId::EditorSplitRight}});
  EXPECT_EQ(window->executed_commands(), 0u) << "refused: no tab to split";
  EXPECT_EQ(window->documents().groups().groups().size(), 1u);

  window->documents().add_in(documents::testing::open_text("a.rs", "x\n"), 1);
  apply({act::Command{CommandId::EditorSplitRight}, act::Command{CommandId::EditorPinTab}});
  EXPECT_EQ(window->executed_commands(), 2u);
  EXPECT_EQ(window->last_command(), "editor.pinTab");
  EXPECT_EQ(window->documents().groups().groups().size(), 2u);
  ASSERT_TRUE(window->documents().groups().active_tab());
  EXPECT_TRUE(window->documents().groups().active_tab()->pinned);
}

}  // namespace
}  // namespace vem::workbench::shell
