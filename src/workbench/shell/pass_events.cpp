#include "workbench/shell/pass_events.h"

namespace vem::workbench::shell {

bool PassEvent::presses(ChordKeyKind key) const {
  if (!is_press()) return false;
  const std::optional<ChordKey>& chosen = physical ? physical : logical;
  return chosen && chosen->kind == key;
}

}  // namespace vem::workbench::shell
