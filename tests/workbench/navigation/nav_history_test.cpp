#include "workbench/navigation/nav_history.h"

#include <string>

#include <gtest/gtest.h>

namespace vem::workbench::navigation {
namespace {

Location at(std::string path, std::uint32_t line) {
  return Location{std::move(path), line, 0, 1, 0};
}

std::vector<std::string> places(const std::deque<Location>& entries) {
  std::vector<std::string> out;
  for (const Location& l : entries)
    out.push_back(l.path + ":" + std::to_string(l.line));
  return out;
}

std::vector<std::string> places(const std::vector<Location>& entries) {
  return places(std::deque<Location>(entries.begin(), entries.end()));
}

TEST(NavHistory, RecordMergesNeighbouringLinesOfTheSameFile) {
  struct Case {
    std::vector<Location> recorded;
    std::vector<std::string> back;
  };
  const Case cases[] = {
      {{at("a", 10), at("a", 11)}, {"a:11"}},
      {{at("a", 10), at("a", 9)}, {"a:9"}},
      {{at("a", 10), at("a", 10)}, {"a:10"}},
      {{at("a", 10), at("a", 12)}, {"a:10", "a:12"}},
      {{at("a", 10), at("b", 11)}, {"a:10", "b:11"}},
      {{at("a", 10), at("b", 1), at("a", 11)}, {"a:10", "b:1", "a:11"}},
      {{at("a", 0), at("a", 1), at("a", 2)}, {"a:2"}},
  };
  for (const Case& c : cases) {
    NavHistory history;
    for (const Location& l : c.recorded)
      history.record(l);
    EXPECT_EQ(places(history.back_entries()), c.back);
  }
}

TEST(NavHistory, BackKeepsTheNewestHundred) {
  NavHistory history;
  for (int i = 0; i < 101; ++i)
    history.record(at("f" + std::to_string(i), 0));
  ASSERT_EQ(history.back_entries().size(), 100u);
  EXPECT_EQ(history.back_entries().front().path, "f1");
  EXPECT_EQ(history.back_entries().back().path, "f100");
}

TEST(NavHistory, BackAndForward) {
  struct Step {
    enum { Record, Back, Forward } op;
    std::optional<Location> place;      // recorded, or the current place
    std::optional<std::string> result;  // what back or forward returns
    std::vector<std::string> back;
    std::vector<std::string> forward;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"back without a current place takes the newest and leaves forward alone",
       {{Step::Record, at("a", 1), {}, {"a:1"}, {}},
        {Step::Record, at("b", 5), {}, {"a:1", "b:5"}, {}},
        {Step::Back, std::nullopt, "b:5", {"a:1"}, {}}}},
      {"back then forward returns to where back started",
       {{Step::Record, at("a", 1), {}, {"a:1"}, {}},
        {Step::Back, at("c", 9), "a:1", {}, {"c:9"}},
        {Step::Forward, at("a", 1), "c:9", {"a:1"}, {}}}},
      {"any record empties forward",
       {{Step::Record, at("a", 1), {}, {"a:1"}, {}},
        {Step::Back, at("c", 9), "a:1", {}, {"c:9"}},
        {Step::Record, at("d", 2), {}, {"d:2"}, {}},
        {Step::Forward, at("d", 2), std::nullopt, {"d:2"}, {}}}},
      {"back skips entries within a line of the current place, never the last",
       {{Step::Record, at("a", 1), {}, {"a:1"}, {}},
        {Step::Record, at("c", 11), {}, {"a:1", "c:11"}, {}},
        {Step::Record, at("c", 9), {}, {"a:1", "c:11", "c:9"}, {}},
        {Step::Back, at("c", 10), "a:1", {}, {"c:10"}}}},
      {"the last entry is taken even when it is the current place",
       {{Step::Record, at("c", 9), {}, {"c:9"}, {}},
        {Step::Back, at("c", 10), "c:9", {}, {"c:10"}}}},
      {"empty stacks give nothing",
       {{Step::Back, at("c", 10), std::nullopt, {}, {}},
        {Step::Forward, at("c", 10), std::nullopt, {}, {}}}},
      {"forward without a current place adds nothing to back",
       {{Step::Record, at("a", 1), {}, {"a:1"}, {}},
        {Step::Back, at("b", 7), "a:1", {}, {"b:7"}},
        {Step::Forward, std::nullopt, "b:7", {}, {}}}},
  };
  for (const Case& c : cases) {
    NavHistory history;
    for (const Step& step : c.steps) {
      std::optional<Location> result;
      switch (step.op) {
        case Step::Record:
          history.record(*step.place);
          break;
        case Step::Back:
          result = history.back(step.place);
          break;
        case Step::Forward:
          result = history.forward(step.place);
          break;
      }
      if (step.op != Step::Record) {
        EXPECT_EQ(result ? std::optional(result->path + ":" + std::to_string(result->line))
                         : std::nullopt,
                  step.result)
            << c.name;
      }
      EXPECT_EQ(places(history.back_entries()), step.back) << c.name;
      EXPECT_EQ(places(history.forward_entries()), step.forward) << c.name;
    }
  }
}

TEST(NavHistory, ForgetDropsEveryEntryOfThePath) {
  NavHistory history;
  history.record(at("a", 1));
  history.record(at("b", 1));
  history.record(at("a", 20));
  history.record(at("c", 1));
  history.back(at("a", 40));
  history.set_last_edit(at("a", 3));
  history.forget("a");
  EXPECT_EQ(places(history.back_entries()), (std::vector<std::string>{"b:1"}));
  EXPECT_TRUE(history.forward_entries().empty());
  EXPECT_FALSE(history.last_edit());
  history.set_last_edit(at("b", 3));
  history.forget("ab");
  EXPECT_TRUE(history.last_edit());
}

TEST(NavHistory, RenameFollowsFoldersByWholeComponents) {
  NavHistory history;
  history.record(at("a/x.rs", 1));
  history.record(at("ab/x.rs", 1));
  history.record(at("a", 1));
  history.back(at("a/y.rs", 1));
  history.set_last_edit(at("a/z.rs", 3));
  history.rename("a", "b");
  EXPECT_EQ(places(history.back_entries()), (std::vector<std::string>{"b/x.rs:1", "ab/x.rs:1"}));
  EXPECT_EQ(places(history.forward_entries()), (std::vector<std::string>{"b/y.rs:1"}));
  EXPECT_EQ(history.last_edit()->path, "b/z.rs");
}

}  // namespace
}  // namespace vem::workbench::navigation
