// Waiting for something another process or thread does, in a test with no event
// loop to run (window tests wait with WaitForUi, tests/ui/ui_wait.h): `done` is
// looked at every few milliseconds until it holds or `limit` has passed. The
// limit is generous: a slow machine only makes a passing test wait longer, and
// only a failing one waits it out.
#pragma once

#include <chrono>
#include <thread>

namespace tarnwell::test_support {

template <class Condition>
[[nodiscard]] bool WaitUntil(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tarnwell::test_support
