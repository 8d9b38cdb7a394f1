// Test entry for widget tests: a QApplication with the program's look, on the
// offscreen platform unless the environment names another. A program built with
// TARNWELL_TEST_LOCALE runs under that locale whatever the caller's (the window
// tests: texts typed into the window must reach the PDF whole).
#include "ui/toolkit/look.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
#ifdef TARNWELL_TEST_LOCALE
  // Before QApplication, which takes the locale from the environment.
  qputenv("LC_ALL", TARNWELL_TEST_LOCALE);
#endif
  QApplication app(argc, argv);
  tarnwell::ui::ApplyLook(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
