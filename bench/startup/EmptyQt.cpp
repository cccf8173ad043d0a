// The floor of start-up: an empty one-window Qt program, ended when its window first paints.
#include <QApplication>
#include <QWidget>

#include "Probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bench::EndOnFirstPaint(app, QStringLiteral("empty"));
  QWidget w;
  w.setObjectName(QStringLiteral("empty"));
  w.resize(400, 300);
  w.show();
  return app.exec();
}
