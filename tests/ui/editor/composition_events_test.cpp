#include <gtest/gtest.h>

#include "ui/editor/code_editors.h"

namespace vem::ui::editor {
namespace {

using workbench::shell::PassEvent;
using workbench::shell::PassEventKind;
using workbench::shell::PassEvents;

PassEvent composing(std::string text) {
  PassEvent event = PassEvent::of(PassEventKind::Ime);
  event.text = std::move(text);
  return event;
}

ImeEvent preedit(std::string text) {
  return ImeEvent{ImeEvent::Kind::Preedit, std::move(text)};
}

TEST(CompositionEvents, FollowTheInputMethodAcrossPasses) {
  struct Case {
    const char* name;
    bool composing_before;
    std::vector<PassEvent> events;
    std::vector<ImeEvent> expected;
    bool composing_after;
  };
  PassEvent taken = composing("k");
  taken.removed = true;
  const std::vector<Case> cases = {
      {"plain typing is not a composition", false, {PassEvent::typed("a")}, {}, false},
      {"updates in order",
       false,
       {composing("k"), composing("ka")},
       {preedit("k"), preedit("ka")},
       true},
      {"the committed text ends it", true, {PassEvent::typed("\u304b")}, {preedit("")}, false},
      {"an empty update ends it", true, {composing("")}, {preedit("")}, false},
      {"a later pass goes on composing", true, {composing("kan")}, {preedit("kan")}, true},
      {"events the routing took are not seen", false, {taken}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool state = c.composing_before;
    const PassEvents pass{c.events, 0, false};
    EXPECT_EQ(composition_events(pass, state), c.expected);
    EXPECT_EQ(state, c.composing_after);
  }
}

}  // namespace
}  // namespace vem::ui::editor
