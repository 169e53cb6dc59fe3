#pragma once

// The double tap of Shift that opens Run Anything: two quick taps, each held
// at most 0.4 seconds, the second pressed within 0.4 seconds of the first
// release, with no other key, button, text or wheel input between them.

#include "workbench/shell/pass_events.h"

namespace vem::workbench::shell {

class ShiftTap {
 public:
  static constexpr double kQuick = 0.4;

  // Follows the pass's events (removed ones included: the gesture watches the
  // raw input); true when the gesture completes in this pass.
  bool feed(const PassEvents& pass);

 private:
  void spoil() {
    spoiled_ = true;
    tap_done_ = false;
  }

  bool shift_down_ = false;
  double down_time_ = 0;
  bool tap_done_ = false;
  double tap_time_ = 0;
  bool spoiled_ = false;
};

}  // namespace vem::workbench::shell
