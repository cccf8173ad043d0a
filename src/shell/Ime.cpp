#include "shell/Ime.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

void SetHangulMode(QWidget* control) {
  if (!control) return;
  control->setAttribute(Qt::WA_InputMethodEnabled, true);
  // Clear the Latin-only hints so the input method may compose Hangul in this field.
  control->setInputMethodHints(control->inputMethodHints() &
                               ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin | Qt::ImhDigitsOnly | Qt::ImhDialableCharactersOnly));
  if (control->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints | Qt::ImEnabled);
}

void SelectImeLayout(bool& wantIme) {
  // The layout list of the process is the desktop's input method framework's to manage; asking for an
  // input method only makes sure the focused field accepts one.
  if (QWidget* w = qobject_cast<QWidget*>(QGuiApplication::focusObject())) {
    w->setAttribute(Qt::WA_InputMethodEnabled, wantIme);
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }
}
