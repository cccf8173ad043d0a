// Every test program starts one offscreen application, with settings and the registry stand-in kept
// away from the user's own files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The offscreen platform's screen is 800x600; a test program that shows screens as a user's monitor
// would asks for another size in VEROTAN_TEST_SCREEN ("1600x900").
QByteArray OffscreenPlatform() {
  const QStringList size = qEnvironmentVariable("VEROTAN_TEST_SCREEN").split('x');
  if (size.size() != 2) return "offscreen";
  static QTemporaryDir dir;
  const QString config = dir.filePath("offscreen.json");
  QFile f(config);
  if (!f.open(QIODevice::WriteOnly)) return "offscreen";
  f.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)"
                         R"({"name": "OffscreenScreen", "x": 0, "y": 0, "width": %1, "height": %2, )"
                         R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
              .arg(size[0].toInt())
              .arg(size[1].toInt())
              .toUtf8());
  return "offscreen:configfile=" + config.toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", OffscreenPlatform());
  // The web views' browser engine refuses to start its sandbox as root.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // as the program does, for the engine library
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("베로탄전국화물"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
