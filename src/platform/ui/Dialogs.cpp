/*
 * Routes every dialog through one service. Dialogs() always hands out the NestedDialogs wrapper,
 * which counts each dialog as a NestedLoop and passes the call on to the service set by
 * SetDialogService or, without one, to a plain DialogService whose methods show the Qt dialogs
 * over the active window. MsgBox turns the classic style bits into an icon, a button set and a
 * default button, and turns the clicked button back into the classic answer.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/Form.h"

namespace ui {
namespace {
DialogService gRealDialogs;
DialogService* gService = nullptr;

QWidget* ActiveParent() { return QApplication::activeWindow(); }

// Every dialog is a nested loop inside the handler that asks (the scripted ones of the tests stand for
// one), whichever service shows it.
class NestedDialogs : public DialogService {
 public:
  int MsgBox(const QString& text, int style, const QString& title) override {
    // Held for the whole call, so a screen unloaded while the dialog is open is deleted only after
    // the outermost loop has ended.
    NestedLoop loop;
    return In().MsgBox(text, style, title);
  }
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    NestedLoop loop;
    return In().InputBox(prompt, title, defaultText);
  }
  std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override {
    NestedLoop loop;
    return In().PasswordBox(prompt, title);
  }
  QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override {
    NestedLoop loop;
    return In().OpenFileName(caption, folder, filter);
  }
  QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) override {
    NestedLoop loop;
    return In().SaveFileName(caption, folder, filter);
  }
  QFont ChooseFont(const QFont& initial) override {
    NestedLoop loop;
    return In().ChooseFont(initial);
  }

 private:
  // Read on each call, so a service set or cleared with SetDialogService takes effect on the next
  // dialog.
  static DialogService& In() { return gService ? *gService : gRealDialogs; }
};
NestedDialogs gNestedDialogs;
}  // namespace

QString AppTitle() {
  QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? kTitle : name;
}

DialogService& Dialogs() { return gNestedDialogs; }

void SetDialogService(DialogService* service) { gService = service; }

int DialogService::MsgBox(const QString& text, int style, const QString& title) {
  QMessageBox box(ActiveParent());
  box.setWindowTitle(title);
  box.setText(text);
  // Bits 0x70 pick the icon and bits 0x0F the buttons: vbYesNo | vbExclamation is 52, giving 48
  // here and 4 below.
  switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
  }
  struct B { QMessageBox::StandardButton b; int result; };
  QList<B> buttons;
  switch (style & 0x0F) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
      buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
      break;
    case vbYesNoCancel:
      buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
      break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}};
  }
  QMessageBox::StandardButtons all;
  for (const B& b : buttons) all |= b.b;
  box.setStandardButtons(all);
  // Button 3 wins when both default bits are set; an index beyond the set, such as
  // vbDefaultButton3 on vbYesNo, leaves Qt's own default.
  int def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
  if (def < buttons.size()) box.setDefaultButton(buttons[def].b);
  box.exec();
  auto clicked = box.standardButton(box.clickedButton());
  for (const B& b : buttons)
    if (b.b == clicked) return b.result;
  // Closing the box with Escape or the title bar answers Cancel, or No/OK where there is no Cancel.
  for (const B& b : buttons)
    if (b.result == vbCancel) return vbCancel;
  // Without a Cancel, a lone OK answers vbOK and any larger set answers vbNo, so closing a vbYesNo
  // box counts as No.
  return buttons.size() == 1 ? vbOK : vbNo;
}

QString DialogService::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  bool ok = false;
  QString s = QInputDialog::getText(ActiveParent(), title, prompt, QLineEdit::Normal, defaultText, &ok);
  // A cancelled box and an accepted empty one both return an empty text here; only PasswordBox
  // keeps the two apart.
  return ok ? s : QString();
}

std::optional<QString> DialogService::PasswordBox(const QString& prompt, const QString& title) {
  bool ok = false;
  QString s = QInputDialog::getText(ActiveParent(), title, prompt, QLineEdit::Password, QString(), &ok);
  if (!ok) return std::nullopt;
  // A null text from an accepted box becomes an empty, non-null one, so the optional alone
  // separates a cancel from an empty entry.
  return s.isNull() ? QString(QLatin1String("")) : s;
}

QString DialogService::OpenFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(ActiveParent(), caption, folder, filter);
}

QString DialogService::SaveFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getSaveFileName(ActiveParent(), caption, folder, filter);
}

QFont DialogService::ChooseFont(const QFont& initial) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, ActiveParent());
  // A cancelled dialog gives back the font it was handed, so callers can use the result whether or
  // not the user chose.
  return ok ? chosen : initial;
}

}  // namespace ui
