#pragma once
// Stands in for the message boxes and input boxes: records what was shown and answers as told.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/Dialogs.h"

namespace testing_support {

struct Shown {
  QString kind;  // "msgbox", "inputbox", "password", "open", "save", "font"
  QString text;
  QString title;
  int style = 0;
  QString proposed;  // file dialogs: the folder or file they open on
};

class ScriptedDialogs : public ui::DialogService {
 public:
  ScriptedDialogs() { ui::SetDialogService(this); }
  ~ScriptedDialogs() override { ui::SetDialogService(nullptr); }

  // Answers given in order; when they run out a message box answers OK (or Yes), an input box Cancel.
  QList<int> msgAnswers;
  QStringList inputAnswers;
  QStringList fileAnswers;
  // Answers of the masked input box; std::nullopt (or none left) is Cancel.
  QList<std::optional<QString>> passwordAnswers;
  // Fonts the font dialog hands back in order; none left is Cancel (the given font back).
  QList<QFont> fontAnswers;
  QList<Shown> shown;
  // Runs while a message box is up, before it is answered (what happens meanwhile elsewhere).
  std::function<void(const QString& text)> whileShown;

  int MsgBox(const QString& text, int style, const QString& title) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override;
  QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QFont ChooseFont(const QFont& initial) override;

  QStringList Texts() const;
  QString LastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

}  // namespace testing_support
