/*
 * Fills a QListWidget from a company-database query and shows it as a floating, focus-less window
 * under an input; keys, pointer moves and clicks then move the selection and pick a row.
 * gSearchListShown records whether the list is up and is cleared only by HideSearchList.
 * gSearchListIndex holds the row last hovered, which a press or click selects before choosing.
 * Positions and sizes arrive in twips and are turned into pixels with ui::Px.
 */
#include "shell/SearchList.h"

#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {

// Row height in twips; at most kMaxRows rows are shown. With 10 results the list is 7 rows tall
// and its scroll bar is on.
constexpr int kRowTwips = 210;
constexpr int kMaxRows = 7;

// U+3131 to U+3163 are the Hangul compatibility consonants and vowels typed before a syllable is
// composed.
bool StartsWithBareJamo(const QString& text) {
  ushort c = text.isEmpty() ? 0 : text[0].unicode();
  return c >= 0x3131 && c <= 0x3163;
}

void MakeFloating(QListWidget* list) {
  // Reparenting happens once; a list that is already a window keeps its flags.
  if (list->isWindow()) return;
  // A top-level list that floats over the screens, has no taskbar entry and is never activated (a
  // tool-tip kind of window), so the input keeps the focus and a click on the list is seen before the
  // input would lose it.
  list->setParent(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  list->setAttribute(Qt::WA_ShowWithoutActivating);
  list->setFocusPolicy(Qt::NoFocus);
  list->setMouseTracking(true);
  list->setUniformItemSizes(true);
}

}  // namespace

void ShowSearchList(QString& text, QWidget* input, QListWidget* list, int offsetX, int offsetY, int width,
                    const QString& sql, const QVariantList& params) {
  if (text.isEmpty()) {
    HideSearchList(list);
    return;
  }
  if (StartsWithBareJamo(text)) return;
  // The caller's text is changed in place, before any query.
  text = text.toUpper();
  RunWithErrorRule([&] {
    // The statement gets only params, so clearing "ALLCOMP" affects what the caller gets back, not
    // the query.
    if (text == "ALLCOMP") text.clear();
    list->clear();
    // Thrown inside the error rule, so the user is told and the list stays as it was.
    if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
    db::Recordset rs = gCompanyDb->Query(sql, params);
    for (; !rs.IsEOF(); rs.MoveNext()) list->addItem(rs["vName"].text());
    if (list->count() == 0) {
      HideSearchList(list);
      return;
    }
    int rows = std::min(list->count(), kMaxRows);
    MakeFloating(list);
    QWidget* window = input->window();
    QPoint origin = window->mapToGlobal(QPoint(0, 0));
    // The window's screen origin, plus the panel offset converted to pixels, plus the input's own
    // place in its parent.
    QPoint at = origin + QPoint(ui::Px(offsetX) + input->x(), ui::Px(offsetY) + input->y());
    // Height is the shown rows plus the frame on top and bottom.
    list->setGeometry(at.x(), at.y(), ui::Px(width), ui::Px(rows * kRowTwips) + 2 * list->frameWidth());
    list->setVerticalScrollBarPolicy(list->count() > kMaxRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    list->show();
    list->raise();
    gSearchListShown = true;
  });
}

void HideSearchList(QListWidget* list) {
  if (list) list->hide();
  gSearchListShown = false;
}

short SearchListRowAt(QListWidget* list, double yTwips) {
  int count = list->count();
  if (count == 0) return -1;
  // The first row's size hint stands for every row, since items have uniform sizes; before one is
  // known the twips height is used.
  int rowHeight = list->sizeHintForRow(0);
  if (rowHeight <= 0) rowHeight = ui::Px(kRowTwips);
  int p = static_cast<int>(std::nearbyint(yTwips / ui::kTwipsPerPixel));
  QListWidgetItem* top = list->itemAt(2, 2);
  // The top visible row is the item near the top-left corner, or the scroll position if none is
  // there. With row height 14 px, a y of 30 px and top row 5, the result is row 7.
  int topIndex = top ? list->row(top) : list->verticalScrollBar()->value();
  int row = topIndex + p / rowHeight;
  return static_cast<short>(std::min(row, count - 1));
}

bool SearchListKeyDown(QListWidget* list, int& keyCode, const std::function<void(const QString&)>& choose) {
  if (!(list->isVisible() || gSearchListShown)) return false;
  int row = list->currentRow();
  switch (keyCode) {
    case 40:
      if (row < list->count() - 1) list->setCurrentRow(row + 1);
      keyCode = 0;
      return true;
    case 38:
      if (row > 0) list->setCurrentRow(row - 1);
      keyCode = 0;
      return true;
    case 13: {
      // With nothing selected Enter takes the first row; keyCode stays 13. The text is read before
      // hiding, and choose runs after the list is hidden.
      if (row < 0 && list->count() > 0) row = 0;
      QString chosen = row >= 0 ? list->item(row)->text() : QString();
      HideSearchList(list);
      if (row >= 0 && choose) choose(chosen);
      return true;
    }
    case 27:
      HideSearchList(list);
      return true;
    default:
      return false;
  }
}

// Does not check that the list is shown. From no selection (-1) Down selects row 0 of a non-empty
// list.
bool SearchListWalk(QListWidget* list, int& keyCode) {
  const int row = list->currentRow();
  if (keyCode == 40) {
    if (row < list->count() - 1) list->setCurrentRow(row + 1);
  } else if (keyCode == 38) {
    if (row > 0) list->setCurrentRow(row - 1);
  } else {
    return false;
  }
  keyCode = 0;
  return true;
}

void ConnectSearchListMouse(QListWidget* list, QObject* context, const std::function<void()>& enter) {
  list->setMouseTracking(true);
  // itemEntered only fires with mouse tracking on, hence setting it here as well.
  QObject::connect(list, &QListWidget::itemEntered, context, [list](QListWidgetItem* item) {
    list->setCurrentItem(item);
    gSearchListIndex = static_cast<short>(list->row(item));
  });
  QObject::connect(list, &QListWidget::itemPressed, context, [list, enter] {
    if (gSearchListIndex >= 0 && gSearchListIndex < list->count()) list->setCurrentRow(gSearchListIndex);
    enter();
    HideSearchList(list);
  });
}

void SearchListMouseMove(QListWidget* list, double yTwips) {
  short row = SearchListRowAt(list, yTwips);
  // An empty list gives -1, which leaves the selection and gSearchListIndex as they were.
  if (row < 0) return;
  list->setCurrentRow(row);
  gSearchListIndex = row;
}

void SearchListClick(QListWidget* list, const std::function<void(const QString&)>& choose) {
  if (gSearchListIndex >= 0 && gSearchListIndex < list->count()) list->setCurrentRow(gSearchListIndex);
  int enter = 13;
  SearchListKeyDown(list, enter, choose);
  // Hides even when SearchListKeyDown returned false because the list was not shown.
  HideSearchList(list);
}

void TabActivateHook(QWidget* screen) { Q_UNUSED(screen); }

void TabUnloadHook() {}
