/*
 * Thin wrappers over the platform's settings, registry and HTTP calls, plus small helpers for
 * screens: Enter as Tab, month lists, amount input, and length limits on text boxes and grid
 * cells. The limits come from a table's text column lengths, read once per call through
 * LengthsByName; a db::Error from that read leaves everything unchanged.
 */
#include "shell/Helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QWidget>

#include "platform/net/Http.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBoxes.h"
#include "platform/db/Db.h"
#include "platform/grid/Spread.h"

QString ReadIni(const QString& section, const QString& key, const QString& path) {
  return sys::ReadIniValue(path, section, key);
}

bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& path) {
  return sys::WriteIniValue(path, section, key, value);
}

QString RegistryRead(const QString& path) { return sys::RegistryValue(path); }

void RegistryWrite(const QString& path, const QString& value) { sys::SetRegistryValue(path, value); }

QString HttpGetText(const QString& url) { return net::HttpGetText(url); }

namespace {
void FocusNextInput() {
  QWidget* current = QApplication::focusWidget();
  if (!current) return;
  QWidget* w = current->nextInFocusChain();
  // Walks the focus chain from the focused widget and stops after one full turn. It takes the
  // first widget of the same window that is visible, enabled, reachable by Tab and without a focus
  // proxy; when none is found the focus stays where it is.
  while (w && w != current) {
    if (w->window() == current->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->focusProxy()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
    w = w->nextInFocusChain();
  }
}
}  // namespace

void EnterToTab(int& keyCode) {
  if (keyCode != 13) return;
  FocusNextInput();
  keyCode = 0;
}

void EnterToTab(short& keyCode) {
  // Widened to int so both overloads share one body, then narrowed back; the result is the
  // unchanged code, or 0 for Enter.
  int k = keyCode;
  EnterToTab(k);
  keyCode = static_cast<short>(k);
}

void ShowInfo(const QString& message) { ui::MsgBox(message, ui::vbInformation, ui::kTitle); }

namespace {
// The lengths by column name in small letters: PostgreSQL reports the unquoted names it folded.
QHash<QString, int> LengthsByName(db::Connection& c, const QString& table) {
  QHash<QString, int> out;
  const QHash<QString, int> lengths = c.TextColumnLengths(table);
  for (auto it = lengths.cbegin(); it != lengths.cend(); ++it) out.insert(it.key().toLower(), it.value());
  return out;
}

// A box stored into several columns keeps to the shortest of them.
void LimitBox(QWidget* box, int n) {
  if (n <= 0) return;
  const int held = ui::MaxLength(box);
  // An existing limit only shrinks: held 20 and n 10 give 10, and a later n of 30 leaves 10.
  ui::SetMaxLength(box, held > 0 ? std::min(held, n) : n);
}
}  // namespace

void LimitBoxesToColumns(QWidget* screen, db::Connection* c, const QString& table,
                         const QHash<QString, QString>& columns) {
  if (!screen || !c) return;
  QHash<QString, int> lengths;
  try {
    lengths = LengthsByName(*c, table);
  } catch (const db::Error&) {
    return;
  }
  for (QWidget* w : screen->findChildren<QWidget*>()) {
    // A widget's column is its mapped name or else its own object name, compared in small letters;
    // unnamed widgets are skipped.
    const QString column = columns.value(w->objectName(), w->objectName()).toLower();
    const auto it = lengths.constFind(column);
    if (it != lengths.constEnd() && !w->objectName().isEmpty()) LimitBox(w, *it);
  }
}

void LimitBoxToColumn(QWidget* box, db::Connection* c, const QString& table, const QString& column) {
  if (!box || !c) return;
  try {
    // A column absent from the catalog gives 0, which LimitBox ignores.
    LimitBox(box, LengthsByName(*c, table).value(column.toLower()));
  } catch (const db::Error&) {
  }
}

void LimitCellsToColumns(grid::Spread& sp, db::Connection* c, const QString& table,
                         const QList<std::pair<QPoint, QString>>& cells) {
  if (!c) return;
  QHash<QString, int> lengths;
  try {
    lengths = LengthsByName(*c, table);
  } catch (const db::Error&) {
    return;
  }
  for (const auto& [at, column] : cells)
    if (const int n = lengths.value(column.toLower()); n > 0) sp.Block(at.x(), at.y(), at.x(), at.y()).TypeMaxLength(n);
}

std::optional<qint64> TypedAmount(const QString& typed) {
  const std::optional<qint64> v = text::ParseAmount(typed);
  if (!v) ui::MsgBox(text::AmountTooLargeMessage(), ui::vbExclamation, ui::kTitle);
  return v;
}

QStringList MonthList(const QDate& first, const QDate& last) {
  QStringList months;
  if (!first.isValid()) return months;
  QDate d = first;
  months << d.toString("yyyy-MM");
  // Each step adds one month to the previous date, so a day clamped at a short month's end stays
  // smaller afterwards. Dates are compared whole: a first date on the 15th and a last date on the
  // 10th leave out the last month. An invalid last date gives the first month only.
  for (d = d.addMonths(1); last.isValid() && d <= last; d = d.addMonths(1)) months << d.toString("yyyy-MM");
  return months;
}

void FillMonthList(QComboBox* list, const QDate& first, const QDate& last) {
  list->clear();
  list->addItems(MonthList(first, last));
}

void FillMonthList(QListWidget* list, const QDate& first, const QDate& last) {
  list->clear();
  list->addItems(MonthList(first, last));
}

void EmptyEntryHook(double& row) { Q_UNUSED(row); }

void EmptyAmountHook(QString& date, QString& name, double& amount) {
  Q_UNUSED(date);
  Q_UNUSED(name);
  Q_UNUSED(amount);
}

