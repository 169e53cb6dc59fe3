#include "editor/syntax/language.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/unicode/properties.h"
#include "core/unicode/utf8.h"

namespace vem::editor::syntax {

namespace {

struct Named {
  std::string_view name;
  Language language;
};

// Whole file names, compared after ASCII lower-casing; they win over the
// extension the name may also have.
constexpr Named kWholeNames[] = {
    {".bashrc", Language::Bash},       {".bash_profile", Language::Bash},
    {".bash_aliases", Language::Bash}, {".bash_logout", Language::Bash},
    {".profile", Language::Bash},      {".zshrc", Language::Bash},
    {".zshenv", Language::Bash},       {".zprofile", Language::Bash},
    {"pkgbuild", Language::Bash},      {"cargo.lock", Language::Toml},
    {"uv.lock", Language::Toml},       {"poetry.lock", Language::Toml},
    {"tsconfig.json", Language::Json}, {".babelrc", Language::Json},
    {".eslintrc", Language::Json},     {".prettierrc", Language::Json},
};

constexpr Named kExtensions[] = {
    {"ts", Language::TypeScript},     {"mts", Language::TypeScript}, {"cts", Language::TypeScript},
    {"tsx", Language::Tsx},           {"js", Language::JavaScript},  {"mjs", Language::JavaScript},
    {"cjs", Language::JavaScript},    {"jsx", Language::JavaScript}, {"kt", Language::Kotlin},
    {"kts", Language::Kotlin},        {"java", Language::Java},      {"sh", Language::Bash},
    {"bash", Language::Bash},         {"zsh", Language::Bash},       {"ksh", Language::Bash},
    {"bats", Language::Bash},         {"rs", Language::Rust},        {"py", Language::Python},
    {"pyi", Language::Python},        {"pyw", Language::Python},     {"go", Language::Go},
    {"json", Language::Json},         {"jsonc", Language::Json},     {"json5", Language::Json},
    {"webmanifest", Language::Json},  {"yml", Language::Yaml},       {"yaml", Language::Yaml},
    {"toml", Language::Toml},         {"md", Language::Markdown},    {"mdx", Language::Markdown},
    {"markdown", Language::Markdown}, {"htm", Language::Html},       {"html", Language::Html},
    {"xhtml", Language::Html},        {"css", Language::Css},        {"xml", Language::Xml},
    {"xsd", Language::Xml},           {"xsl", Language::Xml},        {"xslt", Language::Xml},
    {"svg", Language::Xml},           {"iml", Language::Xml},        {"rss", Language::Xml},
    {"atom", Language::Xml},          {"wsdl", Language::Xml},       {"xaml", Language::Xml},
    {"fxml", Language::Xml},          {"resx", Language::Xml},       {"plist", Language::Xml},
    {"props", Language::Xml},         {"csproj", Language::Xml},     {"targets", Language::Xml},
};

// Interpreters named on a "#!" line, after trailing version digits and dots
// are dropped.
constexpr Named kInterpreters[] = {
    {"sh", Language::Bash},
    {"bash", Language::Bash},
    {"dash", Language::Bash},
    {"zsh", Language::Bash},
    {"ksh", Language::Bash},
    {"ash", Language::Bash},
    {"node", Language::JavaScript},
    {"nodejs", Language::JavaScript},
    {"bun", Language::JavaScript},
    {"deno", Language::TypeScript},
    {"ts-node", Language::TypeScript},
    {"tsx", Language::TypeScript},
    {"python", Language::Python},
    {"pypy", Language::Python},
    {"kotlin", Language::Kotlin},
    {"kotlinc", Language::Kotlin},
};

template <std::size_t N>
std::optional<Language> look_up(const Named (&table)[N], std::string_view name) {
  for (const Named& entry : table) {
    if (entry.name == name) return entry.language;
  }
  return std::nullopt;
}

// The words of text between runs of white space.
std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const core::unicode::DecodedScalar c = core::unicode::decode_utf8(text, i);
    if (core::unicode::is_white_space(c.scalar)) {
      if (i > start) words.push_back(text.substr(start, i - start));
      start = i + c.length;
    }
    i += c.length;
  }
  if (i > start) words.push_back(text.substr(start, i - start));
  return words;
}

std::optional<Language> from_interpreter_line(std::string_view rest) {
  const std::vector<std::string_view> words = split_words(rest);
  if (words.empty()) return std::nullopt;
  std::string_view program = words.front();
  if (const std::size_t slash = program.rfind('/'); slash != std::string_view::npos) {
    program.remove_prefix(slash + 1);
  }
  if (program == "env") {
    // Options and variable assignments given to env come before the program,
    // which is then taken as written, slashes and all.
    const auto it = std::find_if(words.begin() + 1, words.end(), [](std::string_view word) {
      return !word.starts_with('-') && word.find('=') == std::string_view::npos;
    });
    if (it == words.end()) return std::nullopt;
    program = *it;
  }
  while (!program.empty() &&
         ((program.back() >= '0' && program.back() <= '9') || program.back() == '.')) {
    program.remove_suffix(1);
  }
  if (program.empty()) return std::nullopt;
  return look_up(kInterpreters, program);
}

}  // namespace

std::optional<Language> Language::from_path(const std::filesystem::path& path) {
  // The last ordinary component; "." components are dropped the way a path is
  // normalised, and ".." names no file.
  std::string name;
  for (const std::filesystem::path& component : path) {
    const std::string& text = component.native();
    if (text.empty() || text == "." || text == "/") continue;
    name = text;
  }
  if (name.empty() || name == ".." || !core::unicode::is_valid_utf8(name)) return std::nullopt;

  std::transform(name.begin(), name.end(), name.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  if (const auto whole = look_up(kWholeNames, name)) return whole;

  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  if (extension.size() < 2 || extension.size() > 11) return std::nullopt;
  return look_up(kExtensions, extension);
}

std::optional<Language> Language::from_first_line(std::string_view line) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string_view text = line;
  while (text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  if (text.starts_with("<?xml")) return Language::Xml;
  // An interpreter line counts only from the very first byte: a byte order
  // mark in front of "#!" stops the kernel from reading it too.
  if (line.starts_with("#!")) return from_interpreter_line(line.substr(2));
  return std::nullopt;
}

std::string_view Language::display_name(std::optional<Language> language) {
  if (!language) return "Plain Text";
  switch (language->value()) {
    case TypeScript:
      return "TypeScript";
    case Tsx:
      return "TypeScript JSX";
    case JavaScript:
      return "JavaScript";
    case Kotlin:
      return "Kotlin";
    case Java:
      return "Java";
    case Bash:
      return "Shell";
    case Rust:
      return "Rust";
    case Python:
      return "Python";
    case Go:
      return "Go";
    case Json:
      return "JSON";
    case Yaml:
      return "YAML";
    case Toml:
      return "TOML";
    case Markdown:
      return "Markdown";
    case Html:
      return "HTML";
    case Css:
      return "CSS";
    case Xml:
      return "XML";
  }
  return "Plain Text";
}

}  // namespace vem::editor::syntax
