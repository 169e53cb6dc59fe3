#include "editor/syntax/ts/text_predicates.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <re2/re2.h>
#include <tree_sitter/api.h>

#include "editor/syntax/ts/rope_text.h"

namespace vem::editor::syntax::ts {

namespace {

enum class Test : std::uint8_t { Eq, Match, AnyOf };

struct Predicate {
  Test test = Test::Eq;
  std::uint32_t capture = 0;
  bool positive = true;
  // With "any-", one node of a quantified capture that passes is enough;
  // otherwise every node must pass.
  bool any = false;
  // Eq compares with another capture or a string; AnyOf with a set of strings.
  std::variant<std::uint32_t, std::string> other;
  std::vector<std::string> strings;
  std::unique_ptr<RE2> regex;
};

struct Form {
  Test test;
  bool positive;
  bool any;
};

std::optional<Form> form_of(std::string_view name) {
  if (name == "eq?") return Form{Test::Eq, true, false};
  if (name == "not-eq?") return Form{Test::Eq, false, false};
  if (name == "any-eq?") return Form{Test::Eq, true, true};
  if (name == "any-not-eq?") return Form{Test::Eq, false, true};
  if (name == "match?") return Form{Test::Match, true, false};
  if (name == "not-match?") return Form{Test::Match, false, false};
  if (name == "any-match?") return Form{Test::Match, true, true};
  if (name == "any-not-match?") return Form{Test::Match, false, true};
  if (name == "any-of?") return Form{Test::AnyOf, true, false};
  if (name == "not-any-of?") return Form{Test::AnyOf, false, false};
  return std::nullopt;
}

std::string_view string_value(const TSQuery& query, std::uint32_t id) {
  std::uint32_t length = 0;
  const char* text = ts_query_string_value_for_id(&query, id, &length);
  return {text, length};
}

core::CoreError malformed(std::uint32_t pattern, std::string_view name, std::string_view need) {
  return core::CoreError::Other{
      fmt::format("the predicate #{} of query pattern {} needs {}", name, pattern, need)};
}

core::Result<Predicate> read_predicate(const TSQuery& query, std::uint32_t pattern,
                                       std::string_view name, Form form,
                                       std::span<const TSQueryPredicateStep> args) {
  Predicate predicate;
  predicate.test = form.test;
  predicate.positive = form.positive;
  predicate.any = form.any;
  if (args.empty() || args[0].type != TSQueryPredicateStepTypeCapture) {
    return core::fail(malformed(pattern, name, "a capture first"));
  }
  predicate.capture = args[0].value_id;
  args = args.subspan(1);
  switch (form.test) {
    case Test::Eq:
      if (args.size() != 1) return core::fail(malformed(pattern, name, "two arguments"));
      if (args[0].type == TSQueryPredicateStepTypeCapture) {
        predicate.other = args[0].value_id;
      } else {
        predicate.other = std::string(string_value(query, args[0].value_id));
      }
      break;
    case Test::Match: {
      if (args.size() != 1 || args[0].type != TSQueryPredicateStepTypeString) {
        return core::fail(malformed(pattern, name, "a capture and a regular expression"));
      }
      const std::string_view source = string_value(query, args[0].value_id);
      RE2::Options options;
      options.set_log_errors(false);
      predicate.regex = std::make_unique<RE2>(source, options);
      if (!predicate.regex->ok()) {
        return core::fail(core::CoreError::Other{
            fmt::format("the regular expression \"{}\" of query pattern {} does not compile: {}",
                        source, pattern, predicate.regex->error())});
      }
      break;
    }
    case Test::AnyOf:
      for (const TSQueryPredicateStep& arg : args) {
        if (arg.type != TSQueryPredicateStepTypeString) {
          return core::fail(malformed(pattern, name, "a capture and strings"));
        }
        predicate.strings.emplace_back(string_value(query, arg.value_id));
      }
      break;
  }
  return predicate;
}

}  // namespace

struct TextPredicates::Patterns {
  std::vector<std::vector<Predicate>> by_pattern;
};

TextPredicates::TextPredicates(std::unique_ptr<Patterns> patterns)
    : patterns_(std::move(patterns)) {}
TextPredicates::TextPredicates(TextPredicates&&) noexcept = default;
TextPredicates& TextPredicates::operator=(TextPredicates&&) noexcept = default;
TextPredicates::~TextPredicates() = default;

core::Result<TextPredicates> TextPredicates::compile(const TSQuery& query) {
  auto patterns = std::make_unique<Patterns>();
  const std::uint32_t count = ts_query_pattern_count(&query);
  patterns->by_pattern.resize(count);
  for (std::uint32_t pattern = 0; pattern < count; ++pattern) {
    std::uint32_t step_count = 0;
    const TSQueryPredicateStep* steps =
        ts_query_predicates_for_pattern(&query, pattern, &step_count);
    std::span<const TSQueryPredicateStep> rest(steps, step_count);
    while (!rest.empty()) {
      std::size_t length = 0;
      while (length < rest.size() && rest[length].type != TSQueryPredicateStepTypeDone)
        ++length;
      const std::span<const TSQueryPredicateStep> predicate = rest.subspan(0, length);
      rest = rest.subspan(std::min(length + 1, rest.size()));
      if (predicate.empty() || predicate[0].type != TSQueryPredicateStepTypeString) continue;
      const std::string_view name = string_value(query, predicate[0].value_id);
      const std::optional<Form> form = form_of(name);
      if (!form) continue;
      auto read = read_predicate(query, pattern, name, *form, predicate.subspan(1));
      if (!read) return core::fail(read.error());
      patterns->by_pattern[pattern].push_back(std::move(*read));
    }
  }
  return TextPredicates(std::move(patterns));
}

bool TextPredicates::hold(const TSQueryMatch& match, const RopeText& text) const {
  if (match.pattern_index >= patterns_->by_pattern.size()) return true;
  const std::vector<Predicate>& predicates = patterns_->by_pattern[match.pattern_index];
  if (predicates.empty()) return true;
  const std::span<const TSQueryCapture> captures(match.captures, match.capture_count);
  std::string scratch;
  std::string other_scratch;
  const auto node_text = [&](TSNode node, std::string& buffer) {
    return text.read(ts_node_start_byte(node), ts_node_end_byte(node), buffer);
  };
  const auto nodes_of = [&](std::uint32_t capture) {
    std::vector<TSNode> nodes;
    for (const TSQueryCapture& c : captures) {
      if (c.index == capture) nodes.push_back(c.node);
    }
    return nodes;
  };

  for (const Predicate& predicate : predicates) {
    // One node's (or, against another capture, one pair's) result.
    std::vector<bool> results;
    if (predicate.test == Test::Eq && std::holds_alternative<std::uint32_t>(predicate.other)) {
      const std::vector<TSNode> left = nodes_of(predicate.capture);
      const std::vector<TSNode> right = nodes_of(std::get<std::uint32_t>(predicate.other));
      for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        results.push_back(node_text(left[i], scratch) == node_text(right[i], other_scratch));
      }
    } else {
      for (const TSNode node : nodes_of(predicate.capture)) {
        const std::string_view value = node_text(node, scratch);
        switch (predicate.test) {
          case Test::Eq:
            results.push_back(value == std::get<std::string>(predicate.other));
            break;
          case Test::Match:
            results.push_back(RE2::PartialMatch(value, *predicate.regex));
            break;
          case Test::AnyOf:
            results.push_back(std::find(predicate.strings.begin(), predicate.strings.end(),
                                        value) != predicate.strings.end());
            break;
        }
      }
    }
    // A capture that took no node in this match does not filter it.
    if (results.empty()) continue;
    const auto passes = [&](bool result) { return result == predicate.positive; };
    const bool held = predicate.any ? std::any_of(results.begin(), results.end(), passes)
                                    : std::all_of(results.begin(), results.end(), passes);
    if (!held) return false;
  }
  return true;
}

}  // namespace vem::editor::syntax::ts
