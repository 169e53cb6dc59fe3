#pragma once

// The look of the characters of a run's output.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace vem::core::run::output {

struct Indexed {
  std::uint8_t index = 0;  // palette 0..255
  friend bool operator==(const Indexed&, const Indexed&) = default;
};
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
using Color = std::variant<Indexed, Rgb>;

struct Style {
  bool bold = false;
  bool dim = false;
  bool italic = false;
  bool underline = false;
  std::optional<Color> foreground;  // absent: the view's default
  std::optional<Color> background;  // absent: none

  bool is_default() const { return *this == Style{}; }
  friend bool operator==(const Style&, const Style&) = default;
};

// A styled stretch of a line: byte offsets, end exclusive.
struct Span {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  Style style;
  friend bool operator==(const Span&, const Span&) = default;
};

// Applies the parameters of one colour escape (the text between "ESC [" and
// "m") to a style.
void apply_sgr(std::string_view params, Style& style);

}  // namespace vem::core::run::output
