// The collision prompt inside a window: the shell routes its keys, draws it
// above everything and carries out its answer after the frame.

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "ui/fileops/collision_view.h"
#include "ui/shell/workbench_ui.h"
#include "ui/support/imgui_frame.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/held_threads.h"

namespace vem::ui::shell {
namespace {

namespace session = workbench::session;
using test_support::ImGuiFrame;
using workbench::ChordKey;
using workbench::ChordKeyKind;

struct CollisionShell : ::testing::Test {
  test::TempTree tree;
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  test::FakePlatform platform;
  Instant now = session::Clock::now();
  ImGuiFrame f;
  std::unique_ptr<WorkbenchUi> ui;
  ws::PassEvents last_pass;

  void SetUp() override {
    tree.write("project/a.txt", "new");
    tree.write("project/dst/a.txt", "old");
    session::WorkbenchOptions options;
    options.starter = test::refusing_starter();
    options.parts.watching = nullptr;
    ui = std::make_unique<WorkbenchUi>(
        session::Workbench::in_app(shared, test::make_waker(), std::move(options)));
    ASSERT_TRUE(ui->workbench().open_workspace(tree.path() / "project", now));
    ui->workbench().transfer({{"a.txt"},
                              "dst",
                              workbench::explorer::TransferKind::Copy,
                              workbench::explorer::TransferOrigin::Paste},
                             now);
    (void)ui->workbench().process(now);
    ASSERT_TRUE(ui->workbench().file_ops().prompt);
  }
  void routed(std::vector<ws::PassEvent> events) {
    ws::PassEvents pass{std::move(events), 0, false};
    ui->route(pass, platform, true, false, now);
    last_pass = pass;
  }
  std::function<void()> whole() {
    return [this] { ui->ui(platform, now); };
  }
};

TEST_F(CollisionShell, KeysGoNowhereElseAndOnlyPlainEscapeOrEnterCancel) {
  routed({ws::PassEvent::key(ChordKey::letter('A'), true), ws::PassEvent::typed("a"),
          ws::PassEvent::key(ChordKey::letter('S'), true, {true, false, false, false}),
          ws::PassEvent::key(ChordKey::named(ChordKeyKind::Escape), true,
                             {true, false, false, false})});
  for (const ws::PassEvent& event : last_pass.events)
    EXPECT_TRUE(event.removed);
  EXPECT_TRUE(ui->actions().empty());
  routed({ws::PassEvent::key(ChordKey::named(ChordKeyKind::Enter), true)});
  EXPECT_EQ(ui->actions(), (std::vector<ws::Action>{ws::act::Collision{false, 255}}));
  f.frame(whole());
  EXPECT_FALSE(ui->workbench().file_ops().busy());
  EXPECT_EQ(ui->workbench().notifications().toasts().back().message,
            "Cancelled; nothing was changed.");
}

TEST_F(CollisionShell, TheTickedCheckBoxGoesWithEscape) {
  ui->workbench().set_collision_check(true);
  routed({ws::PassEvent::key(ChordKey::named(ChordKeyKind::Escape), true)});
  EXPECT_EQ(ui->actions(), (std::vector<ws::Action>{ws::act::Collision{true, 255}}));
}

TEST_F(CollisionShell, AClickedAnswerIsCarriedOutAfterTheFrame) {
  fileops::CollisionGeometry geometry;
  f.frame([&] {
    geometry = fileops::collision_geometry(ImVec2(0, 0), ImVec2(1280, 800),
                                           *ui->workbench().file_ops().prompt);
  });
  f.frame(whole());
  f.click(geometry.buttons[2].GetCenter(), whole());  // Keep Both
  EXPECT_FALSE(ui->workbench().file_ops().prompt);
  EXPECT_TRUE(std::filesystem::exists(tree.path() / "project/dst/a copy.txt"));
}

}  // namespace
}  // namespace vem::ui::shell
