// The collision prompt drawn as real frames with pointer input: its size,
// its rows, and the clicks it hands back for the shell to carry out.

#include "ui/fileops/collision_view.h"

#include <gtest/gtest.h>

#include "ui/support/imgui_frame.h"

namespace vem::ui::fileops {
namespace {

namespace wf = workbench::fileops;
namespace cf = core::fileops;
using test_support::ImGuiFrame;

constexpr ImVec2 kCollisionArea(1280, 800);

wf::CollisionPrompt two_kinds_prompt() {
  wf::CollisionPrompt prompt;
  prompt.item.source = "notes/a.txt";
  prompt.item.destination = "src/a.txt";
  prompt.existing = "src/a.txt";
  prompt.position = 1;
  prompt.total = 3;
  prompt.others = 2;
  prompt.transfer_kind = cf::TransferKind::Move;
  return prompt;
}

struct CollisionHarness {
  ImGuiFrame frame;
  wf::CollisionPrompt prompt = two_kinds_prompt();
  std::vector<CollisionClicks> clicks;
  bool below_clicked = false;

  std::function<void()> body() {
    return [this] {
      // A view beneath the prompt that would react to a click.
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(kCollisionArea);
      ImGui::Begin("below", nullptr, ImGuiWindowFlags_NoDecoration);
      if (ImGui::Button("##below", kCollisionArea)) below_clicked = true;
      ImGui::End();
      CollisionClicks got = collision_ui(ImVec2(0, 0), kCollisionArea, prompt);
      if (got.check || got.answer) clicks.push_back(got);
      // The shell applies the check box after the frame.
      if (got.check) prompt.view_state = *got.check ? 1 : 0;
    };
  }
  CollisionGeometry geometry() {
    CollisionGeometry result;
    frame.frame([&] { result = collision_geometry(ImVec2(0, 0), kCollisionArea, prompt); });
    return result;
  }
  void click(ImVec2 pos) {
    frame.frame(body());
    frame.click(pos, body());
  }
};

TEST(CollisionView, WidthFollowsTheWindowWithinItsLimits) {
  EXPECT_EQ(collision_dialog_width(300), 260);
  EXPECT_EQ(collision_dialog_width(200), 240);
  EXPECT_EQ(collision_dialog_width(1200), 500);
}

TEST(CollisionView, WithoutPositionLineAndCheckBoxItIs52PointsShorter) {
  wf::CollisionPrompt both = two_kinds_prompt();
  wf::CollisionPrompt single = both;
  single.total = 1;
  single.others = 0;
  EXPECT_EQ(collision_dialog_height(both, 40) - collision_dialog_height(single, 40), 52);
  EXPECT_EQ(collision_dialog_height(single, 40), 40 + 44 + 59);
}

TEST(CollisionView, EachButtonGivesItsAnswerWithTheCheckBox) {
  const std::pair<int, std::uint8_t> cases[] = {{0, 255}, {1, 0}, {2, 1}, {3, 2}};
  for (const auto& [index, answer] : cases) {
    CollisionHarness h;
    const CollisionGeometry g = h.geometry();
    h.click(g.buttons[index].GetCenter());
    ASSERT_EQ(h.clicks.size(), 1u) << index;
    EXPECT_EQ(h.clicks[0].answer, answer);
    EXPECT_FALSE(h.clicks[0].to_others);
    EXPECT_FALSE(h.below_clicked);
  }
}

TEST(CollisionView, TickingTheCheckBoxAppliesTheAnswerToTheOthers) {
  CollisionHarness h;
  const CollisionGeometry g = h.geometry();
  h.click(ImVec2(g.box.Min.x + 16 + 9, g.check_top + 10));
  ASSERT_EQ(h.clicks.size(), 1u);
  EXPECT_EQ(h.clicks[0].check, true);
  EXPECT_FALSE(h.clicks[0].answer);
  h.click(g.buttons[1].GetCenter());
  ASSERT_EQ(h.clicks.size(), 2u);
  EXPECT_EQ(h.clicks[1].answer, 0);
  EXPECT_TRUE(h.clicks[1].to_others);
}

TEST(CollisionView, ReplaceIsDisabledWhileThereIsANote) {
  CollisionHarness h;
  h.prompt.note = "It contains an entry of this operation.";
  const CollisionGeometry g = h.geometry();
  h.click(g.buttons[3].GetCenter());
  EXPECT_TRUE(h.clicks.empty());
  // Its hover text still shows.
  h.frame.mouse_move(g.buttons[3].GetCenter());
  bool tooltip = false;
  for (int i = 0; i < 3; ++i) {
    h.frame.frame([&] {
      h.body()();
      tooltip = tooltip || ImGui::FindWindowByName("##Tooltip_00") != nullptr;
    });
  }
  EXPECT_TRUE(tooltip);
}

TEST(CollisionView, AClickOnTheBackdropChangesNothing) {
  CollisionHarness h;
  h.click(ImVec2(10, 10));
  EXPECT_TRUE(h.clicks.empty());
  EXPECT_FALSE(h.below_clicked);
}

TEST(CollisionView, TitleNamesTheEntryKind) {
  wf::CollisionPrompt prompt = two_kinds_prompt();
  prompt.item.is_folder = true;
  prompt.item.destination = "lib";
  EXPECT_EQ(prompt.title(), "A folder named \"lib\" is in the way");
}

}  // namespace
}  // namespace vem::ui::fileops
