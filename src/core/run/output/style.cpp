#include "core/run/output/style.h"

#include <vector>

namespace vem::core::run::output {
namespace {

// Each piece between ";" and ":" is an unsigned 16-bit number with an
// optional "+"; anything else counts as 0.
std::vector<std::uint32_t> sgr_codes(std::string_view params) {
  std::vector<std::uint32_t> codes;
  if (params.empty()) return {0};
  std::size_t start = 0;
  for (;;) {
    std::size_t end = params.find_first_of(";:", start);
    if (end == std::string_view::npos) end = params.size();
    std::string_view piece = params.substr(start, end - start);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    std::uint32_t value = 0;
    bool valid = !piece.empty();
    for (const char c : piece) {
      if (c < '0' || c > '9') {
        valid = false;
        break;
      }
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
      if (value > 65535) {
        valid = false;
        break;
      }
    }
    codes.push_back(valid ? value : 0);
    if (end == params.size()) break;
    start = end + 1;
  }
  return codes;
}

std::uint8_t low8(std::uint32_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

void apply_sgr(std::string_view params, Style& style) {
  const std::vector<std::uint32_t> codes = sgr_codes(params);
  std::size_t i = 0;
  while (i < codes.size()) {
    const std::uint32_t code = codes[i];
    if (code == 38 || code == 48) {
      std::optional<Color>& target = code == 38 ? style.foreground : style.background;
      const std::size_t rest = codes.size() - i - 1;
      if (rest >= 1 && codes[i + 1] == 5) {
        if (rest >= 2) {
          target = Indexed{low8(codes[i + 2])};
        } else {
          target.reset();
        }
        i += 3;
      } else if (rest >= 1 && codes[i + 1] == 2) {
        if (rest >= 4) {
          target = Rgb{low8(codes[i + 2]), low8(codes[i + 3]), low8(codes[i + 4])};
          i += 5;
        } else {
          target.reset();
          return;
        }
      } else {
        target.reset();
        i += 1;
      }
      continue;
    }
    if (code == 0) {
      style = Style{};
    } else if (code == 1) {
      style.bold = true;
    } else if (code == 2) {
      style.dim = true;
    } else if (code == 3) {
      style.italic = true;
    } else if (code == 4) {
      style.underline = true;
    } else if (code == 22) {
      style.bold = false;
      style.dim = false;
    } else if (code == 23) {
      style.italic = false;
    } else if (code == 24) {
      style.underline = false;
    } else if (code >= 30 && code <= 37) {
      style.foreground = Indexed{static_cast<std::uint8_t>(code - 30)};
    } else if (code == 39) {
      style.foreground.reset();
    } else if (code >= 40 && code <= 47) {
      style.background = Indexed{static_cast<std::uint8_t>(code - 40)};
    } else if (code == 49) {
      style.background.reset();
    } else if (code >= 90 && code <= 97) {
      style.foreground = Indexed{static_cast<std::uint8_t>(code - 90 + 8)};
    } else if (code >= 100 && code <= 107) {
      style.background = Indexed{static_cast<std::uint8_t>(code - 100 + 8)};
    }
    ++i;
  }
}

}  // namespace vem::core::run::output
