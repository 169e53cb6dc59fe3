#pragma once

// The dialog the shell draws for the window's open question: a title, a
// message and buttons, each with an answer code (3 cancels, and Escape gives
// it) and a style (0 may be the default, which Enter chooses; 1 destructive;
// 2 the others). The dialogs subsystem's catalogue words each question; until
// it lands, dialog_of gives the question's own texts, or a plain wording for
// its kind, with a confirming and a Cancel button.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbench/session/seams.h"

namespace vem::workbench::shell {

struct DialogButton {
  std::string label;
  std::uint8_t answer = 3;
  std::uint8_t style = 2;

  friend bool operator==(const DialogButton&, const DialogButton&) = default;
};

struct Dialog {
  std::string title;
  std::string message;
  std::vector<DialogButton> buttons;

  // The answer of the first button of style 0; none when no button may be
  // the default (a dialog whose only strong choice is destructive).
  std::optional<std::uint8_t> default_answer() const;
};

Dialog dialog_of(const session::Question& question);

}  // namespace vem::workbench::shell
