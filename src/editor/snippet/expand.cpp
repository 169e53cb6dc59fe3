#include <algorithm>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "core/unicode/utf8.h"
#include "editor/snippet/snippet.h"

namespace vem::editor::snippet {
namespace {

constexpr std::size_t kMaxChars = 100000;
// A bare tab stop shows its number's default, which may hold bare tab stops
// in turn: without a bound of its own, a short snippet such as
// "${1:$1$1$1$1$1$1$1$1}" would be walked exponentially often while
// producing no text at all.
constexpr std::size_t kMaxVisits = 100000;
// Tab stops nested deeper than this inside the expansion are left out.
constexpr unsigned kMaxStopDepth = 15;

// What a bare tab stop of each number shows: the content of the first
// placeholder of that number that has content, or else its first choice.
using Defaults = std::map<std::uint32_t, std::vector<Element>>;

void collect_defaults(const std::vector<Element>& elements, Defaults& defaults) {
  for (const Element& element : elements) {
    if (const auto* placeholder = std::get_if<Element::Placeholder>(&element.value)) {
      if (placeholder->content.empty()) continue;
      defaults.try_emplace(placeholder->number, placeholder->content);
      collect_defaults(placeholder->content, defaults);
    } else if (const auto* choice = std::get_if<Element::Choice>(&element.value)) {
      if (defaults.contains(choice->number)) continue;
      std::string first = choice->options.empty() ? std::string() : choice->options.front();
      defaults[choice->number] = {Element{Element::Text{std::move(first)}}};
    } else if (const auto* variable = std::get_if<Element::Variable>(&element.value)) {
      collect_defaults(variable->default_value, defaults);
    }
  }
}

class Walk {
 public:
  Walk(const Defaults& defaults, const Resolve& resolve) : defaults_(defaults), resolve_(resolve) {}

  void elements(const std::vector<Element>& list, unsigned depth, bool mirrored) {
    for (const Element& element : list) {
      if (count_ > kMaxChars || visits_ > kMaxVisits) return;
      ++visits_;
      if (const auto* text = std::get_if<Element::Text>(&element.value)) {
        append(text->text);
      } else if (const auto* placeholder = std::get_if<Element::Placeholder>(&element.value)) {
        tab_stop(placeholder->number, placeholder->content, nullptr, depth, mirrored);
      } else if (const auto* choice = std::get_if<Element::Choice>(&element.value)) {
        tab_stop(choice->number, {}, &choice->options, depth, mirrored);
      } else {
        variable(std::get<Element::Variable>(element.value), depth, mirrored);
      }
    }
  }

  std::size_t count() const { return count_; }
  std::size_t visits() const { return visits_; }
  std::string take_text() { return std::move(text_); }
  std::vector<Stop> take_stops() { return std::move(stops_); }

 private:
  void append(std::string_view text) {
    text_ += text;
    count_ += core::unicode::scalar_count(text);
  }

  void tab_stop(std::uint32_t number, const std::vector<Element>& own,
                const std::vector<std::string>* options, unsigned depth, bool mirrored) {
    if (depth > kMaxStopDepth) return;
    const std::vector<Element>* body = &own;
    if (own.empty()) {
      const auto found = defaults_.find(number);
      body = found == defaults_.end() ? nullptr : &found->second;
    }

    const std::size_t a = count_;
    if (body) elements(*body, depth + 1, mirrored || own.empty());
    const std::size_t b = count_;
    if (mirrored) return;

    const auto stop = std::ranges::find(stops_, number, &Stop::number);
    if (stop == stops_.end()) {
      stops_.push_back({{{a, b}}, options ? *options : std::vector<std::string>{}, number});
      return;
    }
    // The placeholder that carries the text is the main range; bare
    // occurrences mirror it.
    if (own.empty()) {
      stop->ranges.push_back({a, b});
    } else {
      stop->ranges.insert(stop->ranges.begin(), {a, b});
    }
    if (stop->choices.empty() && options) stop->choices = *options;
  }

  void variable(const Element::Variable& variable, unsigned depth, bool mirrored) {
    if (const std::optional<std::string> value = resolve_(variable.name)) {
      // Ill-formed bytes could join with a neighbouring value into other
      // chars than were counted.
      append(core::unicode::to_valid_utf8(*value));
    } else if (!variable.default_value.empty()) {
      elements(variable.default_value, depth + 1, mirrored);
    } else {
      append(variable.name);
    }
  }

  const Defaults& defaults_;
  const Resolve& resolve_;
  std::string text_;
  std::size_t count_ = 0;
  std::size_t visits_ = 0;
  std::vector<Stop> stops_;
};

}  // namespace

core::Result<Expanded> Snippet::expand(const Resolve& resolve) const {
  Defaults defaults;
  collect_defaults(elements, defaults);

  Walk walk(defaults, resolve);
  walk.elements(elements, 0, false);
  if (walk.count() > kMaxChars) {
    return core::fail(
        core::CoreError::Other{fmt::format("it expands to more than {} characters", kMaxChars)});
  }
  if (walk.visits() > kMaxVisits) {
    return core::fail(
        core::CoreError::Other{fmt::format("it expands to more than {} elements", kMaxVisits)});
  }

  std::vector<Stop> stops = walk.take_stops();
  // Stop 0 is the final cursor position: visited after every other stop.
  const auto visit_order = [](const Stop& stop) {
    return stop.number == 0 ? std::uint64_t{1} << 32 : std::uint64_t{stop.number};
  };
  std::ranges::stable_sort(stops, {}, visit_order);
  if (stops.empty() || stops.back().number != 0) {
    stops.push_back({{{walk.count(), walk.count()}}, {}, 0});
  }
  return Expanded{walk.take_text(), std::move(stops)};
}

}  // namespace vem::editor::snippet
