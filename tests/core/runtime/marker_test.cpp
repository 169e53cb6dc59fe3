// The owner record: its exact text, and every way a reader refuses one.

#include "core/runtime/marker.h"

#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/support/runtime_fixture.h"

namespace vem::core::runtime {
namespace {

namespace fs = std::filesystem;

const std::string kId = "0123456789abcdef0123456789abcdef";

Marker sample() {
  Marker marker;
  marker.app = "vemi";
  marker.format = 1;
  marker.instance = kId;
  marker.process = ProcessIdentity{4242, 123, "boot"};
  marker.uid = geteuid();
  marker.machine = "abc";
  marker.created = 1700000000;
  marker.version = "0.1.0";
  return marker;
}

class MarkerRead : public ::testing::Test {
 protected:
  fs::path dir(const std::string& name = kId.substr(0, 16)) {
    const fs::path path = temp_.path() / name;
    fs::create_directories(path);
    return path;
  }
  Result<Marker> read_text(const std::string& text, const std::string& name = kId.substr(0, 16)) {
    const fs::path path = dir(name);
    test::write_fixture_file(path / "owner.json", text);
    return Marker::read(path);
  }
  std::string record(std::string_view uid_and_more = "") {
    return fmt::format(
        R"({{"app":"vemi","format":1,"instance":"{}","process":{{"pid":1,"start":2,"boot":"b"}}{},"created":5,"version":"0.1.0"}})",
        kId, uid_and_more);
  }

  test::TempTree temp_;
};

TEST_F(MarkerRead, WrittenTextHasTheKeysInOrder) {
  const Marker marker = sample();
  const std::string expected = fmt::format(
      "{{\n"
      "  \"app\": \"vemi\",\n"
      "  \"format\": 1,\n"
      "  \"instance\": \"{}\",\n"
      "  \"process\": {{\n"
      "    \"pid\": 4242,\n"
      "    \"start\": 123,\n"
      "    \"boot\": \"boot\"\n"
      "  }},\n"
      "  \"uid\": {},\n"
      "  \"machine\": \"abc\",\n"
      "  \"created\": 1700000000,\n"
      "  \"version\": \"0.1.0\"\n"
      "}}",
      kId, geteuid());
  EXPECT_EQ(marker_text(marker).value(), expected);
  EXPECT_EQ(read_text(expected).value(), marker);
}

TEST_F(MarkerRead, AcceptsWhatItNeedNotKnow) {
  // No uid, no machine, a process without start and boot, extra keys, nulls.
  const std::string text = fmt::format(
      R"({{"app":"vemi","format":1,"instance":"{}","process":{{"pid":7}},"machine":null,"created":5,"version":"9","extra":[1]}})",
      kId);
  const auto marker = read_text(text);
  ASSERT_TRUE(marker.has_value()) << marker.error().to_string();
  EXPECT_EQ(marker->process, (ProcessIdentity{7, std::nullopt, std::nullopt}));
  EXPECT_EQ(marker->uid, std::nullopt);
  EXPECT_EQ(marker->machine, std::nullopt);
}

TEST_F(MarkerRead, RefusesWhatIsNotCertainlyOurs) {
  const std::string upper = "0123456789ABCDEF0123456789ABCDEF";
  struct Case {
    std::string name;
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"invalid", "{", "the ownership marker is not vemi's"},
      {"empty", "", "the ownership marker is not vemi's"},
      {"no created",
       fmt::format(
           R"({{"app":"vemi","format":1,"instance":"{}","process":{{"pid":1}},"version":"1"}})",
           kId),
       "the ownership marker is not vemi's"},
      {"no pid",
       fmt::format(
           R"({{"app":"vemi","format":1,"instance":"{}","process":{{"start":1}},"created":1,"version":"1"}})",
           kId),
       "the ownership marker is not vemi's"},
      {"repeated key", record(R"(,"created":6)"), "the ownership marker is not vemi's"},
      {"trailing text", record() + " x", "the ownership marker is not vemi's"},
      {"other app",
       fmt::format(
           R"({{"app":"other","format":1,"instance":"{}","process":{{"pid":1}},"created":1,"version":"1"}})",
           kId),
       "the ownership marker is not vemi's (format)"},
      {"format 2",
       fmt::format(
           R"({{"app":"vemi","format":2,"instance":"{}","process":{{"pid":1}},"created":1,"version":"1"}})",
           kId),
       "the ownership marker is not vemi's (format)"},
      {"uppercase id",
       fmt::format(
           R"({{"app":"vemi","format":1,"instance":"{}","process":{{"pid":1}},"created":1,"version":"1"}})",
           upper),
       "the ownership marker names no valid instance"},
      {"short id",
       R"({"app":"vemi","format":1,"instance":"0123456789abcdef","process":{"pid":1},"created":1,"version":"1"})",
       "the ownership marker names no valid instance"},
      {"other user", record(R"(,"uid":4000000)"), "the ownership marker names another user"},
  };
  for (const Case& c : cases) {
    test::TempTree temp;
    const fs::path path = temp.path() / kId.substr(0, 16);
    fs::create_directory(path);
    test::write_fixture_file(path / "owner.json", c.text);
    EXPECT_EQ(Marker::read(path), fail(CoreError::Other{c.reason})) << c.name;
  }
  // A valid record copied into a directory of another name.
  EXPECT_EQ(read_text(record(), "fedcba9876543210"),
            fail(CoreError::Other{"the ownership marker names another instance"}));
}

TEST_F(MarkerRead, LooksOnlyAtASmallRegularFile) {
  const fs::path none = dir("aaaaaaaaaaaaaaaa");
  EXPECT_EQ(Marker::read(none), fail(CoreError::Other{"no ownership marker"}));

  // A link, even to a valid record, is refused.
  const fs::path linked = dir();
  test::write_fixture_file(temp_.path() / "elsewhere.json", record());
  fs::create_symlink(temp_.path() / "elsewhere.json", linked / "owner.json");
  EXPECT_EQ(Marker::read(linked),
            fail(CoreError::Other{"the ownership marker is not a regular file"}));
  fs::remove(linked / "owner.json");
  ASSERT_EQ(::mkfifo((linked / "owner.json").c_str(), 0600), 0);
  EXPECT_EQ(Marker::read(linked),
            fail(CoreError::Other{"the ownership marker is not a regular file"}));
  fs::remove(linked / "owner.json");

  // Padded with blanks to exactly 4096 bytes it is read; one byte more is too large.
  std::string text = record();
  text.append(4096 - text.size(), ' ');
  test::write_fixture_file(linked / "owner.json", text);
  EXPECT_TRUE(Marker::read(linked).has_value());
  test::write_fixture_file(linked / "owner.json", text + " ");
  EXPECT_EQ(Marker::read(linked), fail(CoreError::Other{"the ownership marker is too large"}));
}

}  // namespace
}  // namespace vem::core::runtime
