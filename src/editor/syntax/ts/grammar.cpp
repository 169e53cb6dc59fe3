#include "editor/syntax/ts/grammar.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <tree_sitter/api.h>

#include "core/log/log.h"
#include "editor/syntax/ts/grammar_sources.h"
#include "editor/syntax/ts/log_target.h"
#include "editor/syntax/ts/parse_memory.h"

namespace vem::editor::syntax::ts {

namespace {

std::string_view query_error_name(TSQueryError error) {
  switch (error) {
    case TSQueryErrorSyntax:
      return "syntax error";
    case TSQueryErrorNodeType:
      return "unknown node type";
    case TSQueryErrorField:
      return "unknown field";
    case TSQueryErrorCapture:
      return "unknown capture";
    case TSQueryErrorStructure:
      return "impossible pattern";
    case TSQueryErrorLanguage:
      return "unsupported language version";
    case TSQueryErrorNone:
      break;
  }
  return "error";
}

// Every language's entry: a shared grammar, or none when its build failed.
struct Cache {
  std::mutex mutex;
  std::unordered_map<Language, std::shared_ptr<const Grammar>> entries;
};

Cache& cache() {
  static Cache instance;
  return instance;
}

}  // namespace

Grammar::Grammar(const TSLanguage* language, TSQuery* query, std::vector<Paint> paints,
                 TextPredicates predicates)
    : language_(language),
      query_(query),
      paints_(std::move(paints)),
      predicates_(std::move(predicates)) {}

Grammar::~Grammar() {
  ts_query_delete(query_);
  ts_language_delete(language_);
}

namespace grammar {

core::Result<std::shared_ptr<const Grammar>> build(Language language) {
  count_parser_memory();
  const std::string source = highlight_query_source(language);
  const TSLanguage* handle = grammar_language(language);
  std::uint32_t error_offset = 0;
  TSQueryError error_type = TSQueryErrorNone;
  TSQuery* query = ts_query_new(handle, source.data(), static_cast<std::uint32_t>(source.size()),
                                &error_offset, &error_type);
  if (!query) {
    ts_language_delete(handle);
    return core::fail(core::CoreError::Other{
        fmt::format("the {} highlight query does not compile: {} at offset {}",
                    Language::display_name(language), query_error_name(error_type), error_offset)});
  }
  auto predicates = TextPredicates::compile(*query);
  if (!predicates) {
    ts_query_delete(query);
    ts_language_delete(handle);
    return core::fail(predicates.error());
  }
  std::vector<Paint> paints;
  const std::uint32_t captures = ts_query_capture_count(query);
  paints.reserve(captures);
  for (std::uint32_t i = 0; i < captures; ++i) {
    std::uint32_t length = 0;
    const char* name = ts_query_capture_name_for_id(query, i, &length);
    paints.push_back(paint_for_capture({name, length}));
  }
  return std::make_shared<const Grammar>(handle, query, std::move(paints), std::move(*predicates));
}

std::shared_ptr<const Grammar> get(Language language) {
  Cache& shared = cache();
  // The lock is held through a build so that each language is built once.
  std::lock_guard lock(shared.mutex);
  if (const auto it = shared.entries.find(language); it != shared.entries.end()) {
    return it->second;
  }
  auto built = build(language);
  std::shared_ptr<const Grammar> entry;
  if (built) {
    entry = std::move(*built);
  } else {
    core::log::warn(kLogTarget, "highlight query does not compile",
                    {core::log::field("language", Language::display_name(language)),
                     core::log::field("error", built.error())});
  }
  shared.entries.emplace(language, entry);
  return entry;
}

}  // namespace grammar

}  // namespace vem::editor::syntax::ts
