// Every test program starts one offscreen application, with settings and the registry stand-in kept
// away from the user's own files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The web views' browser engine refuses to start its sandbox as root.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // as the program does, for the engine library
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("베로탄전국화물"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
