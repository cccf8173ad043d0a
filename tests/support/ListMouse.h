#pragma once
// The mouse over a search list, as real events: moving onto a row and pressing on it.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

namespace testing_support {

// Moves the pointer onto the row (the move reaches the list's viewport as the platform sends it).
inline void HoverListRow(QListWidget* list, int row) {
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseMove(list->viewport(), at);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &move);
}

// Clicks the row where the pointer is.
inline void ClickListRow(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace testing_support
