#include <algorithm>

#include <gtest/gtest.h>

#include "imgui_internal.h"
#include "ui/forms/clone_body.h"
#include "ui/forms/commit_body.h"
#include "ui/forms/form_view.h"
#include "ui/forms/new_task_body.h"
#include "ui/support/imgui_frame.h"

namespace vem::ui::forms {
namespace {

namespace wf = workbench::forms;
using test_support::ImGuiFrame;

const Colours kBodyColours = [](int index) { return IM_COL32(index, 255 - index, 90, 255); };

// The form view over a 1280 × 800 window, with every frame's actions kept.
struct BodyHarness {
  ImGuiFrame frame;
  FormView view;
  wf::FormSlot slot;
  ProfileChoices profiles;
  std::vector<FormAction> actions;

  std::function<void()> body() {
    return [this] {
      std::vector<FormAction> more =
          view.ui(ImVec2(0, 0), ImVec2(1280, 800), slot, kBodyColours, profiles);
      actions.insert(actions.end(), more.begin(), more.end());
    };
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      frame.frame(body());
  }
  void click(ImVec2 pos) { frame.click(pos, body()); }
  void press(ImGuiKey key, ImGuiKeyChord mods = ImGuiMod_None) { frame.press(key, mods, body()); }
  void type(std::string_view text) {
    frame.type_text(text);
    frames(1);
  }
  // The content's top-left corner.
  ImVec2 content() const {
    const FormGeometry geometry = form_geometry(*slot.form(), ImVec2(0, 0), ImVec2(1280, 800));
    return ImVec2(geometry.min.x + 16.0f, geometry.min.y + 48.0f);
  }
  template <typename A>
  std::vector<A> all() const {
    std::vector<A> found;
    for (const FormAction& a : actions) {
      if (const A* one = std::get_if<A>(&a)) found.push_back(*one);
    }
    return found;
  }
};

wf::CommitFile commit_file(std::string path, bool ticked,
                           core::git::ChangeKind kind = core::git::ChangeKind::Modified) {
  wf::CommitFile file;
  file.path = std::move(path);
  file.ticked = ticked;
  file.kind = kind;
  return file;
}

// ---- commit ----

TEST(CommitBody, Texts) {
  wf::CommitForm form;
  EXPECT_EQ(commit_header(form), "No changes");
  form.files = {commit_file("a", true), commit_file("b", false), commit_file("c", true)};
  EXPECT_EQ(commit_header(form), "2 of 3 files");

  wf::CommitFile renamed = commit_file("new/a.rs", true, core::git::ChangeKind::Renamed);
  renamed.old_path = "old/a.rs";
  EXPECT_EQ(commit_row_text(renamed), "new/a.rs  \u2190 old/a.rs");
  EXPECT_EQ(change_mark(core::git::ChangeKind::Renamed).letter, "R");
  EXPECT_EQ(change_mark(core::git::ChangeKind::Renamed).colour,
            change_mark(core::git::ChangeKind::Modified).colour);
  EXPECT_EQ(change_mark(core::git::ChangeKind::Conflicted).letter, "!");

  EXPECT_EQ(commit_status(form), "");
  form.partial = true;
  EXPECT_EQ(commit_status(form), "Not every change is listed.");
  form.info.merging = true;
  EXPECT_EQ(commit_status(form), "A merge waits: all that is staged is committed with it.");
  form.busy = true;
  EXPECT_EQ(commit_status(form), "Committing\u2026");
}

TEST(CommitBody, TheHeaderBoxTicksAllThenNone) {
  BodyHarness h;
  wf::CommitForm form;
  for (int i = 0; i < 5; ++i)
    form.files.push_back(commit_file("f" + std::to_string(i), i < 3));
  h.slot.open(form);
  h.frames(3);
  const ImVec2 header(h.content().x + 8.0f, h.content().y + 12.0f);
  const auto ticked = [&] {
    int count = 0;
    for (const wf::CommitFile& file : h.slot.get<wf::CommitForm>()->files)
      count += file.ticked ? 1 : 0;
    return count;
  };
  h.click(header);
  EXPECT_EQ(ticked(), 5);
  h.click(header);
  EXPECT_EQ(ticked(), 0);

  // One row's own box.
  h.click(ImVec2(h.content().x + 1.0f + 6.0f + 8.0f, h.content().y + 34.0f + 1.0f + 11.0f));
  EXPECT_EQ(ticked(), 1);
  EXPECT_TRUE(h.slot.get<wf::CommitForm>()->files[0].ticked);

  // While committing nothing can be ticked.
  h.slot.get<wf::CommitForm>()->busy = true;
  h.click(header);
  EXPECT_EQ(ticked(), 1);
}

TEST(CommitBody, CtrlEnterSubmitsAndPlainEnterBreaksTheLine) {
  BodyHarness h;
  wf::CommitForm form;
  form.files = {commit_file("a", true)};
  form.error = "Write a commit message.";
  h.slot.open(form);
  h.frames(3);
  // The message box starts below the header and the 178-point list.
  h.click(ImVec2(h.content().x + 200.0f, h.content().y + 34.0f + 188.0f + 40.0f));
  h.type("fix");
  EXPECT_EQ(h.slot.get<wf::CommitForm>()->message, "fix");
  EXPECT_FALSE(h.slot.get<wf::CommitForm>()->error) << "typing clears the error";
  h.press(ImGuiKey_Enter, ImGuiMod_Ctrl);
  EXPECT_EQ(h.all<action::Submit>().size(), 1u);
  EXPECT_EQ(h.slot.get<wf::CommitForm>()->message, "fix");
  h.press(ImGuiKey_Enter);
  EXPECT_EQ(h.slot.get<wf::CommitForm>()->message, "fix\n");
  EXPECT_EQ(h.all<action::Submit>().size(), 1u);
}

TEST(CommitBody, AmendAndPushRaiseTheirActions) {
  BodyHarness h;
  h.slot.open(wf::CommitForm{});
  h.frames(3);
  h.click(ImVec2(h.content().x + 8.0f, h.content().y + 34.0f + 188.0f + 120.0f + 12.0f));
  EXPECT_TRUE(h.slot.get<wf::CommitForm>()->amend);
  EXPECT_EQ(h.all<action::AmendChanged>().size(), 1u);
}

// ---- clone ----

wf::GitHubRepo github_repo(std::string name, std::optional<std::string> description,
                           bool is_private = false, bool is_fork = false) {
  return wf::GitHubRepo{std::move(name), std::move(description), is_private, is_fork};
}

TEST(CloneBody, Texts) {
  wf::GitHubPicker picker;
  picker.repos = {github_repo("me/api-server", std::nullopt),
                  github_repo("me/tools", "Client for the API"),
                  github_repo("me/docs", "Handbook")};
  picker.search = "  API ";
  EXPECT_EQ(listed_repos(picker), (std::vector<std::size_t>{0, 1}));
  picker.search = " ";
  EXPECT_EQ(listed_repos(picker).size(), 3u);
  EXPECT_EQ(repo_title(github_repo("me/x", std::nullopt, true, true)),
            "me/x  \u00b7 private  \u00b7 fork");

  picker.gh_active = "ann";
  EXPECT_EQ(account_text(picker, "ann"), "ann (gh active)");
  EXPECT_EQ(account_text(picker, "bob"), "bob");

  EXPECT_EQ(repo_box_message(picker), "");
  wf::GitHubPicker empty;
  EXPECT_EQ(repo_box_message(empty), "No repositories.");
  empty.loading = true;
  EXPECT_EQ(repo_box_message(empty), "Loading\u2026");
  empty.list_error = "gh failed";
  EXPECT_EQ(repo_box_message(empty), "gh failed");

  wf::CloneForm form;
  EXPECT_EQ(clone_progress_text(form), "Cloning\u2026");
  form.progress = "Receiving objects";
  EXPECT_EQ(clone_progress_text(form), "Receiving objects");
  form.has_percent = true;
  form.percent = 40;
  EXPECT_EQ(clone_progress_text(form), "Receiving objects 40%");
  form.cancel_requested = true;
  EXPECT_EQ(clone_progress_text(form), "Stopping\u2026");
}

TEST(CloneBody, TypingTheUrlLetsTheFolderFollowUntilTheFolderIsTyped) {
  BodyHarness h;
  h.slot.open(wf::CloneForm{});
  h.frames(3);
  h.type("https://host/a.git");
  EXPECT_EQ(h.slot.get<wf::CloneForm>()->url, "https://host/a.git");
  EXPECT_EQ(h.all<action::CloneNameFollows>().size(), 1u);
  h.press(ImGuiKey_Enter);
  EXPECT_EQ(h.all<action::Submit>().size(), 1u);

  // The folder row is the fourth: source, URL, location, folder.
  h.click(ImVec2(h.content().x + 300.0f, h.content().y + 3 * 34.0f + 12.0f));
  h.type("mine");
  EXPECT_EQ(h.slot.get<wf::CloneForm>()->folder, "mine");
  EXPECT_TRUE(h.slot.get<wf::CloneForm>()->folder_edited);
  EXPECT_EQ(h.all<action::CloneNameFollows>().size(), 1u);
  // Ctrl+A takes the whole name, and what is typed replaces it.
  h.press(ImGuiKey_A, ImGuiMod_Ctrl);
  h.type("other");
  EXPECT_EQ(h.slot.get<wf::CloneForm>()->folder, "other");
}

TEST(CloneBody, SourceButtonsRaiseOnlyAChange) {
  BodyHarness h;
  h.slot.open(wf::CloneForm{});
  h.frames(3);
  const ImVec2 url_button(h.content().x + kLabelWidth + 10.0f, h.content().y + 12.0f);
  h.click(url_button);
  EXPECT_TRUE(h.actions.empty()) << "the URL source is already chosen";
  float width = 0.0f;
  h.frame.frame([&] {
    ImGui::PushFont(nullptr, kLabelSize);
    width = ImGui::CalcTextSize("Repository URL").x + 20.0f;
    ImGui::PopFont();
    h.body()();
  });
  h.click(ImVec2(url_button.x - 10.0f + width + 6.0f + 10.0f, url_button.y));
  ASSERT_EQ(h.all<action::SetCloneSource>().size(), 1u);
  EXPECT_TRUE(h.all<action::SetCloneSource>()[0].github);
}

TEST(CloneBody, ARepositoryClickChoosesItAndADoubleClickClones) {
  BodyHarness h;
  wf::CloneForm form;
  form.github = true;
  form.picker.accounts = {"ann"};
  form.picker.account = "ann";
  form.picker.repos = {github_repo("ann/one", "First"), github_repo("ann/two", std::nullopt)};
  h.slot.open(form);
  h.frames(3);
  // Source, account, owner and search rows, then the box.
  const ImVec2 second(h.content().x + 200.0f, h.content().y + 4 * 34.0f + 1.0f + 36.0f + 18.0f);
  h.click(second);
  ASSERT_EQ(h.all<action::SelectGitHubRepo>().size(), 1u);
  EXPECT_EQ(h.all<action::SelectGitHubRepo>()[0].repository, "ann/two");
  EXPECT_TRUE(h.all<action::Submit>().empty());
  h.click(second);
  EXPECT_EQ(h.all<action::Submit>().size(), 1u);

  // Nothing is chosen while the clone runs.
  h.actions.clear();
  h.slot.get<wf::CloneForm>()->busy = true;
  h.frames(20);
  h.click(second);
  EXPECT_TRUE(h.actions.empty());
}

// The list of an open combo box: the popup window, drawn in front of the
// form that is kept in front of the window's other layers.
ImGuiWindow* open_combo_list() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  return g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
}

TEST(CloneBody, TheAccountAndOwnerListsOpenInFrontOfTheForm) {
  BodyHarness h;
  wf::CloneForm form;
  form.github = true;
  form.picker.accounts = {"ann", "bob"};
  form.picker.account = "ann";
  form.picker.owners = {"ann", "ann-labs"};
  form.picker.owner = "ann";
  h.slot.open(form);
  h.frames(3);
  const float account_y = h.content().y + 34.0f + 12.0f;
  const float owner_y = account_y + 34.0f;
  for (const float row_y : {account_y, owner_y}) {
    h.click(ImVec2(h.content().x + kLabelWidth + 100.0f, row_y));
    h.frames(2);
    ImGuiWindow* list = open_combo_list();
    ASSERT_NE(list, nullptr);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const auto order = [&](ImGuiWindow* window) {
      return std::find(g.Windows.begin(), g.Windows.end(), window) - g.Windows.begin();
    };
    EXPECT_GT(order(list), order(ImGui::FindWindowByName("##vem-form")));
    // The last entry: the account or owner not chosen yet.
    h.click(ImVec2(list->Pos.x + 40.0f, list->Pos.y + list->Size.y - 12.0f));
    h.frames(1);
  }
  ASSERT_EQ(h.all<action::SetCloneAccount>().size(), 1u);
  EXPECT_EQ(h.all<action::SetCloneAccount>()[0].account, "bob");
  ASSERT_EQ(h.all<action::SetGitHubOwner>().size(), 1u);
  EXPECT_EQ(h.all<action::SetGitHubOwner>()[0].owner, "ann-labs");
}

// ---- new agent task ----

TEST(NewTaskBody, TheProfileBoxNamesOnlyOfferedProfiles) {
  const ProfileChoices choices = {{"dev", "Development"}, {"ci", "CI"}};
  wf::NewTask form;
  EXPECT_EQ(profile_text(form, choices), "None");
  form.profile = "ci";
  EXPECT_EQ(profile_text(form, choices), "CI");
  form.profile = "gone";
  EXPECT_EQ(profile_text(form, choices), "None");
}

TEST(NewTaskBody, EnterSubmitsFromTheTitleButBreaksTheDescriptionsLine) {
  BodyHarness h;
  wf::NewTask form;
  form.error = "Type a title for the task.";
  h.slot.open(form);
  h.frames(3);
  h.type("Fix");
  EXPECT_EQ(h.slot.get<wf::NewTask>()->title, "Fix");
  EXPECT_TRUE(h.slot.get<wf::NewTask>()->error) << "typing in the title keeps the error";
  h.press(ImGuiKey_Enter);
  EXPECT_EQ(h.all<action::Submit>().size(), 1u);

  h.click(ImVec2(h.content().x + 300.0f, h.content().y + 34.0f + 50.0f));
  h.type("goal");
  EXPECT_EQ(h.slot.get<wf::NewTask>()->description, "goal");
  EXPECT_FALSE(h.slot.get<wf::NewTask>()->error);
  h.press(ImGuiKey_Enter);
  EXPECT_EQ(h.slot.get<wf::NewTask>()->description, "goal\n");
  EXPECT_EQ(h.all<action::Submit>().size(), 1u);
}

TEST(NewTaskBody, StartAndPriorityAreSetInPlace) {
  BodyHarness h;
  h.slot.open(wf::NewTask{});
  h.frames(3);
  EXPECT_EQ(submit_label(*h.slot.form()), "Create");
  // Rows: title, description (110), base, priority, environment, start.
  const float priority_y = h.content().y + 34.0f + 120.0f + 34.0f + 12.0f;
  h.click(ImVec2(h.content().x + kLabelWidth + 4.0f, priority_y));
  EXPECT_EQ(h.slot.get<wf::NewTask>()->priority, 0);
  h.click(ImVec2(h.content().x + kLabelWidth + 8.0f, priority_y + 2 * 34.0f));
  EXPECT_TRUE(h.slot.get<wf::NewTask>()->start);
  EXPECT_EQ(submit_label(*h.slot.form()), "Create and Start");
  EXPECT_TRUE(h.actions.empty());
}

}  // namespace
}  // namespace vem::ui::forms
