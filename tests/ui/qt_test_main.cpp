// Runs the tests inside a QApplication on the offscreen platform, with a primary screen
// of a known size, so that window positions can be checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const std::string platform = std::string("offscreen:configfile=") + VELVORA_TEST_SCREEN_CONFIG;
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(true);
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
