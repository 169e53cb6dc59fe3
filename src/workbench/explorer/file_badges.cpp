#include "workbench/explorer/file_badges.h"

#include <array>
#include <utility>

namespace vem::workbench::explorer {
namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct Named {
  std::string_view name;
  ThemeColor color;
};

constexpr std::array kColors = {
    Named{"ts", 177},   Named{"tsx", 177},    Named{"mts", 177},  Named{"cts", 177},
    Named{"js", 178},   Named{"jsx", 178},    Named{"mjs", 178},  Named{"cjs", 178},
    Named{"kt", 179},   Named{"kts", 179},    Named{"java", 180}, Named{"sh", 181},
    Named{"bash", 181}, Named{"zsh", 181},    Named{"rs", 182},   Named{"json", 183},
    Named{"md", 184},   Named{"toml", 185},   Named{"yaml", 186}, Named{"yml", 186},
    Named{"html", 187}, Named{"xml", 188},    Named{"py", 189},   Named{"css", 189},
    Named{"go", 190},   Named{"gradle", 191},
};

struct BadgeRule {
  std::string_view key;
  std::string_view text;
  ThemeColor color;
};

constexpr std::array kWholeNames = {
    BadgeRule{"makefile", "M", 185},
    BadgeRule{"gnumakefile", "M", 185},
    BadgeRule{"dockerfile", "D", 194},
    BadgeRule{"containerfile", "D", 194},
    BadgeRule{".gitignore", "G", 195},
    BadgeRule{".gitmodules", "G", 195},
    BadgeRule{".gitattributes", "G", 195},
    BadgeRule{"cargo.toml", "RS", 182},
    BadgeRule{"cargo.lock", "RS", 182},
    BadgeRule{"package.json", "N", 186},
    BadgeRule{"package-lock.json", "N", 186},
    BadgeRule{"build.gradle", "G", 191},
    BadgeRule{"build.gradle.kts", "G", 191},
    BadgeRule{"settings.gradle", "G", 191},
    BadgeRule{"settings.gradle.kts", "G", 191},
};

constexpr std::array kExtensions = {
    BadgeRule{"c", "C", 192},     BadgeRule{"h", "C", 192},      BadgeRule{"cc", "C+", 192},
    BadgeRule{"cpp", "C+", 192},  BadgeRule{"hpp", "C+", 192},   BadgeRule{"ts", "TS", 177},
    BadgeRule{"mts", "TS", 177},  BadgeRule{"cts", "TS", 177},   BadgeRule{"tsx", "TX", 177},
    BadgeRule{"js", "JS", 178},   BadgeRule{"mjs", "JS", 178},   BadgeRule{"cjs", "JS", 178},
    BadgeRule{"jsx", "JX", 178},  BadgeRule{"kt", "K", 179},     BadgeRule{"kts", "K", 179},
    BadgeRule{"java", "J", 180},  BadgeRule{"sh", "$", 181},     BadgeRule{"zsh", "$", 181},
    BadgeRule{"bash", "$", 181},  BadgeRule{"rs", "RS", 182},    BadgeRule{"json", "{}", 183},
    BadgeRule{"sql", "SQ", 183},  BadgeRule{"md", "MD", 184},    BadgeRule{"toml", "T", 185},
    BadgeRule{"yml", "Y", 186},   BadgeRule{"yaml", "Y", 186},   BadgeRule{"htm", "<>", 187},
    BadgeRule{"html", "<>", 187}, BadgeRule{"xml", "<>", 188},   BadgeRule{"css", "#", 189},
    BadgeRule{"scss", "#", 189},  BadgeRule{"less", "#", 189},   BadgeRule{"py", "PY", 189},
    BadgeRule{"go", "GO", 190},   BadgeRule{"gradle", "G", 191}, BadgeRule{"png", "IM", 193},
    BadgeRule{"jpg", "IM", 193},  BadgeRule{"jpeg", "IM", 193},  BadgeRule{"gif", "IM", 193},
    BadgeRule{"svg", "IM", 193},  BadgeRule{"ico", "IM", 193},   BadgeRule{"webp", "IM", 193},
};

}  // namespace

std::optional<std::string> file_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  return ascii_lower(name.substr(dot + 1));
}

ThemeColor file_color(std::string_view name) {
  const auto extension = file_extension(name);
  if (!extension) return kPlainFileColor;
  for (const Named& entry : kColors) {
    if (entry.name == *extension) return entry.color;
  }
  return kPlainFileColor;
}

std::optional<Badge> file_badge(std::string_view name) {
  const std::string whole = ascii_lower(name);
  for (const BadgeRule& rule : kWholeNames) {
    if (rule.key == whole) return Badge{rule.text, rule.color};
  }
  const auto extension = file_extension(name);
  if (!extension) return std::nullopt;
  for (const BadgeRule& rule : kExtensions) {
    if (rule.key == *extension) return Badge{rule.text, rule.color};
  }
  return std::nullopt;
}

}  // namespace vem::workbench::explorer
