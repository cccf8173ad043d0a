#pragma once
// Typing as a user does: ASCII through key events, Korean through the input method's committed text
// (QTest cannot synthesise keys for Hangul).
#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testing_support {

inline void TypeText(QWidget* w, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(w, QString(c));
    } else {
      QInputMethodEvent e;
      e.setCommitString(QString(c));
      QApplication::sendEvent(w, &e);
    }
  }
}

}  // namespace testing_support
