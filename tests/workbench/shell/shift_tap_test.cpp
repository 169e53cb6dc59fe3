#include "workbench/shell/shift_tap.h"

#include <gtest/gtest.h>

namespace vem::workbench::shell {
namespace {

PassEvent shift(bool down, KeyMods mods = {}, bool repeat = false) {
  PassEvent event = PassEvent::key(std::nullopt, down, mods, repeat);
  event.shift_key = true;
  return event;
}

struct Step {
  double time;
  std::vector<PassEvent> events;
  bool pointer_held = false;
};

// Feeds one pass per step; whether the last one completes the gesture.
bool completes(const std::vector<Step>& steps) {
  ShiftTap tap;
  bool done = false;
  for (const Step& step : steps)
    done = tap.feed(PassEvents{step.events, step.time, step.pointer_held});
  return done;
}

TEST(ShiftTap, TwoQuickTapsAndWhatSpoilsThem) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool done;
  };
  const KeyMods ctrl{true, false, false, false};
  const std::vector<Case> cases = {
      {"two taps 0.3 seconds apart",
       {{0.0, {shift(true)}}, {0.1, {shift(false)}}, {0.4, {shift(true)}}, {0.5, {shift(false)}}},
       true},
      {"both taps in one pass",
       {{0.0, {shift(true), shift(false), shift(true), shift(false)}}},
       true},
      {"a hold of 0.5 seconds",
       {{0.0, {shift(true)}}, {0.5, {shift(false)}}, {0.6, {shift(true)}}, {0.7, {shift(false)}}},
       false},
      {"the second press too late",
       {{0.0, {shift(true)}}, {0.1, {shift(false)}}, {0.6, {shift(true)}}, {0.7, {shift(false)}}},
       false},
      {"a letter typed between the taps",
       {{0.0, {shift(true)}},
        {0.1, {shift(false)}},
        {0.2, {PassEvent::key(ChordKey::letter('A'), true), PassEvent::typed("a")}},
        {0.3, {shift(true)}},
        {0.4, {shift(false)}}},
       false},
      {"Ctrl held",
       {{0.0, {shift(true, ctrl)}},
        {0.1, {shift(false, ctrl)}},
        {0.2, {shift(true, ctrl)}},
        {0.3, {shift(false, ctrl)}}},
       false},
      {"a pointer button held",
       {{0.0, {shift(true)}},
        {0.1, {shift(false)}},
        {0.2, {shift(true)}, true},
        {0.3, {shift(false)}}},
       false},
      {"automatic repeats of a quick press do nothing",
       {{0.0, {shift(true), shift(true, {}, true)}},
        {0.1, {shift(false)}},
        {0.2, {shift(true)}},
        {0.3, {shift(false)}}},
       true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(completes(c.steps), c.done) << c.name;
}

}  // namespace
}  // namespace vem::workbench::shell
