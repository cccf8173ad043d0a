/*
 * Builds a fixed-size dialog with a title bar but no close button, showing two centred lines in
 * 10-point 굴림 in a vertical layout; nothing else happens in it.
 */
#include "messaging/pop압축중.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/Placing.h"

pop압축중::pop압축중() : ui::Form("pop압축중", QStringLiteral("   압축중...")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* v = new QVBoxLayout(this);
  for (const auto& [name, text] : {std::pair{"Label1", "잠시 기다려 주십시오."}, std::pair{"Label2", "자료를 압축중입니다."}}) {
    auto* l = ui::Named(new QLabel(QString::fromUtf8(text), this), QString::fromUtf8(name));
    l->setFont(QFont(QStringLiteral("굴림"), 10));
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
  }
  setFixedSize(ui::Px(3600), ui::Px(1200));
}
