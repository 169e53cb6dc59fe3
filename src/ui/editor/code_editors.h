#pragma once

// The code editors of a window's document views: the body the editor area
// draws each document with, and what their input asked for, carried out
// after the pass. One code editor view a document view keeps its scroll
// position, caret blink and caches; a view whose tab closed drops it.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/editor/change_preview.h"
#include "ui/editor/code_editor_view.h"
#include "ui/editor/compare_view.h"
#include "ui/editor/editor_view.h"
#include "ui/editor/theme_colours.h"
#include "workbench/session/platform.h"
#include "workbench/session/workbench.h"
#include "workbench/shell/action.h"
#include "workbench/shell/pass_events.h"

namespace vem::ui::editor {

class CodeEditors {
 public:
  // Before the pass: comparisons follow their documents' edits (and a disk
  // comparison ends once the file and the editor agree again); a compared
  // document shows no folds.
  void before_pass(Workbench& workbench, std::chrono::steady_clock::time_point now);

  // The body for EditorView::set_body. Drawing reads the document; its one
  // write is the syntax highlight query's cache, which is why the body finds
  // the document through the window rather than the context's read-only one.
  DocumentBody body(Workbench& workbench, const ThemeColours& theme);

  // After the pass, before the shell's actions are applied: the edits go to
  // their documents, the commands and tab requests become shell actions,
  // links and the primary selection go to the desktop. True when a widget
  // wants the window drawn again soon.
  bool after_pass(Workbench& workbench, workbench::session::Platform& platform,
                  std::vector<workbench::shell::Action>& actions);

  // The input method's events of the coming pass, from the events the
  // shell's routing left: a composition shows in the focused editor until it
  // ends or its text is typed.
  void take_composition(const workbench::shell::PassEvents& pass);

  // ---- read by tests ----
  const std::map<std::uint64_t, CodeEditorView>& views() const { return views_; }
  const CompareViews& compares() const { return compares_; }
  const ChangePreview& change_preview() const { return preview_; }

 private:
  struct Drawn {
    std::uint64_t view = 0;
    std::uint64_t document = 0;
    CodeEditorOutput out;
    std::vector<CompareAction> compare;
  };

  std::map<std::uint64_t, CodeEditorView> views_;
  CompareViews compares_;
  ChangePreview preview_;
  CompareRefresh refresh_;
  std::vector<Drawn> drawn_;
  std::vector<ImeEvent> ime_;
  bool composing_ = false;
};

// What the document's language state holds, as the code editor shows it.
CodeLang code_lang_of(const workbench::documents::DocLang& lang);

// The find bar's matches as the code editor marks them.
FindMarks find_marks_of(const FindHighlights& find);

// The input method's events among those the routing left, as the editor
// reads them. `composing` carries over from pass to pass: the text the
// method commits arrives as typed characters, and ends the composition.
std::vector<ImeEvent> composition_events(const workbench::shell::PassEvents& pass, bool& composing);

}  // namespace vem::ui::editor
