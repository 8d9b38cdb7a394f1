// Test entry for widget tests: a QApplication with the program's look, on the
// offscreen platform unless the environment names another. A program built with
// TARNWELL_TEST_LOCALE runs under that locale whatever the caller's (the window
// tests: texts typed into the window must reach the PDF whole). The user's
// configuration folder is one of the tests' own while they run, so nothing they
// do reads or writes the real user's settings.
#include "temp_folder.h"
#include "ui/toolkit/look.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  const tarnwell::test_support::TTempFolder configHome;
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome.Path().string()));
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
