#include "ui/shell/workbench_ui.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "ui/shell/icons.h"
#include "ui/shell/shell_colors.h"
#include "ui/support/imgui_frame.h"
#include "workbench/documents/documents.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"

namespace vem::ui::shell {
namespace {

namespace cfg = core::config;
namespace session = workbench::session;
using test_support::ImGuiFrame;
using workbench::ChordKey;
using workbench::ChordKeyKind;

class Unsaved final : public workbench::documents::Documents {
 public:
  bool has_unsaved() const override { return unsaved; }
  bool unsaved = false;
};

struct ShellView : ::testing::Test {
  test::TempTree tree;
  workbench::app::Shared shared =
      workbench::app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  std::shared_ptr<Unsaved> documents = std::make_shared<Unsaved>();
  test::FakePlatform platform;
  Instant now = session::Clock::now();
  std::unique_ptr<ImGuiFrame> f;
  std::unique_ptr<WorkbenchUi> ui;

  void open(ImVec2 size = ImVec2(1280, 800)) {
    f = std::make_unique<ImGuiFrame>(size);
    session::WorkbenchOptions options;
    options.parts.watching = nullptr;
    options.parts.documents = documents;
    ui = std::make_unique<WorkbenchUi>(
        session::Workbench::in_app(shared, test::make_waker(), std::move(options)));
  }
  void SetUp() override { open(); }

  // A frame that draws and records, applying nothing.
  std::function<void()> drawing() {
    return [this] { ui->draw(now); };
  }
  // A whole frame: drawing, then the actions applied.
  std::function<void()> whole() {
    return [this] { ui->ui(platform, now); };
  }
  std::vector<ws::Action> clicked(ImVec2 pos) {
    // The window has been drawn once before anyone clicks in it.
    f->frame(drawing());
    f->click(pos, drawing());
    return ui->actions();
  }
  void routed(std::vector<ws::PassEvent> events) {
    ws::PassEvents pass{std::move(events), 0, false};
    ui->route(pass, platform, true, false, now);
    last_pass = pass;
  }
  ws::PassEvents last_pass;
};

ws::Action command(CommandId id) {
  return ws::act::Command{id};
}

TEST_F(ShellView, ActivityBarButtonsRunTheirToolsCommands) {
  // Buttons are 32 points, centred in the 40-point bar, from 4 below its top, one every 34.
  EXPECT_EQ(clicked(ImVec2(20, 38 + 4 + 16)),
            std::vector<ws::Action>{command(CommandId::WorkbenchToggleProject)});
  EXPECT_EQ(clicked(ImVec2(20, 38 + 4 + 2 * 34 + 16)).back(),
            command(CommandId::WorkbenchToggleGit));
  EXPECT_EQ(clicked(ImVec2(20, 800 - 25 - 4 - 16)).back(), command(CommandId::WorkbenchSettings));
}

TEST_F(ShellView, WithoutAProjectTheProjectPanelOffersToOpenOne) {
  EXPECT_EQ(clicked(ImVec2(40 + 12 + 20, 38 + 31 + 12 + 18 + 4 + 13)),
            std::vector<ws::Action>{command(CommandId::WorkbenchOpenProject)});
}

TEST_F(ShellView, SplittersResizeWithinTheirLimits) {
  struct Case {
    const char* name;
    ImVec2 window;
    bool agents;
    ImVec2 from;
    ImVec2 to;
    std::uint32_t cfg::LayoutState::*field;
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {"far right stops at 900",
       {1280, 800},
       false,
       {320, 300},
       {2000, 300},
       &cfg::LayoutState::sidebar_width,
       900},
      {"far right stops at the width less 340",
       {1000, 700},
       false,
       {320, 300},
       {2000, 300},
       &cfg::LayoutState::sidebar_width,
       660},
      {"far left stops at 160",
       {1280, 800},
       false,
       {320, 300},
       {0, 300},
       &cfg::LayoutState::sidebar_width,
       160},
      {"up heightens the bottom panel",
       {1280, 800},
       false,
       {700, 515},
       {700, 415},
       &cfg::LayoutState::panel_height,
       360},
      {"left widens the agents column",
       {1280, 800},
       true,
       {960, 200},
       {910, 200},
       &cfg::LayoutState::agents_width,
       370},
  };
  for (const Case& c : cases) {
    open(c.window);
    cfg::LayoutState layout = ui->workbench().layout();
    layout.agents_visible = c.agents;
    ui->workbench().set_layout(layout, now);
    f->mouse_move(c.from);
    f->frame(whole());
    f->mouse_button(0, true);
    f->frame(whole());
    f->mouse_move(c.to);
    f->frame(whole());
    f->frame(whole());
    f->mouse_button(0, false);
    f->frame(whole());
    EXPECT_EQ(ui->workbench().layout().*c.field, c.expected) << c.name;
  }
}

TEST_F(ShellView, BottomPanelHeaderButtonsPushHideBeforeMaximize) {
  // The header's right edge less 4: hide (26 wide), then maximise to its left.
  const float centre = 800 - 25 - 260 + 15.5f;
  EXPECT_EQ(clicked(ImVec2(1280 - 4 - 13, centre)).back(), command(CommandId::WorkbenchHidePanel));
  EXPECT_EQ(clicked(ImVec2(1280 - 4 - 26 - 13, centre)).back(),
            command(CommandId::WorkbenchMaximizePanel));
}

// The shell window's draw list in the frame being drawn.
ImDrawList* shell_draw_list() {
  ImGuiWindow* window = ImGui::FindWindowByName("##vemi-shell");
  return window != nullptr ? window->DrawList : nullptr;
}

// Whether the list holds, vertex for vertex, the icon painted centred in the
// square at `size` in `colour`.
bool panel_icon_drawn(const ImDrawList* list, const ImRect& square, Icon icon, ImU32 colour,
                      float size) {
  ImDrawList expected(ImGui::GetDrawListSharedData());
  expected._ResetForNewFrame();
  expected.Flags = list->Flags;
  paint(&expected, square.Min, square.Max, icon, colour, size);
  const auto same = [](const ImDrawVert& a, const ImDrawVert& b) {
    return a.col == b.col && a.pos.x == b.pos.x && a.pos.y == b.pos.y;
  };
  return !expected.VtxBuffer.empty() &&
         std::search(list->VtxBuffer.begin(), list->VtxBuffer.end(), expected.VtxBuffer.begin(),
                     expected.VtxBuffer.end(), same) != list->VtxBuffer.end();
}

// Whether a vertex of that colour lies inside the square.
bool panel_fill_drawn(const ImDrawList* list, const ImRect& square, ImU32 colour) {
  return std::any_of(list->VtxBuffer.begin(), list->VtxBuffer.end(), [&](const ImDrawVert& v) {
    return v.col == colour && square.Contains(v.pos);
  });
}

TEST_F(ShellView, BottomPanelHeaderButtonsDrawTheirIcons) {
  // The header's centre line, the panel 260 high above the status bar or,
  // maximised, from the top bar down.
  const float normal = 800 - 25 - 260 + 15.5f;
  const float maximised = 38 + 15.5f;
  const auto square = [](float right, float centre) {
    return ImRect(right - 26, centre - 13, right, centre + 13);
  };
  struct Case {
    const char* name;
    bool maximized;
    ImVec2 pointer;
    float centre;
    Icon second;
    bool hide_hovered;
    bool second_hovered;
  };
  const std::vector<Case> cases = {
      {"at rest", false, ImVec2(700, 300), normal, Icon::Maximize, false, false},
      {"hide hovered", false, ImVec2(1280 - 4 - 13, normal), normal, Icon::Maximize, true, false},
      {"maximise hovered", false, ImVec2(1280 - 30 - 13, normal), normal, Icon::Maximize, false,
       true},
      {"maximised shows restore", true, ImVec2(700, 300), maximised, Icon::Restore, false, false},
  };
  for (const Case& c : cases) {
    open();
    cfg::LayoutState layout = ui->workbench().layout();
    layout.panel_maximized = c.maximized;
    ui->workbench().set_layout(layout, now);
    f->mouse_move(c.pointer);
    f->frame(drawing());
    const Roles r = roles();
    bool hide = false, second = false, hide_fill = false, second_fill = false;
    f->frame([&] {
      ui->draw(now);
      const ImDrawList* list = shell_draw_list();
      const ImRect hide_square = square(1280 - 4, c.centre);
      const ImRect second_square = square(1280 - 30, c.centre);
      hide = panel_icon_drawn(list, hide_square, Icon::Minimize,
                              c.hide_hovered ? r.text : r.text_weak, 14.0f);
      second = panel_icon_drawn(list, second_square, c.second,
                                c.second_hovered ? r.text : r.text_weak, 14.0f);
      hide_fill = panel_fill_drawn(list, hide_square, r.hover_bg);
      second_fill = panel_fill_drawn(list, second_square, r.hover_bg);
    });
    EXPECT_TRUE(hide) << c.name;
    EXPECT_TRUE(second) << c.name;
    EXPECT_EQ(hide_fill, c.hide_hovered) << c.name;
    EXPECT_EQ(second_fill, c.second_hovered) << c.name;
  }
}

TEST_F(ShellView, BottomPanelHeaderTooltipsNameTheKeymapsChords) {
  const auto tooltip_text = [&](ImVec2 pointer) { return f->texts_at_rest(pointer, drawing()); };
  const float centre = 800 - 25 - 260 + 15.5f;
  const ImVec2 hide(1280 - 4 - 13, centre);
  const ImVec2 maximize(1280 - 30 - 13, centre);
  EXPECT_NE(tooltip_text(hide).find("Hide (Alt+F12)"), std::string::npos);
  EXPECT_NE(tooltip_text(maximize).find("Maximize (Ctrl+Shift+')"), std::string::npos);

  ASSERT_TRUE(ui->workbench().apply_keymap(
      [](cfg::KeymapEntries& entries) {
        entries["workbench.toggleTerminal"] = core::json::Value("Ctrl+Shift+H");
        entries["workbench.maximizePanel"] = core::json::Value(nullptr);
        return true;
      },
      now));
  EXPECT_NE(tooltip_text(hide).find("Hide (Ctrl+Shift+H)"), std::string::npos);
  EXPECT_NE(tooltip_text(maximize).find("Maximize ()"), std::string::npos);

  cfg::LayoutState layout = ui->workbench().layout();
  layout.panel_maximized = true;
  ui->workbench().set_layout(layout, now);
  const ImVec2 restore(1280 - 30 - 13, 38 + 15.5f);
  EXPECT_NE(tooltip_text(restore).find("Restore ()"), std::string::npos);
  EXPECT_EQ(clicked(restore).back(), command(CommandId::WorkbenchMaximizePanel));
}

TEST_F(ShellView, WelcomePageRowsOpenExistingProjectsOnly) {
  const std::filesystem::path here = tree.mkdir("here");
  shared.change_state([&](cfg::AppState& state) {
    state.recent_projects = {cfg::RecentProject{here.string(), {}, 0, {}},
                             cfg::RecentProject{(tree.path() / "gone").string(), {}, 0, {}}};
  });
  // The editor area spans x 320..1280 and y 38..515: the column is 560 wide
  // from x 520, its top margin 12% of 477, its list 118 below that.
  const float list_top = 38 + 477 * 0.12f + 118;
  EXPECT_EQ(clicked(ImVec2(600, list_top + 21)),
            std::vector<ws::Action>{ws::act::OpenProject{here.string()}});
  EXPECT_EQ(clicked(ImVec2(600, list_top + 42 + 21)).size(), 1u)
      << "a missing folder does not open";
  EXPECT_EQ(clicked(ImVec2(560, 38 + 477 * 0.12f + 54)).back(),
            command(CommandId::WorkbenchNewProject));
}

TEST_F(ShellView, ToastsExpireAtTheirLevelsTimesWithFourKept) {
  workbench::notify::Notifications& notes = ui->workbench().notifications();
  notes.push_for(2, "error", now, 12);
  notes.push_for(0, "old info", now, 6);
  notes.push_for(1, "warning", now, 9);
  notes.push_for(0, "info", now, 6);
  notes.push_for(2, "newest error", now, 12);
  ASSERT_EQ(notes.toasts().size(), 4u);
  EXPECT_EQ(notes.toasts().front().message, "old info");

  const std::vector<std::pair<int, std::size_t>> left = {{5, 4}, {6, 2}, {9, 1}, {12, 0}};
  const Instant start = now;
  for (const auto& [seconds, count] : left) {
    now = start + std::chrono::seconds(seconds);
    f->frame(whole());
    EXPECT_EQ(notes.toasts().size(), count) << seconds << " s";
  }
}

TEST_F(ShellView, ClickingAToastDismissesOnlyIt) {
  workbench::notify::Notifications& notes = ui->workbench().notifications();
  notes.push("first", now);
  notes.push("second", now);
  // The newest stands lowest, its lower right corner 12 left of the status
  // bar's end and 10 above its top.
  f->click(ImVec2(1280 - 12 - 5, 800 - 25 - 10 - 5), whole());
  ASSERT_EQ(notes.toasts().size(), 1u);
  EXPECT_EQ(notes.toasts().front().message, "first");
}

TEST_F(ShellView, ADialogTakesTheKeyboardAndEscapeCancels) {
  documents->unsaved = true;
  ASSERT_TRUE(ui->workbench().ask_about_dirty(session::next::QuitWindow{}));
  routed({ws::PassEvent::key(ChordKey::letter('A'), true), ws::PassEvent::typed("a"),
          ws::PassEvent::key(ChordKey::named(ChordKeyKind::Enter), true),
          ws::PassEvent::key(ChordKey::letter('S'), true, {true, false, false, false})});
  for (const ws::PassEvent& event : last_pass.events)
    EXPECT_TRUE(event.removed);
  // Enter presses the primary button, Save; the letters only go to the dialog.
  EXPECT_EQ(ui->actions(), std::vector<ws::Action>{ws::act::AnswerDialog{0}});
  routed({ws::PassEvent::key(ChordKey::named(ChordKeyKind::Escape), true)});
  EXPECT_EQ(ui->actions(),
            (std::vector<ws::Action>{ws::act::AnswerDialog{0}, ws::act::AnswerDialog{3}}));
  f->frame(whole());
  EXPECT_FALSE(ui->workbench().question().has_value());
}

TEST_F(ShellView, AClickOnADialogButtonAnswersIt) {
  ui->workbench().ask(workbench::forms::Dialog::open_where("other"),
                      session::next::OpenProjectHere{tree.path()});
  const std::string message = ui->workbench().question()->first.message;
  float line = 0.0f;
  f->frame([&] {
    line = ImGui::GetFont()->CalcTextSizeA(kBodyText, FLT_MAX, 440.0f - 32.0f, message.c_str()).y;
    ui->draw(now);
  });
  // A box 440 wide in the middle of the window; its buttons end 16 from its
  // right edge and stand 16 above its bottom, 27 high: the rightmost is Cancel.
  const float bottom = (800.0f + line + 103.0f) / 2.0f;
  const ImVec2 cancel(640.0f + 220.0f - 16.0f - 8.0f, bottom - 16.0f - 13.0f);
  EXPECT_EQ(clicked(cancel), std::vector<ws::Action>{ws::act::AnswerDialog{
                                 static_cast<std::uint8_t>(workbench::forms::Answer::Cancel)}});
  // Outside the box the cover takes the click, and nothing is answered.
  EXPECT_EQ(clicked(ImVec2(100.0f, 400.0f)).size(), 1u);
}

TEST_F(ShellView, AGlobalChordReachesTheShellWhileATerminalHasFocus) {
  f->frame(drawing());
  GImGui->NavId = terminal_input_id();
  routed({ws::PassEvent::key(ChordKey::letter('S'), true, {true, false, false, false}),
          ws::PassEvent::key(ChordKey::function(12), true, {false, true, false, false})});
  EXPECT_FALSE(last_pass.events[0].removed);
  EXPECT_TRUE(last_pass.events[1].removed);
  EXPECT_EQ(ui->actions(), std::vector<ws::Action>{command(CommandId::WorkbenchToggleTerminal)});
}

TEST_F(ShellView, AReplacePreviewKeepsTheWindowsShortcutsForItself) {
  routed({});  // the window's first tick has taken in its (lack of a) project
  ui->workbench().search().preview() = workbench::search::ReplacePreview{};
  routed({ws::PassEvent::key(ChordKey::letter('S'), true, {true, false, false, false}),
          ws::PassEvent::key(ChordKey::letter('P'), true, {true, false, false, false})});
  EXPECT_TRUE(ui->actions().empty()) << "no command of the window below ran";
  ui->workbench().search().preview().reset();
  routed({ws::PassEvent::key(ChordKey::letter('S'), true, {true, false, false, false})});
  EXPECT_FALSE(ui->actions().empty());
}

TEST_F(ShellView, DoubleShiftRunsRunAnythingUnlessALayerIsOpen) {
  const auto shift = [](bool down) {
    ws::PassEvent event = ws::PassEvent::key(std::nullopt, down);
    event.shift_key = true;
    return event;
  };
  routed({shift(true), shift(false), shift(true), shift(false)});
  EXPECT_EQ(ui->actions(), std::vector<ws::Action>{command(CommandId::WorkbenchRunAnything)});
  f->frame(whole());

  documents->unsaved = true;
  ASSERT_TRUE(ui->workbench().ask_about_dirty(session::next::QuitWindow{}));
  routed({shift(true), shift(false), shift(true), shift(false)});
  EXPECT_TRUE(ui->actions().empty());
}

TEST_F(ShellView, TitleAndClose) {
  f->frame(whole());
  EXPECT_EQ(ui->title(), "vemi");
  ASSERT_TRUE(ui->workbench().open_workspace(tree.mkdir("demo"), now));
  f->frame(whole());
  EXPECT_EQ(ui->title(), "demo \u2014 vemi");

  // Closing with an unsaved document asks first and keeps the window.
  documents->unsaved = true;
  ws::PassEvents pass;
  ui->route(pass, platform, true, true, now);
  f->frame(whole());
  EXPECT_FALSE(ui->closing());
  EXPECT_TRUE(ui->workbench().question().has_value());
  ui->workbench().cancel_question();

  documents->unsaved = false;
  ui->route(pass, platform, true, true, now);
  f->frame(whole());
  EXPECT_TRUE(ui->closing());
}

}  // namespace
}  // namespace vem::ui::shell

namespace vem::ui::shell {
namespace {

TEST_F(ShellView, TheFocusedSearchBoxTakesTheTyping) {
  f->frame(drawing());
  GImGui->NavId = command_search_id();
  routed({ws::PassEvent::typed(" git")});
  EXPECT_TRUE(last_pass.events[0].removed);
  EXPECT_EQ(ui->actions(), std::vector<ws::Action>{ws::act::CommandPalette{"git"}});
}

}  // namespace
}  // namespace vem::ui::shell
