#include "core/support/json_text.h"

#include <gtest/gtest.h>

namespace vem::core::fixtures {

json::Value parsed(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : json::Value();
}

}  // namespace vem::core::fixtures
