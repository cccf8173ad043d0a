#include <QApplication>

#include "platform/ui/Dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("베로탄전국화물"));
  ui::MsgBox(QStringLiteral("베로탄 도르벤"), ui::vbInformation);
  return 0;
}
