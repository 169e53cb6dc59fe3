#include "ui/editor/code_editors.h"

#include <algorithm>
#include <utility>

#include "ui/editor/code_editor_actions.h"
#include "ui/widgets/widgets.h"
#include "workbench/app/commands/command_info.h"

namespace vem::ui::editor {
namespace {

namespace docs = workbench::documents;

docs::OpenDocument* document_with_id(Workbench& workbench, std::uint64_t id) {
  for (docs::OpenDocument& document : workbench.documents().docs()) {
    if (document.id == id) return &document;
  }
  return nullptr;
}

std::vector<std::size_t> lines_of(const docs::DocBookmarks& marks) {
  std::vector<std::size_t> lines;
  lines.reserve(marks.size());
  for (const docs::DocBookmarks::Mark& mark : marks.marks())
    lines.push_back(static_cast<std::size_t>(mark.line));
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

CodeLang code_lang_of(const docs::DocLang& lang) {
  CodeLang out;
  out.diagnostics.reserve(lang.diagnostics.size());
  for (const docs::Diag& d : lang.diagnostics) {
    LangDiagnostic shown;
    shown.start = d.start;
    shown.end = d.end;
    shown.severity = d.severity;
    shown.hidden = d.duplicate;
    shown.message = d.message;
    out.diagnostics.push_back(std::move(shown));
  }
  if (lang.hints) {
    out.hints.emplace();
    for (const docs::ByteMark& mark : *lang.hints)
      out.hints->push_back(InlayHint{mark.pos, mark.label});
  }
  if (lang.lenses) {
    out.lenses.emplace();
    for (const docs::ByteMark& mark : *lang.lenses)
      out.lenses->push_back(CodeLens{mark.pos, mark.label, false});
  }
  if (lang.hover) out.hover = HoverAnswer{lang.hover->text, lang.hover->markdown, lang.hover->pos};
  out.hover_offered = lang.features.hover;
  if (lang.signature) {
    const docs::SignatureTip& tip = *lang.signature;
    out.signature = SignatureHelp{tip.label,
                                  tip.parameter_range,
                                  tip.documentation,
                                  tip.parameter_docs,
                                  std::max<std::size_t>(tip.signatures.size(), 1),
                                  tip.active,
                                  tip.pos};
  }
  return out;
}

FindMarks find_marks_of(const FindHighlights& find) {
  FindMarks marks;
  marks.matches.reserve(find.matches.size());
  for (const vem::editor::search::Match& match : find.matches)
    marks.matches.push_back(vem::editor::diff::Range{match.start, match.end});
  marks.current = find.current;
  if (find.in_selection) {
    marks.scope = vem::editor::diff::Range{find.in_selection->first, find.in_selection->second};
  }
  return marks;
}

void CodeEditors::before_pass(Workbench& workbench, std::chrono::steady_clock::time_point now) {
  for (docs::OpenDocument& document : workbench.documents().docs()) {
    if (document.compare && document.compare->kind == workbench::compare::CompareKind::Disk &&
        document.disk_state == docs::DiskState::InSync) {
      document.compare.reset();
    }
    if (!document.compare) {
      refresh_.forget(document.id);
      continue;
    }
    (void)document.unfold_all();
    if (const auto wait = refresh_.follow(document, now)) {
      widgets::request_repaint(std::chrono::duration<float>(*wait).count());
    }
  }
}

DocumentBody CodeEditors::body(Workbench& workbench, const ThemeColours& theme) {
  return [this, &workbench, &theme](const ImRect& rect, const DocumentBodyContext& context) {
    docs::OpenDocument* document = workbench.documents().get_mut(context.document.path);
    if (document == nullptr) return;
    const core::config::Settings& settings = workbench.settings();
    CodeEditorInput input;
    input.view = context.view;
    input.group = context.group;
    input.options.font_size = static_cast<float>(settings.editor_font_size);
    input.options.minimap = settings.editor_minimap;
    input.options.word_wrap = settings.editor_word_wrap;
    input.marks.bookmarks = lines_of(document->bookmarks);
    input.marks.breakpoints = lines_of(document->breakpoints);
    input.marks.changes = document->git_marks.changes;
    input.find = find_marks_of(context.find);
    // Only the focused editor reads them.
    input.ime = ime_;
    input.lang = code_lang_of(document->lang);
    Drawn drawn;
    drawn.view = context.view;
    drawn.document = document->id;
    if (document->compare) {
      CompareViewInput compared{context.view, context.group, input.options.font_size,
                                std::move(input)};
      CompareViewOutput out;
      compares_.draw(rect, *document, views_[context.view], compared, theme, out);
      drawn.out = std::move(out.editor);
      drawn.compare = std::move(out.actions);
    } else {
      views_[context.view].draw(rect, *document, input, theme, drawn.out);
      if (drawn.out.change_popup) preview_.open(*drawn.out.change_popup);
      preview_.draw(workbench, *document, context.view, rect, theme);
    }
    drawn_.push_back(std::move(drawn));
  };
}

std::vector<ImeEvent> composition_events(const workbench::shell::PassEvents& pass,
                                         bool& composing) {
  using workbench::shell::PassEventKind;
  std::vector<ImeEvent> events;
  for (const workbench::shell::PassEvent& event : pass.events) {
    if (event.removed) continue;
    if (event.kind == PassEventKind::Ime) {
      events.push_back(ImeEvent{ImeEvent::Kind::Preedit, event.text});
      composing = !event.text.empty();
    } else if (event.kind == PassEventKind::Text && composing) {
      // The committed text reaches the editor as typed characters; the
      // composition it replaces must not stay on screen.
      events.push_back(ImeEvent{ImeEvent::Kind::Preedit, {}});
      composing = false;
    }
  }
  return events;
}

void CodeEditors::take_composition(const workbench::shell::PassEvents& pass) {
  ime_ = composition_events(pass, composing_);
}

bool CodeEditors::after_pass(Workbench& workbench, workbench::session::Platform& platform,
                             std::vector<workbench::shell::Action>& actions) {
  bool again = false;
  ime_.clear();
  for (Drawn& drawn : std::exchange(drawn_, {})) {
    CodeEditorOutput& out = drawn.out;
    again = again || out.repaint;
    if (docs::OpenDocument* document = document_with_id(workbench, drawn.document)) {
      if (!out.actions.empty()) {
        apply_editor_actions(*document, out.actions);
        again = true;
      }
      if (!drawn.compare.empty()) {
        (void)apply_compare_actions(*document, drawn.compare);
        again = true;
      }
      for (const auto& [path, line] : out.breakpoint_toggles) {
        if (path == document->path) (void)document->breakpoints.toggle(line);
      }
    }
    for (const std::string& id : out.commands) {
      if (const std::optional<workbench::CommandId> command = workbench::find_command(id)) {
        actions.push_back(workbench::shell::act::Command{*command});
      }
    }
    for (const std::string& url : out.open_urls)
      (void)platform.open_url(url);
    if (out.primary_selection) platform.set_primary_selection(std::move(*out.primary_selection));
    if (out.paste_primary) workbench.paste_primary_into_document();
  }
  // The preview's buttons act on the document as the editor left it.
  again = preview_.apply(workbench) || again;
  // A view whose tab closed keeps nothing.
  const workbench::groups::EditorGroups& groups = workbench.documents().groups();
  std::erase_if(views_, [&](const auto& entry) { return !groups.group_of(entry.first); });
  // A view whose comparison closed starts afresh with the next one.
  compares_.retain([&](std::uint64_t view) {
    if (!groups.group_of(view)) return false;
    for (const docs::OpenDocument& document : workbench.documents().docs()) {
      const std::vector<docs::ViewId> views = document.views();
      if (std::find(views.begin(), views.end(), view) != views.end()) {
        return document.compare != nullptr;
      }
    }
    return false;
  });
  return again;
}

}  // namespace vem::ui::editor
