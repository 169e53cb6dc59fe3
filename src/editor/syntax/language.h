#pragma once

// The languages the editor highlights. A document whose file is in none of
// them is plain text: everywhere a language is an optional Language, and none
// means no syntax tree and no highlighting.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace vem::editor::syntax {

class Language {
 public:
  // The order is fixed: the values are stored and used as table indices.
  enum Value : std::uint8_t {
    TypeScript,
    Tsx,
    JavaScript,
    Kotlin,
    Java,
    Bash,
    Rust,
    Python,
    Go,
    Json,
    Yaml,
    Toml,
    Markdown,
    Html,
    Css,
    Xml,
  };
  static constexpr std::size_t kCount = 16;

  constexpr Language(Value value) : value_(value) {}  // NOLINT: implicit on purpose

  constexpr Value value() const { return value_; }
  constexpr std::size_t index() const { return value_; }
  friend constexpr bool operator==(Language a, Language b) = default;

  // The language of a file by its name alone (never its folders or content).
  static std::optional<Language> from_path(const std::filesystem::path& path);
  // The language of a file by its first line, given without its line break:
  // an XML declaration or an interpreter line.
  static std::optional<Language> from_first_line(std::string_view line);
  // The name shown to the user; "Plain Text" for none.
  static std::string_view display_name(std::optional<Language> language);

 private:
  Value value_;
};

// Every language, in value order.
inline constexpr std::array<Language, Language::kCount> kLanguages = {
    Language::TypeScript, Language::Tsx,  Language::JavaScript, Language::Kotlin,
    Language::Java,       Language::Bash, Language::Rust,       Language::Python,
    Language::Go,         Language::Json, Language::Yaml,       Language::Toml,
    Language::Markdown,   Language::Html, Language::Css,        Language::Xml,
};

}  // namespace vem::editor::syntax

template <>
struct std::hash<vem::editor::syntax::Language> {
  std::size_t operator()(vem::editor::syntax::Language language) const noexcept {
    return language.index();
  }
};
