#pragma once

#include <gtest/gtest.h>

#include "system/status.h"

namespace vardelo::test {

// Holds when the status is a success; else fails, showing the reason.
inline testing::AssertionResult succeeded(const Status& status) {
  if (status.ok()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "failed: " << status.reason();
}

}  // namespace vardelo::test
