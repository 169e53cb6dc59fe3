#include "workbench/shell/shift_tap.h"

namespace vem::workbench::shell {
namespace {

bool within(double elapsed) {
  return elapsed >= 0 && elapsed <= ShiftTap::kQuick;
}

}  // namespace

bool ShiftTap::feed(const PassEvents& pass) {
  const double time = pass.time;
  bool completed = false;
  if (pass.pointer_held) spoil();
  for (const PassEvent& event : pass.events) {
    switch (event.kind) {
      case PassEventKind::Text:
      case PassEventKind::Ime:
      case PassEventKind::Wheel:
        spoil();
        break;
      case PassEventKind::PointerButton:
        if (event.down) spoil();
        break;
      case PassEventKind::FocusLost:
        shift_down_ = false;
        tap_done_ = false;
        spoiled_ = false;
        break;
      case PassEventKind::Key:
        if (!event.shift_key) {
          if (event.down) spoil();
          break;
        }
        if (event.mods.alt || event.mods.ctrl || event.mods.super) {
          spoil();
          break;
        }
        if (event.down) {
          if (event.repeat) break;
          if (shift_down_) {
            spoil();
            break;
          }
          if (!within(time - tap_time_)) tap_done_ = false;
          shift_down_ = true;
          down_time_ = time;
          spoiled_ = false;
          break;
        }
        if (!shift_down_) {
          tap_done_ = false;
          break;
        }
        shift_down_ = false;
        if (spoiled_) {
          spoiled_ = false;
          tap_done_ = false;
        } else if (within(time - down_time_)) {
          if (tap_done_) {
            completed = true;
            *this = ShiftTap{};
          } else {
            tap_done_ = true;
            tap_time_ = time;
          }
        } else {
          tap_done_ = false;
        }
        break;
      default:
        break;
    }
  }
  return completed;
}

}  // namespace vem::workbench::shell
