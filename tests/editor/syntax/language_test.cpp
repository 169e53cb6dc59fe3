// Choosing a file's language from its name and from its first line.

#include "editor/syntax/language.h"

#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

namespace vem::editor::syntax {

void PrintTo(Language language, std::ostream* out) {
  *out << Language::display_name(language);
}

namespace {

using L = Language;
constexpr std::optional<Language> kNone = std::nullopt;

TEST(Language, FromPath) {
  const struct {
    std::string path;
    std::optional<Language> language;
  } cases[] = {
      {"src/Main.TS", L::TypeScript},
      {"types/index.d.ts", L::TypeScript},
      {"a.mts", L::TypeScript},
      {"a.cts", L::TypeScript},
      {"view.tsx", L::Tsx},
      {"app.jsx", L::JavaScript},
      {"app.js", L::JavaScript},
      {"app.mjs", L::JavaScript},
      {"app.cjs", L::JavaScript},
      {"Build.kts", L::Kotlin},
      {"Main.kt", L::Kotlin},
      {"Main.java", L::Java},
      {"run.sh", L::Bash},
      {"run.bash", L::Bash},
      {"run.zsh", L::Bash},
      {"run.ksh", L::Bash},
      {"test.bats", L::Bash},
      {"lib.rs", L::Rust},
      {"main.py", L::Python},
      {"stub.pyi", L::Python},
      {"gui.pyw", L::Python},
      {"main.go", L::Go},
      {"data.json", L::Json},
      {"data.jsonc", L::Json},
      {"data.json5", L::Json},
      {"site.webmanifest", L::Json},
      {"ci.yml", L::Yaml},
      {"ci.YAML", L::Yaml},
      {"pyproject.toml", L::Toml},
      {"README.md", L::Markdown},
      {"page.mdx", L::Markdown},
      {"notes.markdown", L::Markdown},
      {"index.htm", L::Html},
      {"index.html", L::Html},
      {"index.xhtml", L::Html},
      {"style.css", L::Css},
      {"pom.xml", L::Xml},
      {"icon.svg", L::Xml},
      {"Info.plist", L::Xml},
      {"App.csproj", L::Xml},
      {"Directory.Build.props", L::Xml},
      {"Build.targets", L::Xml},
      {"schema.xsd", L::Xml},
      {"feed.atom", L::Xml},
      // Whole names, after lower-casing, win over what follows their last dot.
      {"PKGBUILD", L::Bash},
      {"Cargo.lock", L::Toml},
      {"uv.lock", L::Toml},
      {"poetry.lock", L::Toml},
      {"home/.bashrc", L::Bash},
      {".bash_profile", L::Bash},
      {".profile", L::Bash},
      {".zshrc", L::Bash},
      {"tsconfig.json", L::Json},
      {".eslintrc", L::Json},
      {".babelrc", L::Json},
      {"package.lock", kNone},
      // Only the name counts, never the folders above it.
      {"docs.md/Makefile", kNone},
      {"Makefile", kNone},
      {"README", kNone},
      {"Dockerfile", kNone},
      {".gitignore", kNone},
      {".env", kNone},
      {"archive.tar.gz", kNone},
      {"x.c", kNone},
      {"name.", kNone},
      {"name.averylongext", kNone},
      {"", kNone},
      {"/", kNone},
      {".", kNone},
      {"src/..", kNone},
      {"src/../", kNone},
      {"src/main.rs/.", L::Rust},
      {"src/main.rs/", L::Rust},
      {"src//main.rs", L::Rust},
      {"caf\xC3\xA9.py", L::Python},
      {"bad\xFF.py", kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Language::from_path(c.path), c.language) << '"' << c.path << '"';
  }
}

TEST(Language, FromFirstLine) {
  const struct {
    std::string line;
    std::optional<Language> language;
  } cases[] = {
      {"#!/bin/sh", L::Bash},
      {"#!/bin/bash -e", L::Bash},
      {"#! /usr/bin/dash", L::Bash},
      {"#!/usr/bin/env python3", L::Python},
      {"#!/usr/bin/python3.12", L::Python},
      {"#!/usr/bin/env pypy", L::Python},
      {"#!/usr/bin/env -S deno run", L::TypeScript},
      {"#!/usr/bin/env ts-node", L::TypeScript},
      {"#!/usr/bin/env tsx", L::TypeScript},
      {"#!/usr/bin/env A=1 node", L::JavaScript},
      {"#!/usr/local/bin/node18", L::JavaScript},
      {"#!/usr/bin/env bun", L::JavaScript},
      {"#!/usr/bin/env kotlinc -script", L::Kotlin},
      {"#!/usr/bin/env\xE2\x80\x83zsh", L::Bash},  // an em space separates too
      {"#!/usr/bin/env /usr/local/bin/node", kNone},
      {"#!/usr/bin/env", kNone},
      {"#!/usr/bin/env -S", kNone},
      {"#!/usr/bin/perl", kNone},
      {"#!/usr/bin/Python", kNone},
      {"#!/opt/3.12", kNone},
      {"#!", kNone},
      {"#!   ", kNone},
      {"# !/bin/sh", kNone},
      {"<?xml version=\"1.0\"?>", L::Xml},
      {"<?xml", L::Xml},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", L::Xml},
      {"\xEF\xBB\xBF\xEF\xBB\xBF<?xml", L::Xml},
      {"\xEF\xBB\xBF#!/bin/sh", kNone},
      {"<?XML version=\"1.0\"?>", kNone},
      {"<?xm", kNone},
      {" <?xml", kNone},
      {"", kNone},
      {"fn main() {}", kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Language::from_first_line(c.line), c.language) << '"' << c.line << '"';
  }
}

TEST(Language, DisplayNames) {
  const char* const names[] = {
      "TypeScript", "TypeScript JSX", "JavaScript", "Kotlin", "Java",     "Shell", "Rust", "Python",
      "Go",         "JSON",           "YAML",       "TOML",   "Markdown", "HTML",  "CSS",  "XML",
  };
  for (const Language language : kLanguages) {
    EXPECT_EQ(Language::display_name(language), names[language.index()]);
  }
  EXPECT_EQ(Language::display_name(std::nullopt), "Plain Text");
}

TEST(Language, IsOneByteAndHashable) {
  static_assert(sizeof(Language) == 1);
  std::unordered_set<Language> all(kLanguages.begin(), kLanguages.end());
  EXPECT_EQ(all.size(), Language::kCount);
  EXPECT_EQ(Language(Language::Go), Language::Go);
  EXPECT_NE(Language(Language::Go), Language::Rust);
}

}  // namespace
}  // namespace vem::editor::syntax
