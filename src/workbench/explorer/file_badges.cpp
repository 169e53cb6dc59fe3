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

// The theme table's entries the tables below name.
constexpr ThemeColor kHueBlue = 1;
constexpr ThemeColor kHueGreen = 3;
constexpr ThemeColor kHueOrange = 5;
constexpr ThemeColor kJavaScript = 162;
constexpr ThemeColor kTypeScript = 163;
constexpr ThemeColor kHtml = 164;
constexpr ThemeColor kCss = 165;
constexpr ThemeColor kPython = 166;
constexpr ThemeColor kRust = 167;
constexpr ThemeColor kGo = 168;
constexpr ThemeColor kJava = 169;
constexpr ThemeColor kKotlin = 170;
constexpr ThemeColor kCpp = 171;
constexpr ThemeColor kShell = 172;
constexpr ThemeColor kMarkdown = 173;
constexpr ThemeColor kJson = 174;
constexpr ThemeColor kYaml = 175;
constexpr ThemeColor kC = 176;
constexpr ThemeColor kXml = 179;
constexpr ThemeColor kToml = 180;

struct Named {
  std::string_view name;
  ThemeColor color;
};

// Gradle scripts share the JVM colour of Java; the theme has none of their own.
constexpr std::array kColors = {
    Named{"ts", kTypeScript},  Named{"tsx", kTypeScript}, Named{"mts", kTypeScript},
    Named{"cts", kTypeScript}, Named{"js", kJavaScript},  Named{"jsx", kJavaScript},
    Named{"mjs", kJavaScript}, Named{"cjs", kJavaScript}, Named{"kt", kKotlin},
    Named{"kts", kKotlin},     Named{"java", kJava},      Named{"sh", kShell},
    Named{"bash", kShell},     Named{"zsh", kShell},      Named{"rs", kRust},
    Named{"json", kJson},      Named{"md", kMarkdown},    Named{"toml", kToml},
    Named{"yaml", kYaml},      Named{"yml", kYaml},       Named{"html", kHtml},
    Named{"xml", kXml},        Named{"py", kPython},      Named{"css", kCss},
    Named{"go", kGo},          Named{"gradle", kJava},
};

struct BadgeRule {
  std::string_view key;
  std::string_view text;
  ThemeColor color;
};

constexpr std::array kWholeNames = {
    BadgeRule{"makefile", "M", kToml},
    BadgeRule{"gnumakefile", "M", kToml},
    BadgeRule{"dockerfile", "D", kHueBlue},
    BadgeRule{"containerfile", "D", kHueBlue},
    BadgeRule{".gitignore", "G", kHueOrange},
    BadgeRule{".gitmodules", "G", kHueOrange},
    BadgeRule{".gitattributes", "G", kHueOrange},
    BadgeRule{"cargo.toml", "RS", kRust},
    BadgeRule{"cargo.lock", "RS", kRust},
    BadgeRule{"package.json", "N", kYaml},
    BadgeRule{"package-lock.json", "N", kYaml},
    BadgeRule{"build.gradle", "G", kJava},
    BadgeRule{"build.gradle.kts", "G", kJava},
    BadgeRule{"settings.gradle", "G", kJava},
    BadgeRule{"settings.gradle.kts", "G", kJava},
};

constexpr std::array kExtensions = {
    BadgeRule{"c", "C", kC},
    BadgeRule{"h", "C", kC},
    BadgeRule{"cc", "C+", kCpp},
    BadgeRule{"cpp", "C+", kCpp},
    BadgeRule{"hpp", "C+", kCpp},
    BadgeRule{"ts", "TS", kTypeScript},
    BadgeRule{"mts", "TS", kTypeScript},
    BadgeRule{"cts", "TS", kTypeScript},
    BadgeRule{"tsx", "TX", kTypeScript},
    BadgeRule{"js", "JS", kJavaScript},
    BadgeRule{"mjs", "JS", kJavaScript},
    BadgeRule{"cjs", "JS", kJavaScript},
    BadgeRule{"jsx", "JX", kJavaScript},
    BadgeRule{"kt", "K", kKotlin},
    BadgeRule{"kts", "K", kKotlin},
    BadgeRule{"java", "J", kJava},
    BadgeRule{"sh", "$", kShell},
    BadgeRule{"zsh", "$", kShell},
    BadgeRule{"bash", "$", kShell},
    BadgeRule{"rs", "RS", kRust},
    BadgeRule{"json", "{}", kJson},
    BadgeRule{"sql", "SQ", kJson},
    BadgeRule{"md", "MD", kMarkdown},
    BadgeRule{"toml", "T", kToml},
    BadgeRule{"yml", "Y", kYaml},
    BadgeRule{"yaml", "Y", kYaml},
    BadgeRule{"htm", "<>", kHtml},
    BadgeRule{"html", "<>", kHtml},
    BadgeRule{"xml", "<>", kXml},
    BadgeRule{"css", "#", kCss},
    BadgeRule{"scss", "#", kCss},
    BadgeRule{"less", "#", kCss},
    BadgeRule{"py", "PY", kPython},
    BadgeRule{"go", "GO", kGo},
    BadgeRule{"gradle", "G", kJava},
    BadgeRule{"png", "IM", kHueGreen},
    BadgeRule{"jpg", "IM", kHueGreen},
    BadgeRule{"jpeg", "IM", kHueGreen},
    BadgeRule{"gif", "IM", kHueGreen},
    BadgeRule{"svg", "IM", kHueGreen},
    BadgeRule{"ico", "IM", kHueGreen},
    BadgeRule{"webp", "IM", kHueGreen},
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
