#include "workbench/app/commands/keys/chord.h"

#include <array>
#include <utility>

namespace vem::workbench {
namespace {

struct NamedKey {
  std::string_view text;
  ChordKeyKind kind;
};

// Names of the keys that are words, as the text form accepts them, case included.
constexpr std::array<NamedKey, 16> kNamedKeys = {{
    {"Tab", ChordKeyKind::Tab},
    {"Enter", ChordKeyKind::Enter},
    {"Esc", ChordKeyKind::Escape},
    {"Escape", ChordKeyKind::Escape},
    {"Space", ChordKeyKind::Space},
    {"Backspace", ChordKeyKind::Backspace},
    {"Delete", ChordKeyKind::Delete},
    {"Insert", ChordKeyKind::Insert},
    {"Home", ChordKeyKind::Home},
    {"End", ChordKeyKind::End},
    {"PageUp", ChordKeyKind::PageUp},
    {"PageDown", ChordKeyKind::PageDown},
    {"Up", ChordKeyKind::ArrowUp},
    {"Down", ChordKeyKind::ArrowDown},
    {"Left", ChordKeyKind::ArrowLeft},
    {"Right", ChordKeyKind::ArrowRight},
}};

struct PunctuationKey {
  char c;
  ChordKeyKind kind;
};

constexpr std::array<PunctuationKey, 11> kPunctuation = {{
    {'-', ChordKeyKind::Minus},
    {'=', ChordKeyKind::Equals},
    {'[', ChordKeyKind::OpenBracket},
    {']', ChordKeyKind::CloseBracket},
    {'\\', ChordKeyKind::Backslash},
    {';', ChordKeyKind::Semicolon},
    {'\'', ChordKeyKind::Quote},
    {'`', ChordKeyKind::Backtick},
    {',', ChordKeyKind::Comma},
    {'.', ChordKeyKind::Period},
    {'/', ChordKeyKind::Slash},
}};

std::optional<ChordKey> parse_single(char c) {
  if (c >= 'A' && c <= 'Z') {
    return ChordKey::letter(c);
  }
  if (c >= 'a' && c <= 'z') {
    return ChordKey::letter(static_cast<char>(c - 'a' + 'A'));
  }
  if (c >= '0' && c <= '9') {
    return ChordKey::digit(c - '0');
  }
  for (const PunctuationKey& key : kPunctuation) {
    if (key.c == c) {
      return ChordKey::named(key.kind);
    }
  }
  return std::nullopt;
}

// "F" and a decimal number that fits in 8 bits (leading zeros allowed), 1 to 24.
std::optional<ChordKey> parse_function(std::string_view rest) {
  unsigned number = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    number = number * 10 + static_cast<unsigned>(c - '0');
    if (number > 255) {
      return std::nullopt;
    }
  }
  if (number < 1 || number > 24) {
    return std::nullopt;
  }
  return ChordKey::function(static_cast<int>(number));
}

std::optional<ChordKey> parse_key(std::string_view part) {
  if (part.empty()) {
    return std::nullopt;
  }
  if (part.size() == 1) {
    return parse_single(part.front());
  }
  if (part.front() == 'F') {
    return parse_function(part.substr(1));
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.text == part) {
      return ChordKey::named(key.kind);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Chord> Chord::parse(std::string_view text) {
  Chord chord;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = text.find('+', start);
    if (plus == std::string_view::npos) {
      break;
    }
    const std::string_view word = text.substr(start, plus - start);
    if (word == "Ctrl" || word == "Cmd") {
      chord.ctrl = true;
    } else if (word == "Alt" || word == "Option") {
      chord.alt = true;
    } else if (word == "Shift") {
      chord.shift = true;
    } else {
      return std::nullopt;
    }
    start = plus + 1;
  }
  const std::optional<ChordKey> key = parse_key(text.substr(start));
  if (!key) {
    return std::nullopt;
  }
  chord.key = *key;
  return chord;
}

std::string key_display(ChordKey key) {
  switch (key.kind) {
    case ChordKeyKind::Letter:
      return std::string(1, static_cast<char>(key.value));
    case ChordKeyKind::Digit:
      return std::string(1, static_cast<char>('0' + key.value));
    case ChordKeyKind::Function:
      return "F" + std::to_string(key.value);
    case ChordKeyKind::Escape:
      return "Esc";
    default:
      break;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.kind == key.kind) {
      return std::string(named.text);
    }
  }
  for (const PunctuationKey& punctuation : kPunctuation) {
    if (punctuation.kind == key.kind) {
      return std::string(1, punctuation.c);
    }
  }
  return {};
}

std::string Chord::display(bool symbols) const {
  std::string text;
  if (symbols) {
    if (ctrl) text += "\u2318";
    if (alt) text += "\u2325";
    if (shift) text += "\u21e7";
  } else {
    if (ctrl) text += "Ctrl+";
    if (alt) text += "Alt+";
    if (shift) text += "Shift+";
  }
  text += key_display(key);
  return text;
}

}  // namespace vem::workbench
