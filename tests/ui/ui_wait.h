// The one wait of the window tests for something the window does on its own time
// (a focus change, a layout, a box going away, a job ending): the event loop runs
// until `done` holds, for at most kUiWaitMs. A check that holds at once costs
// nothing; the limit is generous because the sanitizer build on a busy two-core
// machine runs many times slower, and only a failing test ever waits it out.
#pragma once

#include <QTest>

namespace tarnwell::test_support {

inline constexpr int kUiWaitMs = 60000;

template <class Condition>
[[nodiscard]] bool WaitForUi(Condition done) {
  return QTest::qWaitFor(done, kUiWaitMs);
}

}  // namespace tarnwell::test_support
