// The rules every per-user file follows: load, corrupt copies, temporary names,
// the plain and the private save, on real files in a temporary directory.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/config/config_store.h"
#include "core/json/fields.h"
#include "core/support/config_files.h"
#include "core/support/files.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;
using test::counter_of;
using test::next_tmp_path;
using test::files::names_in;
using test::files::permissions_of;
using test::files::read_file;
using test::files::write_file;

struct Sample {
  std::uint32_t count = 7;
  std::string label = "default";
  bool operator==(const Sample&) const = default;
};

template <json::RecordOf<Sample> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("count", self.count);
  visit("label", self.label);
}
Status read_json(const json::Node& node, Sample& out) {
  return json::read_fields(node, out, "Sample");
}
json::Value to_json(const Sample& sample) {
  return json::write_fields(sample);
}

std::vector<std::string> corrupt_copies(const fs::path& dir, std::string_view name) {
  std::vector<std::string> copies;
  for (const std::string& entry : names_in(dir)) {
    if (entry.starts_with(fmt::format("{}.corrupt-", name))) copies.push_back(entry);
  }
  return copies;
}

std::int64_t unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(PerUserFile, InvalidFilesAreSetAsideAndGiveDefaults) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"single brace", "{"},
      {"empty file", ""},
      {"trailing text", R"({"count": 1} x)"},
      {"second value", R"({"count": 1}{})"},
      {"byte-order mark", "\xEF\xBB\xBF{}"},
      {"duplicate key", R"({"count": 1, "count": 2})"},
      {"wrong type", R"({"label": 3})"},
      {"quoted number", R"({"count": "3"})"},
      {"fraction", R"({"count": 3.0})"},
      {"negative number", R"({"count": -1})"},
      {"number out of range", R"({"count": 4294967296})"},
      {"null", R"({"label": null})"},
      {"not an object", "[]"},
      {"invalid UTF-8", "{\"label\": \"\xFF\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempTree dir;
    test::LogCapture log;
    write_file(dir / "sample.json", c.text);

    EXPECT_EQ(ConfigStore(dir.path()).load<Sample>("sample.json"), Sample{});

    EXPECT_FALSE(fs::exists(dir / "sample.json"));
    const std::vector<std::string> copies = corrupt_copies(dir.path(), "sample.json");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(dir / copies[0]), c.text);
    EXPECT_TRUE(log.contains({"WARN", "config file is invalid; preserved a copy",
                              (dir / "sample.json").string(), (dir / copies[0]).string()}));
  }
}

TEST(PerUserFile, ValidFileIsReadAndUnknownKeysSkipped) {
  test::TempTree dir;
  write_file(dir / "sample.json", R"({"count": 3, "later": [null, {"x": 1}]})");
  EXPECT_EQ(ConfigStore(dir.path()).load<Sample>("sample.json"),
            (Sample{.count = 3, .label = "default"}));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"sample.json"});
}

TEST(PerUserFile, MissingFileGivesDefaultsSilentlyAndWritesNothing) {
  test::TempTree dir;
  test::LogCapture log;
  const ConfigStore store(dir / "not-yet");
  EXPECT_EQ(store.load<Sample>("sample.json"), Sample{});
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(fs::exists(dir / "not-yet"));
}

TEST(PerUserFile, UnreadableFileGivesDefaultsWithAWarningAndStays) {
  test::TempTree dir;
  test::LogCapture log;
  fs::create_directory(dir / "sample.json");
  EXPECT_EQ(ConfigStore(dir.path()).load<Sample>("sample.json"), Sample{});
  EXPECT_TRUE(log.contains(
      {"WARN", "cannot read config; using defaults", (dir / "sample.json").string(), "error="}));
  EXPECT_TRUE(fs::is_directory(dir / "sample.json"));
  EXPECT_TRUE(corrupt_copies(dir.path(), "sample.json").empty());
}

TEST(PerUserFile, CorruptCopiesOfOneSecondAreAllKept) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  // Copies already made in this second and the next two: the one made now must
  // take a name of its own, whichever second it falls in.
  const std::int64_t now = unix_seconds();
  for (std::int64_t second = now; second <= now + 2; ++second) {
    write_file(dir / fmt::format("sample.json.corrupt-{}", second), fmt::format("old {}", second));
  }
  write_file(dir / "sample.json", "{");
  store.preserve_invalid("sample.json", CoreError::Other{"broken"});
  write_file(dir / "sample.json", "{{");
  store.preserve_invalid("sample.json", CoreError::Other{"broken"});

  for (std::int64_t second = now; second <= now + 2; ++second) {
    EXPECT_EQ(read_file(dir / fmt::format("sample.json.corrupt-{}", second)),
              fmt::format("old {}", second));
  }
  std::vector<std::string> made;
  for (const std::string& copy : corrupt_copies(dir.path(), "sample.json")) {
    if (!read_file(dir / copy).starts_with("old")) made.push_back(copy);
  }
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[0].ends_with("-1")) << made[0];
  const std::string first = read_file(dir / made[0]);
  const std::string second = read_file(dir / made[1]);
  EXPECT_TRUE((first == "{" && second == "{{") || (first == "{{" && second == "{"));
}

TEST(PerUserFile, PreservingAFileThatIsGoneDoesNothing) {
  test::TempTree dir;
  ConfigStore(dir.path()).preserve_invalid("sample.json", CoreError::Other{"broken"});
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(PerUserFile, TemporaryNamesCarryTheProcessAndACounter) {
  const ConfigStore store("/cfg");
  const fs::path first = store.tmp_path("settings.json");
  const fs::path second = store.tmp_path("state.json");
  EXPECT_EQ(first.parent_path(), "/cfg");
  const std::uint64_t counter = counter_of(first, "settings.json");
  EXPECT_EQ(second, fmt::format("/cfg/.state.json.{}.{}.tmp", ::getpid(), counter + 1));
}

TEST(PerUserFile, SavesWritePrettyTextAndCreateTheDirectory) {
  for (const bool is_private : {false, true}) {
    SCOPED_TRACE(is_private ? "private" : "plain");
    test::TempTree dir;
    const ConfigStore store(dir / "a" / "b");
    const Sample sample{.count = 2, .label = "ü"};
    const Status saved =
        is_private ? store.save_private("sample.json", sample) : store.save("sample.json", sample);
    ASSERT_TRUE(saved.has_value()) << saved.error().to_string();
    EXPECT_EQ(read_file(dir / "a" / "b" / "sample.json"),
              "{\n  \"count\": 2,\n  \"label\": \"ü\"\n}");
    EXPECT_EQ(names_in(dir / "a" / "b"), std::vector<std::string>{"sample.json"});
    EXPECT_EQ(store.load<Sample>("sample.json"), sample);
  }
}

TEST(PerUserFile, PrivateSaveNarrowsAWiderFileAndPlainSaveWidensIt) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(dir / "sample.json", "{}");
  fs::permissions(dir / "sample.json", fs::perms(0666));

  ASSERT_TRUE(store.save_private("sample.json", Sample{}).has_value());
  EXPECT_EQ(permissions_of(dir / "sample.json"), 0600u);

  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_TRUE(store.save("sample.json", Sample{}).has_value());
  EXPECT_EQ(permissions_of(dir / "sample.json"), 0666u & ~mask);
}

TEST(PerUserFile, PrivateSaveReplacesAStaleTemporaryFile) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(next_tmp_path(store, "sample.json"), "stale");

  ASSERT_TRUE(store.save_private("sample.json", Sample{}).has_value());
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"sample.json"});
}

TEST(PerUserFile, PlainSaveFlushesTheFileBeforeItTakesItsPlace) {
  test::TempTree dir;
  const ConfigStore store(dir.path());
  write_file(dir / "sample.json", "old");
  // The next temporary name is a pipe, which takes the bytes but cannot be
  // flushed: the save must notice before the rename, not put an unflushed file
  // in place.
  const fs::path temp = next_tmp_path(store, "sample.json");
  ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
  const int reader = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  const Status saved = store.save("sample.json", Sample{});
  ::close(reader);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().to_string(), "I/O error: Invalid argument (os error 22)");
  EXPECT_EQ(read_file(dir / "sample.json"), "old");
}

TEST(PerUserFile, PlainSaveDoesNotFollowALinkInTheTemporaryFilesPlace) {
  test::TempTree dir;
  const ConfigStore store(dir / "cfg");
  fs::create_directory(dir / "cfg");
  write_file(dir / "victim", "untouched");
  fs::create_symlink(dir / "victim", next_tmp_path(store, "sample.json"));

  const Status saved = store.save("sample.json", Sample{});
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().to_string(),
            "I/O error: Too many levels of symbolic links (os error 40)");
  EXPECT_EQ(read_file(dir / "victim"), "untouched");
  EXPECT_FALSE(fs::exists(dir / "cfg" / "sample.json"));
}

TEST(PerUserFile, FailedSavesLeaveTheFileAsItWas) {
  struct Case {
    const char* name;
    // Prepares the directory and returns the store to save with.
    std::function<ConfigStore(const fs::path&)> prepare;
    Sample sample;
    std::string error_start;
  };
  const std::vector<Case> cases = {
      {"record that cannot be serialised",
       [](const fs::path& dir) {
         write_file(dir / "sample.json", "old");
         return ConfigStore(dir);
       },
       Sample{.count = 1, .label = "\xFF"}, "cannot serialize sample.json: "},
      {"directory that cannot be created",
       [](const fs::path& dir) {
         write_file(dir / "file", "old");
         return ConfigStore(dir / "file" / "cfg");
       },
       Sample{}, "I/O error: "},
      {"rename onto a folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "sample.json" / "inside");
         return ConfigStore(dir);
       },
       Sample{}, "I/O error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool is_private : {false, true}) {
      test::TempTree dir;
      const ConfigStore store = c.prepare(dir.path());
      const std::vector<std::string> before = names_in(dir.path());
      const Status saved = is_private ? store.save_private("sample.json", c.sample)
                                      : store.save("sample.json", c.sample);
      ASSERT_FALSE(saved.has_value());
      EXPECT_TRUE(saved.error().to_string().starts_with(c.error_start))
          << saved.error().to_string();
      EXPECT_EQ(names_in(dir.path()), before);
      if (fs::is_regular_file(dir / "sample.json")) {
        EXPECT_EQ(read_file(dir / "sample.json"), "old");
      }
    }
  }
}

}  // namespace
}  // namespace vem::core::config
