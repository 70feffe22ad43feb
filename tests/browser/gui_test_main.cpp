#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/browser/browser_drawing.h"

// Every test process gets a home folder of its own, so the download folder the browser
// offers is one the test can look into and nothing lands in the real home.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  QTemporaryDir home;
  const QByteArray path = home.path().toLocal8Bit();
  setenv("HOME", path.constData(), 1);
  setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
  setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
  setenv("XDG_CACHE_HOME", (path + "/.cache").constData(), 1);

  // Set up as the program sets it up, so the browser draws as it does there.
  platform::prepare_browser_drawing();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
