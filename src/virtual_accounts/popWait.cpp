/*
 * A modeless, frameless wait window whose whole content is a raised panel with one message. Open
 * makes or reuses the single instance, ties it to the main window when there is one, and shows it
 * on top; Close unloads it only if it is loaded. Form_Load sizes the window to the panel and
 * centres it on the primary screen.
 */
#include "virtual_accounts/popWait.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "platform/ui/Placing.h"
#include "shell/frmMain.h"

popWait::popWait() : ui::Form(QStringLiteral("popWait")) {
  SSPanel7 = ui::Named(new QLabel(QStringLiteral("응답을 기다리는 중입니다. 잠시만 기다려주세요."), this), "SSPanel7");
  SSPanel7->setAlignment(Qt::AlignCenter);
  SSPanel7->setFrameShape(QFrame::Panel);
  SSPanel7->setFrameShadow(QFrame::Raised);
  ui::Place(SSPanel7, 0, 0, 5475, 870);
}

void popWait::Form_Load() {
  setFixedSize(SSPanel7->size());
  // Centres it in the available area of the primary screen, leaving out the taskbar; without a
  // screen it stays where it is.
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void popWait::Open() {
  // Forms::Get gives the single instance, creating it if needed, so repeated calls reuse one
  // window.
  popWait* w = ui::Forms::Get<popWait>();
  // Owned by the main window: it stays in front of it and goes with it.
  if (frmMain* main = frmMain::Instance(); main && w->parentWidget() != main)
    w->setParent(main, Qt::Window | Qt::FramelessWindowHint);
  else if (!w->parentWidget())
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  w->Load();
  w->Show();
  w->raise();
}

void popWait::Close() {
  // FindLoaded does not create the form, so calling Close with no window open does nothing.
  if (popWait* w = ui::Forms::FindLoaded<popWait>()) w->Unload();
}
