#include "core/error/core_error.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace vem::core {
namespace {

struct DisplayCase {
  CoreError error;
  std::string text;
};

TEST(CoreError, DisplayTextsAreFixed) {
  const std::vector<DisplayCase> cases = {
      {CoreError::NotFound{"a/b.txt"}, "not found: a/b.txt"},
      {CoreError::AccessDenied{"../x"}, "access denied: ../x"},
      {CoreError::InvalidArgument{"path contains NUL"}, "invalid argument: path contains NUL"},
      {CoreError::ChangedOnDisk{}, "the file changed on disk since it was loaded"},
      {CoreError::TooLarge{20000000, 16777216},
       "file is too large to open (20000000 bytes, limit 16777216 bytes)"},
      {CoreError::Binary{}, "file appears to be binary"},
      {CoreError::NotUtf8{}, "file is not valid UTF-8 text"},
      {CoreError::Message{"cannot encode"}, "cannot encode"},
      {CoreError::Message{""}, ""},
      {CoreError::ToolMissing{"rg"}, "required tool is not available: rg"},
      {CoreError::ToolFailed{"git", "fatal: bad"}, "git failed: fatal: bad"},
      {CoreError::ToolFailed{"git", ""}, "git failed: "},
      {CoreError::Timeout{20}, "operation timed out after 20 seconds"},
      {CoreError::Cancelled{}, "cancelled"},
      {CoreError::UnknownWorkspace{"w1"}, "unknown workspace: w1"},
      {CoreError::UnknownTerminal{"t1"}, "unknown terminal session: t1"},
      {CoreError::io_message("failed to write whole buffer"),
       "I/O error: failed to write whole buffer"},
      {CoreError::Other{"no configuration directory on this platform"},
       "no configuration directory on this platform"},
      {CoreError::Other{""}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.to_string(), c.text);
  }
}

TEST(CoreError, VariantsAreDeclaredInTableOrder) {
  EXPECT_EQ(CoreError(CoreError::NotFound{}).index(), 0u);
  EXPECT_EQ(CoreError(CoreError::ChangedOnDisk{}).index(), 3u);
  EXPECT_EQ(CoreError(CoreError::Message{}).index(), 7u);
  EXPECT_EQ(CoreError(CoreError::Io{}).index(), 14u);
  EXPECT_EQ(CoreError(CoreError::Other{}).index(), 15u);
  EXPECT_EQ(std::variant_size_v<CoreError::Variant>, 16u);
}

TEST(CoreError, OsErrorShowsSystemDescriptionAndNumber) {
  const CoreError error = CoreError::from_errno(ENOENT);
  EXPECT_EQ(error.to_string(),
            std::string("I/O error: ") + std::strerror(ENOENT) + " (os error 2)");
  EXPECT_EQ(CoreError::from_error_code(std::make_error_code(std::errc::no_such_file_or_directory))
                .to_string(),
            error.to_string());
  ASSERT_NE(error.get<CoreError::Io>(), nullptr);
  EXPECT_EQ(error.get<CoreError::Io>()->os_error, ENOENT);
}

TEST(CoreError, FixedTextsAreLowerCasePhrasesWithoutPeriod) {
  const std::vector<CoreError> fixed = {CoreError::ChangedOnDisk{}, CoreError::Binary{},
                                        CoreError::NotUtf8{},       CoreError::Cancelled{},
                                        CoreError::TooLarge{1, 2},  CoreError::Timeout{1}};
  for (const auto& e : fixed) {
    const std::string text = e.to_string();
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(text.front()))) << text;
    EXPECT_NE(text.back(), '.') << text;
  }
}

TEST(CoreError, ResultCarriesValueOrError) {
  Result<int> ok = 3;
  Result<int> bad = fail(CoreError::Cancelled{});
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(*ok, 3);
  ASSERT_FALSE(bad.has_value());
  EXPECT_TRUE(bad.error().is<CoreError::Cancelled>());
}

}  // namespace
}  // namespace vem::core
