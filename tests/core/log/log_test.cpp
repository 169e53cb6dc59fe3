#include "core/log/log.h"

#include <map>

#include <gtest/gtest.h>

#include "core/error/core_error.h"
#include "core/log/log_filter.h"
#include "core/log/log_line.h"
#include "core/log/log_setup.h"
#include "core/support/log_capture.h"

namespace vem::core::log {
namespace {

EnvLookup env_of(std::map<std::string, std::string> values) {
  return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
    auto it = values.find(std::string(name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(LogFilter, StrictParsingRefusesAnyBadPart) {
  struct Case {
    std::string text;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"debug", true},
      {"info,vem_core=debug", true},
      {"INFO,vem_core::git=Trace", true},
      {"vem_core", true},  // a bare target lets everything of it through
      {"info,,warn", true},
      {"", true},
      {"off", true},
      {"info,=debug", false},
      {"info,vem_core=loud", false},
      {"info,a=b=c", false},
      {"info,has space=debug", false},
      {"info,vem[span]=debug", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Filter::parse_strict(c.text).has_value(), c.valid) << c.text;
  }
}

TEST(LogFilter, LongestMatchingTargetWins) {
  const Filter filter = *Filter::parse_strict("warn,vem_core=info,vem_core::git=trace");
  EXPECT_TRUE(filter.enabled(Level::Trace, "vem_core::git::status"));
  EXPECT_FALSE(filter.enabled(Level::Debug, "vem_core::config"));
  EXPECT_TRUE(filter.enabled(Level::Info, "vem_core::config"));
  EXPECT_FALSE(filter.enabled(Level::Info, "vemi::host"));
  EXPECT_TRUE(filter.enabled(Level::Warn, "vemi::host"));
  EXPECT_EQ(filter.max_level(), Level::Trace);
}

TEST(LogFilter, DefaultFilterShowsWorkbenchDebugButNotHostOrCoreDebug) {
  const Filter filter = Filter::default_filter();
  EXPECT_TRUE(filter.enabled(Level::Debug, "vem_workbench::app"));
  EXPECT_FALSE(filter.enabled(Level::Debug, "vem_core::git"));
  EXPECT_FALSE(filter.enabled(Level::Debug, "vemi::host"));
  EXPECT_TRUE(filter.enabled(Level::Info, "vemi::host"));
  EXPECT_TRUE(filter.enabled(Level::Debug, "vem_native::window"));
  EXPECT_FALSE(filter.enabled(Level::Info, "imgui"));
  EXPECT_TRUE(filter.enabled(Level::Warn, "imgui"));
}

TEST(LogFilter, EnvironmentChoosesFirstValidVariable) {
  EXPECT_TRUE(filter_from_env(env_of({{"VEMI_LOG", "debug"}})).enabled(Level::Debug, "vem_core"));
  // One bad part discards the whole variable; the older one then applies.
  const Filter older =
      filter_from_env(env_of({{"VEMI_LOG", "info,=bad"}, {"VEM_IDE_LOG", "debug"}}));
  EXPECT_TRUE(older.enabled(Level::Debug, "vem_core::git"));
  // Not valid UTF-8: passed over.
  const Filter fallback = filter_from_env(env_of({{"VEMI_LOG", "debug\xff"}}));
  EXPECT_FALSE(fallback.enabled(Level::Debug, "vem_core::git"));
  EXPECT_TRUE(fallback.enabled(Level::Debug, "vem_workbench::app"));
  // Neither valid: the built-in default.
  const Filter def = filter_from_env(env_of({{"VEMI_LOG", "x=y"}, {"VEM_IDE_LOG", "?"}}));
  EXPECT_TRUE(def.enabled(Level::Debug, "vem_workbench::app"));
  EXPECT_FALSE(def.enabled(Level::Debug, "vem_core::git"));
}

TEST(LogFilter, NoColorSwitch) {
  EXPECT_TRUE(color_from_env(env_of({})));
  EXPECT_TRUE(color_from_env(env_of({{"NO_COLOR", ""}})));
  EXPECT_TRUE(color_from_env(env_of({{"NO_COLOR", "\xc3"}})));
  EXPECT_FALSE(color_from_env(env_of({{"NO_COLOR", "1"}})));
  EXPECT_FALSE(color_from_env(env_of({{"NO_COLOR", "0"}})));
}

TEST(LogLine, LayoutWithoutColour) {
  const auto time =
      std::chrono::system_clock::time_point(std::chrono::microseconds(1'700'000'000'123'456LL));
  EXPECT_EQ(format_line(time, Level::Info, "vemi", "starting vemi (native)",
                        {field("config_dir", std::string("/home/a/.config/vemi")),
                         field("version", "0.1.0")},
                        false),
            "2023-11-14T22:13:20.123456Z  INFO vemi: starting vemi (native) "
            "config_dir=/home/a/.config/vemi version=0.1.0");
  EXPECT_EQ(format_line(time, Level::Debug, "t", "m", {}, false),
            "2023-11-14T22:13:20.123456Z DEBUG t: m");
  EXPECT_EQ(format_line(time, Level::Warn, "t", "m",
                        {field("error", "has space \"q\""), field("empty", ""), field("n", 42),
                         field("ok", true)},
                        false),
            "2023-11-14T22:13:20.123456Z  WARN t: m error=\"has space \\\"q\\\"\" empty=\"\" "
            "n=42 ok=true");
}

TEST(LogLine, ColourMarksLevelTargetAndFieldNames) {
  const auto line = format_line(std::chrono::system_clock::time_point{}, Level::Error, "tg", "m",
                                {field("k", "v")}, true);
  EXPECT_NE(line.find("\x1b[31mERROR\x1b[0m"), std::string::npos) << line;
  EXPECT_NE(line.find("tg:\x1b[0m m"), std::string::npos) << line;
  EXPECT_NE(line.find("k\x1b[0m=v"), std::string::npos) << line;
}

TEST(Log, WritesOnlyWhatTheFilterLetsThrough) {
  test::LogCapture capture;
  install(
      LogConfig{*Filter::parse_strict("info,vem_core::git=warn"), false, [&](std::string_view) {}});
  EXPECT_FALSE(enabled(Level::Info, "vem_core::git"));
  {
    test::LogCapture inner;
    write(Level::Debug, "vem_core::git", "hidden");
    warn("vem_core::config", "config file is invalid; preserved a copy",
         {field("file", "/c/settings.json"), field("error", CoreError(CoreError::Cancelled{}))});
    ASSERT_EQ(inner.lines().size(), 2u);  // the capture lets everything through
    EXPECT_TRUE(inner.contains({" WARN vem_core::config: config file is invalid; preserved a copy",
                                "file=/c/settings.json", "error=cancelled"}));
  }
  EXPECT_FALSE(enabled(Level::Error, "anything"));  // silent after the capture ends
}

}  // namespace
}  // namespace vem::core::log
