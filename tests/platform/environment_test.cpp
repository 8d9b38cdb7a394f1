// SOURCE_DATE_EPOCH read from the test process's own environment: unset, set but
// empty (which the converter refuses rather than ignores), and set.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/environment.h"

namespace tarnwell::platform {
namespace {

TEST(Environment, SourceDateEpochIsTakenAsGivenAndAbsentOnlyWhenUnset) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {nullptr, std::nullopt}, {"", ""}, {"1700000000", "1700000000"}, {" 1.5", " 1.5"}};
  for (const auto& [value, expected] : cases) {
    if (value == nullptr) {
      ::unsetenv("SOURCE_DATE_EPOCH");
    } else {
      ::setenv("SOURCE_DATE_EPOCH", value, 1);
    }
    EXPECT_EQ(SourceDateEpoch(), expected) << (value ? value : "(unset)");
  }
  ::unsetenv("SOURCE_DATE_EPOCH");
}

}  // namespace
}  // namespace tarnwell::platform
