#pragma once
// The small procedures every screen calls.
#include <QDate>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QComboBox;
class QListWidget;
class QWidget;
namespace db {
class Connection;
}
namespace grid {
class Spread;
}

QString ReadIni(const QString& section, const QString& key, const QString& path);
// False when the value could not be stored (a line break in it, or the file cannot be written).
bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& path);
QString RegistryRead(const QString& path);
void RegistryWrite(const QString& path, const QString& value);
// The page as text (code page 949), empty when nothing could be fetched (30 s time-out, HTTP errors).
QString HttpGetText(const QString& url);
// Enter moves the focus to the next input and is swallowed (keyCode becomes 0); other keys pass.
void EnterToTab(short& keyCode);
void EnterToTab(int& keyCode);
void ShowInfo(const QString& message);
// "yyyy-mm" for every month from the first date, stepping one calendar month, while not after the last.
QStringList MonthList(const QDate& first, const QDate& last);
void FillMonthList(QComboBox* list, const QDate& first, const QDate& last);
void FillMonthList(QListWidget* list, const QDate& first, const QDate& last);
// An amount typed into a grid cell (text::ParseAmount); beyond the bound the user is told and nullopt
// comes back, so that nothing is stored.
std::optional<qint64> TypedAmount(const QString& typed);
// Every text box of `screen` named after a text column of `table` (or named in `columns`, box name to
// column) takes at most the column's length, so that what is typed is kept alike on both engines. A
// catalog that cannot be read leaves the boxes as they are: the save then reports the database's error.
void LimitBoxesToColumns(QWidget* screen, db::Connection* c, const QString& table,
                         const QHash<QString, QString>& columns = {});
// The same for one box and the column it is saved into. A box stored into several columns, limited once
// for each, keeps to the shortest.
void LimitBoxToColumn(QWidget* box, db::Connection* c, const QString& table, const QString& column);
// The same for cells of a grid that are stored: each cell (a row of -1 for the whole grid column) with the
// column it is saved into.
void LimitCellsToColumns(grid::Spread& sp, db::Connection* c, const QString& table,
                         const QList<std::pair<QPoint, QString>>& cells);
// Called by the money-posting code; nothing to do.
void EmptyEntryHook(double& row);
void EmptyAmountHook(QString& date, QString& name, double& amount);
