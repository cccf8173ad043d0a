// Keeping a screen's frame over the whole of the main window's client area.
#include "shell/ClientArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/frmMain.h"

namespace shell {

void FitFrameToClientArea(QWidget* screen) {
  if (frmMain* main = frmMain::Instance()) {
    QMdiSubWindow* sub = main->SubWindowOf(screen);
    const QRect area(QPoint(0, 0), main->ClientArea()->viewport()->size());
    if (sub && sub->geometry() != area) sub->setGeometry(area);
  }
}

}  // namespace shell
