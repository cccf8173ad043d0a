#pragma once
// Message boxes, input boxes and file dialogs go through one replaceable service, so that tests can
// record what a user would have seen and answer as the test says.
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace ui {

// Buttons, icons and default-button flags of a message box, and its answers, with the classic values.
enum MsgStyle : int {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
  vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The title every message box of the program carries unless it says otherwise.
inline const QString kTitle = QStringLiteral("베로탄 도르벤");
// The application's own default title (used by the few boxes that give no title).
QString AppTitle();

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual int MsgBox(const QString& text, int style, const QString& title);
  // Returns the typed text, or an empty text when the user cancels.
  virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText);
  // An input box whose entry is masked; nothing when the user cancels (an empty entry is "").
  virtual std::optional<QString> PasswordBox(const QString& prompt, const QString& title);
  // File dialogs: the chosen path, or empty when cancelled.
  virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& filter);
  virtual QString SaveFileName(const QString& caption, const QString& folder, const QString& filter);
  // The font dialog: the chosen font, or the font it was given when the user cancels.
  virtual QFont ChooseFont(const QFont& initial);
};

// The service in force (the real dialogs unless a test installed its own); each dialog it shows counts as
// a nested loop (ui::NestedLoop).
DialogService& Dialogs();
void SetDialogService(DialogService* service);  // nullptr restores the real dialogs

inline int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = kTitle) {
  return Dialogs().MsgBox(text, style, title);
}
// The screens' notice: the text with the question icon and an OK button.
inline void Say(const QString& text) { MsgBox(text, vbQuestion); }
// The screens' yes/no question; true on yes.
inline bool Ask(const QString& text) { return MsgBox(text, vbQuestion | vbYesNo) == vbYes; }
inline QString InputBox(const QString& prompt, const QString& title = kTitle, const QString& defaultText = {}) {
  return Dialogs().InputBox(prompt, title, defaultText);
}

inline std::optional<QString> PasswordBox(const QString& prompt, const QString& title = kTitle) {
  return Dialogs().PasswordBox(prompt, title);
}

}  // namespace ui
