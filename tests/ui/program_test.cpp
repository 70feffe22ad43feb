/*
 * Runs the built program as a child process with every display variable removed, or with DISPLAY
 * set to a display it cannot reach, and checks that it ends normally with a nonzero code instead
 * of crashing.
 */
#include <gtest/gtest.h>

#include <QProcess>

namespace {

QProcess::ExitStatus run_without_display(const char* display, int& exit_code, QByteArray& said) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(variable);
  if (display) environment.insert("DISPLAY", display);
  program.setProcessEnvironment(environment);
  program.start(VELVORA_BINARY, {});
  // A run longer than thirty seconds is killed, which reports a crash exit and so fails both
  // tests.
  if (!program.waitForFinished(30000)) program.kill();
  exit_code = program.exitCode();
  said = program.readAllStandardError();
  return program.exitStatus();
}

// Without a display the program says so and ends with an error, never with a crash.
TEST(Program, WithoutADisplayPrintsOneLineAndFails) {
  int exit_code = 0;
  QByteArray said;
  EXPECT_EQ(run_without_display(nullptr, exit_code, said), QProcess::NormalExit);
  EXPECT_NE(exit_code, 0);
  // Exactly one newline on standard error means the program printed a single line.
  EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
  EXPECT_TRUE(said.contains("display")) << said.toStdString();
}

TEST(Program, WithADisplayThatCannotBeReachedFailsWithoutACrash) {
  int exit_code = 0;
  QByteArray said;
  EXPECT_EQ(run_without_display(":97", exit_code, said), QProcess::NormalExit)
      << said.toStdString();
  EXPECT_NE(exit_code, 0);
}

}  // namespace
