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
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      QTest::keyClicks(w, QString(c));
    } else {
      // A character beyond the basic plane (a pair of surrogates) is committed whole.
      const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      QInputMethodEvent e;
      e.setCommitString(text.mid(i, length));
      QApplication::sendEvent(w, &e);
      i += length - 1;
    }
  }
}

}  // namespace testing_support
