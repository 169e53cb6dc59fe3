#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "ui/shell/workbench_ui.h"
#include "ui/support/imgui_frame.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::ui::shell {
namespace {

namespace wf = workbench::forms;
using test_support::ImGuiFrame;
using workbench::ChordKey;
using workbench::ChordKeyKind;

// The session core's targets, with every form action that reaches them kept.
struct FormRecordingTargets final : ws::WorkbenchTargets {
  void form(Workbench& workbench, const wf::FormAction& action, Platform& platform,
            Instant now) override {
    seen.push_back(action);
    ws::WorkbenchTargets::form(workbench, action, platform, now);
  }
  std::vector<wf::FormAction> seen;
};

struct ShellForm : ::testing::Test {
  test::TempTree tree;
  workbench::app::Shared shared =
      workbench::app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  test::FakePlatform platform;
  Instant now = workbench::session::Clock::now();
  ImGuiFrame f;
  std::shared_ptr<FormRecordingTargets> targets = std::make_shared<FormRecordingTargets>();
  std::unique_ptr<WorkbenchUi> ui;

  void SetUp() override {
    ui = std::make_unique<WorkbenchUi>(
        workbench::session::Workbench::in_app(shared, test::make_waker(), test::unwatched()),
        targets);
  }
  std::function<void()> whole() {
    return [this] { ui->ui(platform, now); };
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      f.frame(whole());
  }
  // A pass whose events the routing sees first; what it leaves reaches the
  // toolkit.
  ws::PassEvents routed(std::vector<ws::PassEvent> events) {
    ws::PassEvents pass{std::move(events), 0, false};
    ui->route(pass, platform, true, false, now);
    return pass;
  }
  template <typename A>
  int seen() const {
    return static_cast<int>(
        std::count_if(targets->seen.begin(), targets->seen.end(),
                      [](const wf::FormAction& a) { return std::holds_alternative<A>(a); }));
  }
};

TEST_F(ShellForm, TypingEnterAndEscapeReachTheFormsControllerOnce) {
  frames(1);
  wf::RenameBranch rename;
  rename.old_name = "main";
  ui->workbench().form().open(rename);
  frames(3);
  f.type_text("trunk");
  frames(1);
  ASSERT_TRUE(ui->workbench().form().is_open());
  EXPECT_EQ(ui->workbench().form().get<wf::RenameBranch>()->new_name, "trunk");
  EXPECT_TRUE(targets->seen.empty());

  // Enter is the toolkit's: the routing leaves it, the field submits. The
  // git service is not there, so the form stays open.
  const ws::PassEvents enter =
      routed({ws::PassEvent::key(ChordKey::named(ChordKeyKind::Enter), true)});
  EXPECT_FALSE(enter.events[0].removed);
  f.press(ImGuiKey_Enter, ImGuiMod_None, whole());
  EXPECT_EQ(seen<wf::action::Submit>(), 1);
  EXPECT_TRUE(ui->workbench().form().is_open());

  // Escape is the routing's alone: taken before the toolkit, answered once
  // even if the toolkit were handed the key as well.
  const ws::PassEvents escape =
      routed({ws::PassEvent::key(ChordKey::named(ChordKeyKind::Escape), true)});
  EXPECT_TRUE(escape.events[0].removed);
  f.press(ImGuiKey_Escape, ImGuiMod_None, whole());
  frames(1);
  EXPECT_EQ(seen<wf::action::Cancel>(), 1);
  EXPECT_EQ(seen<wf::action::Submit>(), 1);
  EXPECT_FALSE(ui->workbench().form().is_open());
}

TEST_F(ShellForm, TheCloneCommandOpensTheCloneFormOverTheWindow) {
  frames(1);
  ws::PassEvents pass;
  ui->route(pass, platform, true, false, now);
  targets->execute(ui->workbench(), CommandId::WorkbenchCloneRepository, platform, now);
  ASSERT_NE(ui->workbench().form().get<wf::CloneForm>(), nullptr);
  frames(3);
  EXPECT_NE(ImGui::FindWindowByName("##vem-form"), nullptr);
  f.type_text("https://example.com/team/widgets.git");
  frames(2);
  const wf::CloneForm* clone = ui->workbench().form().get<wf::CloneForm>();
  EXPECT_EQ(clone->url, "https://example.com/team/widgets.git");
  EXPECT_EQ(clone->folder, "widgets") << "the folder follows the URL through the controller";
}

}  // namespace
}  // namespace vem::ui::shell
