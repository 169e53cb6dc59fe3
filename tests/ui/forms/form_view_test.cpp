#include "ui/forms/form_view.h"

#include <gtest/gtest.h>

#include "imgui_internal.h"
#include "ui/forms/plain_bodies.h"
#include "ui/support/imgui_frame.h"

namespace vem::ui::forms {
namespace {

namespace wf = workbench::forms;
using test_support::ImGuiFrame;

const Colours kColours = [](int index) { return IM_COL32(index * 5, 255 - index * 5, 128, 255); };

constexpr ImVec2 kAreaMin(0, 0);
constexpr ImVec2 kAreaMax(1280, 800);

// A window, the view and its form slot, with the actions of every frame kept.
struct Harness {
  ImGuiFrame frame;
  FormView view;
  wf::FormSlot slot;
  std::vector<FormAction> actions;
  std::string editor_text;  // a field of the window beneath the form

  std::function<void()> body() {
    return [this] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(400, 200));
      ImGui::Begin("editor");
      char buffer[64] = {};
      ImGui::InputText("##editor", buffer, sizeof buffer);
      if (buffer[0] != 0) editor_text += buffer;
      ImGui::End();
      std::vector<FormAction> more = view.ui(kAreaMin, kAreaMax, slot, kColours);
      actions.insert(actions.end(), more.begin(), more.end());
    };
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      frame.frame(body());
  }
  template <typename A>
  int count() const {
    return static_cast<int>(std::count_if(actions.begin(), actions.end(), [](const FormAction& a) {
      return std::holds_alternative<A>(a);
    }));
  }
  // The centre of the bottom row's button `index` from the right (0: Cancel).
  ImVec2 button(int index) {
    const FormGeometry geometry = form_geometry(*slot.form(), kAreaMin, kAreaMax);
    float right = geometry.min.x + geometry.size.x - 16.0f;
    const std::string labels[] = {"Cancel", submit_label(*slot.form())};
    ImVec2 centre;
    frame.frame([&] {
      ImGui::PushFont(nullptr, kLabelSize);
      for (int i = 0; i <= index; ++i) {
        const float width = ImGui::CalcTextSize(labels[i].c_str()).x + 20.0f;
        centre = ImVec2(right - width / 2.0f, geometry.min.y + geometry.size.y - 43.0f + 13.0f);
        right -= width + 8.0f;
      }
      ImGui::PopFont();
      body()();
    });
    return centre;
  }
};

TEST(FormGeometry, ShrinksToTheWindowAndCentres) {
  const wf::Form entry{wf::NewEntry{}};
  EXPECT_EQ(form_geometry(entry, ImVec2(0, 0), ImVec2(500, 800)).size.x, 460.0f);
  EXPECT_EQ(form_geometry(entry, ImVec2(0, 0), ImVec2(260, 800)).size.x, 240.0f);
  const FormGeometry centred = form_geometry(entry, ImVec2(0, 0), ImVec2(1280, 800));
  EXPECT_EQ(centred.min.x, 340.0f);
  EXPECT_EQ(centred.min.y, std::round(400.0f - 205.0f / 2.0f));
  EXPECT_EQ(form_geometry(entry, ImVec2(0, 0), ImVec2(800, 100)).size.y, 80.0f);
  wf::CloneForm clone;
  EXPECT_EQ(form_geometry(wf::Form{clone}, kAreaMin, kAreaMax).size.y, 307.0f);
  clone.github = true;
  EXPECT_EQ(form_geometry(wf::Form{clone}, kAreaMin, kAreaMax).size.y, 637.0f);
}

TEST(FormRows, StemChars) {
  EXPECT_EQ(stem_chars("main.rs", false), 4u);
  EXPECT_EQ(stem_chars("archive.tar.gz", false), 11u);
  EXPECT_EQ(stem_chars(".gitignore", false), 10u);
  EXPECT_EQ(stem_chars("Makefile", false), 8u);
  EXPECT_EQ(stem_chars("release.2024", true), 12u);
  EXPECT_EQ(stem_chars("été.md", false), 3u);
}

TEST(PlainBodies, ComputedNotes) {
  wf::NewProject project;
  project.name = "   ";
  EXPECT_EQ(new_project_note(project), "");
  project.name = " demo ";
  project.location = "/home/u/src";
  EXPECT_EQ(new_project_note(project), "Creates /home/u/src/demo");
  project.location = "";
  EXPECT_EQ(new_project_note(project), "Creates demo");
  project.busy = true;
  EXPECT_EQ(new_project_note(project), "Creating the Git repository…");

  wf::NewWorktree worktree;
  worktree.base = {"main", false};
  worktree.branch = "  ";
  EXPECT_EQ(new_worktree_note(worktree), "Checks out 'main' in the new folder.");
  worktree.branch = " topic ";
  EXPECT_EQ(new_worktree_note(worktree),
            "Makes 'topic' from 'main' and checks it out in the new folder.");

  wf::NewEntry entry;
  entry.is_folder = true;
  EXPECT_EQ(new_entry_note(entry), "In the project folder. A path like a/b makes both folders.");
  entry.is_folder = false;
  entry.folder = "src";
  EXPECT_EQ(new_entry_note(entry), "In src/. A path like a/b.ts makes the folders too.");

  wf::RenameEntry rename;
  EXPECT_EQ(rename_entry_note(rename), "Nothing is overwritten; a taken name is refused.");
  rename.open_documents = 2;
  EXPECT_EQ(rename_entry_note(rename), "2 open documents follow the new name.");
  rename.open_documents = 1;
  rename.unsaved_documents = 1;
  EXPECT_EQ(rename_entry_note(rename),
            "1 open document follows the new name; 1 unsaved, kept unsaved.");

  wf::Move move;
  move.paths = {"a", "b", "c"};
  EXPECT_EQ(move_note(move),
            "Moves 3 items. A path relative to the project folder; empty: the project folder.");
  move.paths = {"src/a.rs"};
  EXPECT_EQ(move_note(move),
            "Moves src/a.rs. A path relative to the project folder; empty: the project folder.");
}

TEST(FormView, TheFirstFieldTakesTheFocusAndEnterSubmits) {
  Harness h;
  h.frames(1);
  h.slot.open(wf::NewEntry{});
  h.frames(3);
  h.frame.type_text("notes.md");
  h.frames(1);
  EXPECT_EQ(h.slot.get<wf::NewEntry>()->name, "notes.md");
  EXPECT_EQ(h.editor_text, "");
  EXPECT_EQ(h.count<action::Submit>(), 0);
  h.frame.press(ImGuiKey_Enter, ImGuiMod_None, h.body());
  EXPECT_EQ(h.count<action::Submit>(), 1);
  EXPECT_EQ(h.count<action::Cancel>(), 0);
}

// Escape belongs to the shell's key routing, which answers Cancel before any
// widget sees the key; the view itself raises Cancel only for its button.
TEST(FormView, CancelIsTheButtonsAndTheFocusReturns) {
  Harness h;
  h.frames(1);
  // The editor's field has the focus before the form opens.
  h.frame.click(ImVec2(100, 30), h.body());
  const ImGuiID editor = ImGui::GetCurrentContext()->ActiveId;
  ASSERT_NE(editor, 0u);
  h.slot.open(wf::RenameProject{});
  h.frames(3);
  h.frame.press(ImGuiKey_Escape, ImGuiMod_None, h.body());
  EXPECT_EQ(h.count<action::Cancel>(), 0);
  h.frame.click(h.button(0), h.body());
  EXPECT_EQ(h.count<action::Cancel>(), 1);
  h.slot.close();
  h.frames(2);
  EXPECT_EQ(ImGui::GetCurrentContext()->NavId, editor);
}

// The workbench may replace the open form while its first field is being
// edited: what was typed stays with the form it was typed into.
TEST(FormView, AReplacedFormDoesNotTakeTheOldFieldsText) {
  Harness h;
  h.slot.open(wf::NewEntry{});
  h.frames(3);
  h.frame.type_text("notes.md");
  h.frames(1);
  ASSERT_EQ(h.slot.get<wf::NewEntry>()->name, "notes.md");
  h.slot.open(wf::CheckoutRevision{});
  h.frames(3);
  EXPECT_EQ(h.slot.get<wf::CheckoutRevision>()->revision, "");
  h.frame.type_text("v1");
  h.frames(1);
  EXPECT_EQ(h.slot.get<wf::CheckoutRevision>()->revision, "v1");
}

TEST(FormView, TheRenameFieldSelectsTheStem) {
  Harness h;
  wf::RenameEntry rename;
  rename.path = "src/main.rs";
  rename.name = "main.rs";
  h.slot.open(rename);
  h.frames(3);
  h.frame.type_text("lib");
  h.frames(1);
  EXPECT_EQ(h.slot.get<wf::RenameEntry>()->name, "lib.rs");
}

TEST(FormView, ARunningFormDisablesItsButtonsButDeviceFormsStayCancellable) {
  Harness h;
  wf::NewProject project;
  project.name = "demo";
  project.busy = true;
  h.slot.open(project);
  h.frames(3);
  h.frame.click(h.button(0), h.body());
  h.frame.click(h.button(1), h.body());
  EXPECT_EQ(h.count<action::Cancel>(), 0);
  EXPECT_EQ(h.count<action::Submit>(), 0);
  // Typing reaches no field of a busy form.
  h.frame.type_text("x");
  h.frames(1);
  EXPECT_EQ(h.slot.get<wf::NewProject>()->name, "demo");

  wf::AndroidPair pair;
  pair.busy = true;
  h.slot.open(pair);
  h.frames(2);
  h.frame.click(h.button(0), h.body());
  EXPECT_EQ(h.count<action::Cancel>(), 1);
  h.frame.click(h.button(1), h.body());
  EXPECT_EQ(h.count<action::Submit>(), 0);

  // Not busy, the submit button submits.
  h.slot.open(wf::NewBranch{});
  h.frames(2);
  h.frame.click(h.button(1), h.body());
  EXPECT_EQ(h.count<action::Submit>(), 1);
}

// Every kind draws in a small window too; Enter in the pairing form submits
// once however many of its fields saw it.
TEST(FormView, EveryKindDraws) {
  Harness h;
  for (std::size_t kind = 0; kind < std::variant_size_v<wf::Form::Variant>; ++kind) {
    wf::Form form;
    form.value = [&]<std::size_t... I>(std::index_sequence<I...>) {
      wf::Form::Variant value;
      ((kind == I ? (value.emplace<I>(), 0) : 0), ...);
      return value;
    }
    (std::make_index_sequence<std::variant_size_v<wf::Form::Variant>>());
    h.slot.open(form);
    h.frames(2);
    h.frame.frame([&] { h.view.ui(ImVec2(0, 0), ImVec2(300, 150), h.slot, kColours); });
  }
  h.slot.close();
  h.frames(1);
  h.slot.open(wf::AndroidPair{});
  h.frames(3);
  h.actions.clear();
  h.frame.press(ImGuiKey_Enter, ImGuiMod_None, h.body());
  EXPECT_EQ(h.count<action::Submit>(), 1);
}

}  // namespace
}  // namespace vem::ui::forms
