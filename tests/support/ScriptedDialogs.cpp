/*
 * Each override appends a Shown record, then pops the front of its own answer list, falling back
 * to a default when that list is empty.
 */
#include "support/ScriptedDialogs.h"

namespace testing_support {

int ScriptedDialogs::MsgBox(const QString& text, int style, const QString& title) {
  shown.append({"msgbox", text, title, style});
  // Runs after recording, so the hook already sees this box in shown.
  if (whileShown) whileShown(text);
  if (!msgAnswers.isEmpty()) return msgAnswers.takeFirst();
  // The low four bits select the buttons. For example, vbYesNo with an icon flag still answers
  // Yes, and any other set answers OK.
  int buttons = style & 0x0F;
  return (buttons == ui::vbYesNo || buttons == ui::vbYesNoCancel) ? ui::vbYes : ui::vbOK;
}

QString ScriptedDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  shown.append({"inputbox", prompt, title, 0});
  return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
}

std::optional<QString> ScriptedDialogs::PasswordBox(const QString& prompt, const QString& title) {
  shown.append({"password", prompt, title, 0});
  return passwordAnswers.isEmpty() ? std::nullopt : passwordAnswers.takeFirst();
}

QString ScriptedDialogs::OpenFileName(const QString& caption, const QString& folder, const QString&) {
  // The caption is recorded as both text and title, and the folder as proposed.
  shown.append({"open", caption, caption, 0, folder});
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogs::SaveFileName(const QString& caption, const QString& folder, const QString&) {
  shown.append({"save", caption, caption, 0, folder});
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QFont ScriptedDialogs::ChooseFont(const QFont& initial) {
  shown.append({"font", initial.family(), {}, 0});
  // When no fonts are left, the initial font comes back, which is the Cancel case.
  return fontAnswers.isEmpty() ? initial : fontAnswers.takeFirst();
}

QStringList ScriptedDialogs::Texts() const {
  QStringList t;
  for (const Shown& s : shown) t << s.text;
  return t;
}

}  // namespace testing_support
