#include <algorithm>
#include <optional>
#include <string>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"
#include "editor/brackets/matching_bracket.h"
#include "ui/editor/code_editor_frame.h"

namespace vem::ui::editor {
namespace {

using vem::editor::document::Motion;
using vem::editor::selection::Range;
using vem::editor::selection::Selection;
using vem::editor::syntax::Language;

struct EditorKeyMods {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool any() const { return ctrl || shift || alt; }
};

// One keyboard event of the frame, in arrival order.
struct EditorKeyEvent {
  bool text = false;
  ImGuiKey key = ImGuiKey_None;
  char32_t typed = 0;
};

bool is_modifier_key(ImGuiKey key) {
  return key == ImGuiKey_LeftCtrl || key == ImGuiKey_RightCtrl || key == ImGuiKey_LeftShift ||
         key == ImGuiKey_RightShift || key == ImGuiKey_LeftAlt || key == ImGuiKey_RightAlt ||
         key == ImGuiKey_LeftSuper || key == ImGuiKey_RightSuper || key == ImGuiMod_Ctrl ||
         key == ImGuiMod_Shift || key == ImGuiMod_Alt || key == ImGuiMod_Super;
}

// The frame's key presses and typed chars in order; held keys that repeat
// this frame come after them.
std::vector<EditorKeyEvent> frame_key_events() {
  std::vector<EditorKeyEvent> events;
  std::vector<ImGuiKey> pressed;
  for (const ImGuiInputEvent& e : GImGui->InputEventsTrail) {
    if (e.Type == ImGuiInputEventType_Key && e.Key.Down && !is_modifier_key(e.Key.Key)) {
      events.push_back(EditorKeyEvent{false, e.Key.Key, 0});
      pressed.push_back(e.Key.Key);
    } else if (e.Type == ImGuiInputEventType_Text) {
      events.push_back(EditorKeyEvent{true, ImGuiKey_None, static_cast<char32_t>(e.Text.Char)});
    }
  }
  for (int k = ImGuiKey_NamedKey_BEGIN; k < ImGuiKey_NamedKey_END; ++k) {
    const auto key = static_cast<ImGuiKey>(k);
    if (is_modifier_key(key) || std::find(pressed.begin(), pressed.end(), key) != pressed.end())
      continue;
    if (ImGui::IsKeyDown(key) &&
        ImGui::IsKeyPressed(key, ImGuiInputFlags_Repeat, ImGuiKeyOwner_Any) &&
        !ImGui::IsKeyPressed(key, ImGuiInputFlags_None, ImGuiKeyOwner_Any)) {
      events.push_back(EditorKeyEvent{false, key, 0});
    }
  }
  return events;
}

bool is_identifier_char(char32_t c) {
  return (c < 0x80 && (std::isalnum(static_cast<int>(c)) != 0 || c == '_' || c == '$')) ||
         (c >= 0x80 && (core::unicode::is_alphabetic(c) || core::unicode::is_numeric(c)));
}

// Up or Down over the visual rows of a wrapped line; false when it does not apply.
bool move_visual(CodeFrame& f, bool down, bool extend) {
  const auto& ranges = f.doc.selection.ranges();
  if (!f.g.wrap_columns || ranges.size() != 1) return false;
  const std::size_t wrap = *f.g.wrap_columns;
  const Range& range = ranges[0];
  const auto [line, column] = f.doc.line_col(range.head);
  const std::vector<WrapSegment>& segments = f.source.cache.wrapped(f.doc, line, wrap);
  std::size_t s = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].chars <= column) s = i;
  }
  const std::size_t caret_col = column_of(f.source, range.head);
  const std::size_t goal = f.state().goal_column.value_or(caret_col - segments[s].column);
  std::optional<std::size_t> target;
  std::size_t target_line = line;
  std::size_t target_segment = 0;
  if (!down) {
    if (s > 0) {
      target_segment = s - 1;
    } else if (const auto above = f.source.folds.prev_visible(line)) {
      target_line = *above;
      target_segment = row_count(f.source, *above, wrap) - 1;
    } else {
      target = 0;
    }
  } else {
    if (s + 1 < segments.size()) {
      target_segment = s + 1;
    } else {
      const std::size_t next = next_visible_line(f.source.folds, line);
      if (next >= f.doc.len_lines()) {
        target = f.doc.len_chars();
      } else {
        target_line = next;
      }
    }
  }
  if (!target) {
    const std::vector<WrapSegment>& ts = f.source.cache.wrapped(f.doc, target_line, wrap);
    std::size_t col = ts[target_segment].column + goal;
    if (target_segment + 1 < ts.size()) {
      col =
          std::min(col, ts[target_segment + 1].column == 0 ? 0 : ts[target_segment + 1].column - 1);
    }
    target = pos_at_column(f.source, target_line, col);
  }
  const std::size_t anchor = extend ? range.anchor : *target;
  f.act(SetSelection{Selection({Range::span(anchor, *target)}, 0)});
  f.state().goal_column = goal;
  return true;
}

// Up, Down, Page Up and Page Down by lines at each range's goal column, as
// the document's own motion does, but with the columns from the view's line
// cache, so that a very long line is not walked again on every key.
void move_vertically(CodeFrame& f, bool up, std::size_t distance, bool extend) {
  const auto& doc = f.doc;
  const std::size_t len = doc.len_chars();
  const std::size_t last_line = doc.len_lines() - 1;
  std::vector<Range> moved;
  for (const Range& r : doc.selection.ranges()) {
    const std::size_t line = doc.text.char_to_line(r.head);
    const std::size_t goal = r.goal ? *r.goal : column_of(f.source, r.head);
    std::size_t to = 0;
    if (up && line == 0) {
      to = 0;
    } else if (!up && line == last_line) {
      to = len;
    } else {
      const std::size_t target =
          up ? line - std::min(line, distance) : std::min(last_line, line + distance);
      to = pos_at_column(f.source, target, goal);
    }
    moved.push_back(Range{goal, extend ? r.anchor : to, to});
  }
  f.act(SetSelection{Selection(std::move(moved), doc.selection.primary_index())});
}

// The special keys tried before the main table; true when handled.
bool special_key(CodeFrame& f, ImGuiKey key, EditorKeyMods m, bool& ignore_text) {
  const bool vertical = key == ImGuiKey_UpArrow || key == ImGuiKey_DownArrow;
  const bool up = key == ImGuiKey_UpArrow;
  if (f.open.completion_popup() != nullptr && !m.any()) {
    switch (key) {
      case ImGuiKey_DownArrow:
        f.act(SelectCompletion{1});
        return true;
      case ImGuiKey_UpArrow:
        f.act(SelectCompletion{-1});
        return true;
      case ImGuiKey_PageDown:
        f.act(SelectCompletion{9});
        return true;
      case ImGuiKey_PageUp:
        f.act(SelectCompletion{-9});
        return true;
      case ImGuiKey_Escape:
        f.act(DoOp{EditOp::CloseCompletion});
        return true;
      case ImGuiKey_Tab:
      case ImGuiKey_Enter:
      case ImGuiKey_KeypadEnter:
        f.act(DoOp{EditOp::AcceptCompletion});
        return true;
      default:
        break;
    }
  }
  // With no completion, Alt+Up and Alt+Down step a tip of several signatures.
  const std::optional<SignatureHelp>& tip = f.in.lang.signature;
  if (vertical && m.alt && !m.ctrl && !m.shift && f.open.completion_popup() == nullptr && tip &&
      tip->count >= 2) {
    code_ask(f, workbench::documents::AskStepSignature{up ? -1 : 1}, false);
    ignore_text = true;
    return true;
  }
  if (key == ImGuiKey_A && m.ctrl && m.shift && !m.alt) {
    const auto [open, close] = block_comment_of(f.open.language);
    if (!open.empty()) f.act(ToggleComment{std::string(open), std::string(close)});
    return true;
  }
  if (vertical && (m.alt || (m.ctrl && m.shift))) {
    if (m.alt && !m.ctrl && !m.shift) {
      f.act(LineBlocks{LineBlocks::Kind::Move, up});
    } else if (m.ctrl && m.shift && m.alt) {
      f.act(LineBlocks{LineBlocks::Kind::Copy, up});
    } else {
      f.act(LineBlocks{LineBlocks::Kind::AddCursors, up});
    }
    if (m.alt) ignore_text = true;
    return true;
  }
  if (vertical && !m.ctrl && !m.alt) return move_visual(f, !up, m.shift);
  return false;
}

// Jumps to the other bracket of the pair at the caret.
void jump_to_bracket(CodeFrame& f) {
  const std::size_t caret = f.doc.selection.primary().head;
  const auto& syntax = f.open.syntax();
  const auto pair =
      vem::editor::brackets::matching_bracket(f.doc.text, syntax ? &*syntax : nullptr, caret);
  if (!pair) return;
  const bool at_first = caret == pair->open || caret == pair->open + 1;
  f.act(SetCursor{at_first ? pair->close : pair->open, false});
}

// The main key table; true when the key was handled.
bool main_key(CodeFrame& f, ImGuiKey key, EditorKeyMods m, std::optional<std::string>& clipboard) {
  f.state().goal_column.reset();
  const bool plain_ctrl = m.ctrl && !m.shift && !m.alt;
  const auto settle = [&](bool down) {
    f.act(SettleFolds{down ? workbench::documents::SettleMode::Down
                           : workbench::documents::SettleMode::Up});
  };
  switch (key) {
    case ImGuiKey_LeftArrow:
      f.act(MoveCursor{m.ctrl ? Motion::WordLeft : Motion::Left, 1, m.shift});
      return true;
    case ImGuiKey_RightArrow:
      f.act(MoveCursor{m.ctrl ? Motion::WordRight : Motion::Right, 1, m.shift});
      return true;
    case ImGuiKey_UpArrow:
      move_vertically(f, true, 1, m.shift);
      settle(false);
      return true;
    case ImGuiKey_DownArrow:
      move_vertically(f, false, 1, m.shift);
      settle(true);
      return true;
    case ImGuiKey_PageUp:
      move_vertically(f, true, f.g.page_rows, m.shift);
      settle(false);
      return true;
    case ImGuiKey_PageDown:
      move_vertically(f, false, f.g.page_rows, m.shift);
      settle(true);
      return true;
    case ImGuiKey_Home:
      f.act(MoveCursor{m.ctrl ? Motion::DocStart : Motion::LineStart, 1, m.shift});
      return true;
    case ImGuiKey_End:
      f.act(MoveCursor{m.ctrl ? Motion::DocEnd : Motion::LineEnd, 1, m.shift});
      return true;
    case ImGuiKey_Escape:
      f.act(DoOp{EditOp::CloseSignature});
      f.act(DoOp{EditOp::SnippetEndOrCollapse});
      return true;
    case ImGuiKey_Tab:
      if (m.shift) {
        f.act(DoOp{EditOp::SnippetPrevious});
        return true;
      }
      if (m.ctrl) return false;
      f.act(DoOp{EditOp::SnippetNext});
      return true;
    case ImGuiKey_Backspace:
      f.act(DoOp{m.ctrl ? EditOp::DeleteWordBackward : EditOp::DeleteBackward});
      if (f.open.completion_popup() != nullptr) f.act(Suggest{false});
      return true;
    case ImGuiKey_Delete:
      f.act(DoOp{m.ctrl ? EditOp::DeleteWordForward : EditOp::DeleteForward});
      return true;
    case ImGuiKey_Enter:
    case ImGuiKey_KeypadEnter:
      f.act(DoOp{m.ctrl && m.shift ? EditOp::InsertLineAbove
                 : m.ctrl          ? EditOp::InsertLineBelow
                                   : EditOp::InsertNewline});
      return true;
    case ImGuiKey_Space:
    case ImGuiKey_I:
      if (!plain_ctrl) return false;
      f.act(Suggest{true});
      return true;
    case ImGuiKey_Backslash:
      if (!(m.ctrl && m.shift)) return false;
      jump_to_bracket(f);
      return true;
    case ImGuiKey_Slash:
      if (!m.ctrl) return false;
      if (const std::string_view token = line_comment_of(f.open.language); !token.empty()) {
        f.act(ToggleComment{std::string(token), std::string()});
      }
      return true;
    case ImGuiKey_LeftBracket:
      if (!(m.ctrl && m.shift)) return false;
      f.act(DoOp{EditOp::FoldAtCursor});
      return true;
    case ImGuiKey_RightBracket:
      if (!(m.ctrl && m.shift)) return false;
      f.act(DoOp{EditOp::UnfoldAtCursor});
      return true;
    case ImGuiKey_A:
      if (!m.ctrl) return false;
      f.act(DoOp{EditOp::SelectAll});
      return true;
    case ImGuiKey_D:
      if (!plain_ctrl) return false;
      f.act(DoOp{EditOp::AddNextOccurrence});
      return true;
    case ImGuiKey_L:
      if (!plain_ctrl) return false;
      f.act(SelectLineAt{f.doc.selection.primary().head});
      return true;
    case ImGuiKey_Y:
      if (!m.ctrl) return false;
      f.act(DoOp{EditOp::Redo});
      return true;
    case ImGuiKey_Z:
      if (!m.ctrl) return false;
      f.act(DoOp{m.shift ? EditOp::Redo : EditOp::Undo});
      return true;
    case ImGuiKey_C:
      if (!plain_ctrl) return false;
      clipboard = f.doc.copy_text();
      return true;
    case ImGuiKey_X:
      if (!plain_ctrl) return false;
      clipboard = f.doc.copy_text();
      f.act(DoOp{EditOp::Cut});
      return true;
    case ImGuiKey_V:
      if (!plain_ctrl) return false;
      if (const char* text = ImGui::GetClipboardText(); text != nullptr) f.act(PasteText{text});
      return true;
    default:
      return false;
  }
}

void typed_char(CodeFrame& f, char32_t c) {
  std::string text;
  core::unicode::append_utf8(text, c);
  if (f.state().preedit) {
    // The input method committed its composition.
    f.state().preedit.reset();
    f.act(InsertText{text});
    return;
  }
  f.act(TypeText{text});
  const workbench::documents::LangFeatures& features = f.open.lang.features;
  if (features.signature_help &&
      std::find(features.signature_triggers.begin(), features.signature_triggers.end(), c) !=
          features.signature_triggers.end()) {
    code_ask(f, workbench::documents::AskSignature{});
  }
  const auto& server = f.open.lang.completion_server;
  const bool trigger = server && std::find(server->triggers.begin(), server->triggers.end(), c) !=
                                     server->triggers.end();
  if (is_identifier_char(c) || trigger) {
    f.act(Suggest{false});
  } else if (f.open.completion_popup() != nullptr) {
    f.act(DoOp{EditOp::CloseCompletion});
  }
}

}  // namespace

std::string_view line_comment_of(const std::optional<Language>& language) {
  if (!language) return {};
  switch (language->value()) {
    case Language::TypeScript:
    case Language::Tsx:
    case Language::JavaScript:
    case Language::Kotlin:
    case Language::Java:
    case Language::Rust:
    case Language::Go:
      return "//";
    case Language::Bash:
    case Language::Python:
    case Language::Yaml:
    case Language::Toml:
      return "#";
    default:
      return {};
  }
}

std::pair<std::string_view, std::string_view> block_comment_of(
    const std::optional<Language>& language) {
  if (!language) return {};
  switch (language->value()) {
    case Language::TypeScript:
    case Language::Tsx:
    case Language::JavaScript:
    case Language::Kotlin:
    case Language::Java:
    case Language::Rust:
    case Language::Go:
    case Language::Css:
      return {"/*", "*/"};
    case Language::Markdown:
    case Language::Html:
    case Language::Xml:
      return {"<!--", "-->"};
    default:
      return {};
  }
}

void code_keyboard(CodeFrame& f) {
  const ImGuiIO& io = ImGui::GetIO();
  const EditorKeyMods mods{io.KeyCtrl, io.KeyShift, io.KeyAlt};
  std::optional<std::string> clipboard;
  for (const ImeEvent& e : f.in.ime) {
    if (e.kind == ImeEvent::Kind::Preedit) {
      if (e.text.empty()) {
        f.state().preedit.reset();
      } else {
        f.state().preedit = Preedit{e.text, f.doc.selection.primary().head};
      }
    } else {
      f.state().preedit.reset();
      if (!e.text.empty()) f.act(InsertText{e.text});
    }
    f.acted = true;
  }
  bool ignore_text = false;
  for (const EditorKeyEvent& e : frame_key_events()) {
    if (e.text) {
      if (ignore_text || e.typed < 0x20 || e.typed == 0x7f) continue;
      typed_char(f, e.typed);
      f.acted = true;
      continue;
    }
    if (special_key(f, e.key, mods, ignore_text) || main_key(f, e.key, mods, clipboard)) {
      f.acted = true;
    }
  }
  if (clipboard) ImGui::SetClipboardText(clipboard->c_str());
}

}  // namespace vem::ui::editor
