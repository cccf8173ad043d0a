#pragma once
// What the two order screens (the broker's entry and the shipper's own) build their panels from, and the
// rules of their entry fields that do not depend on which screen holds them.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "freight_entry/OrderListRows.h"
#include "platform/ui/Form.h"
#include "platform/ui/Placing.h"
#include "shell/GridLayout.h"

class QColor;
class QComboBox;
class QFrame;
class QPushButton;
class QWidget;
class OptionArray;
class rLabel;
class rTextBox;
namespace ui {
class DTPicker;
}
namespace grid {
class Spread;
}

namespace freight {

// Places a control at a design position in twips; gives it back so a construction can go on in one line.
template <class W>
W* Put(W* w, int left, int top, int width, int height) {
  ui::Place(w, left, top, width, height);
  return w;
}

using ui::Named;

// "버튼(3)": the name of one element of a control array.
QString Indexed(const char* name, int i);

rLabel* LabelAt(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h = 360);
rTextBox* Box(QWidget* parent, const QString& name, int l, int t, int w, int h = 360, int textType = 0);
QFrame* Panel(QWidget* parent, const QString& name, int l, int t, int w, int h);
QComboBox* Combo(QWidget* parent, const QString& name, int l, int t, int w, int h = 360);
QPushButton* ImageButton(QWidget* parent, const QString& name, const QString& caption, int l, int t, int w, int h);

// Lays options first..last out across their panel: each as wide as its caption needs, the spare width
// shared out between them; captions that do not fit are drawn in a smaller type.
void SpreadOptions(OptionArray* a, int first, int last, int panelWidth);

// Shows the list entry with the text, or the text itself in an editable list that lacks it.
void SelectText(QComboBox* c, const QString& text);
void SetPanelColour(QWidget* w, const QColor& c);

// The hour lists ("00".."23", after a blank entry when withBlank) and minute lists ("00", "30") of the
// requested times, showing "00".
void FillHourList(QComboBox* c, bool withBlank);
void FillMinuteList(QComboBox* c);
// The hour and minute boxes of a requested time stand without captions of their own: assistive
// technology hears "<which> 시" and "<which> 분" (which: 상차, 하차).
void SpeakTimeBoxes(QComboBox* hour, QComboBox* minute, const QString& which);

// The position of "hh:mm" among the half-hour times "00:00".."23:30" counted from 1 (position 0 being the
// blank entry); -1 for any other text.
int HalfHourPosition(const QString& time);

// The arrival option of two requested dates: 0 same day, 1 next day, 2 any other distance (also an
// unloading day before the loading day); -1 when the unloading date is missing.
int ArrivalOption(const QDate& loading, const QDate& unloading);

// The summary line of an order: "05일09:30상,지게차,06일14:00착". A time of "00" and "00" is no time.
struct CargoSummaryInput {
  QDate loadingDate;
  QString loadingHour, loadingMinute;
  QStringList handling;  // the chosen loading methods, in their order
  QDate unloadingDate;
  QString unloadingHour, unloadingMinute;
};
QString CargoSummary(const CargoSummaryInput& in);

// The placeholder of the memo field.
inline const QString kMemoHint = QStringLiteral("추가 화물정보 입력");

// Shows a stored request 'yyyy-mm-dd hh:mm' in its date picker and hour and minute lists: a value of the
// date alone (or none) shows "00" and "00"; a value that is no date leaves the picker.
void SetRequestDateTime(const QString& stored, ui::DTPicker* date, QComboBox* hour, QComboBox* minute);

// ---- field reactions both entry panels have ----
// The memo shows the placeholder in grey while it is empty and drops it when the user enters.
void WireMemoPlaceholder(rTextBox* memo);
// A fee other than 0 chooses payment option 1 ("선/착"); no fee chooses option 0 ("인수"); leaving the fee
// with "0" empties it.
void WireFeeDecidesPayment(rTextBox* fee, OptionArray* payment);
// The group's panels and options turn light cyan while one of its options has the focus, white after.
void WireGroupHighlight(OptionArray* group, const QList<QWidget*>& panels);

// A status box's count as plain decimal text, 0 included (the input box would show a bare 0 as empty);
// zeroEmpty leaves it empty for 0.
void ShowCount(rTextBox* b, qint64 n, bool zeroEmpty);

// ---- the order lists ----
// Gives the grid the design columns (titles, widths, cell types, alignment), movable and resizable, each
// tagged with its key.
void BuildOrderListGrid(grid::Spread& g, const QList<ListColumn>& columns);
// The format of each column by its key ("1".."N"), for LoadGridLayout.
ColumnKeyFormats ListColumnFormats(const QList<ListColumn>& columns);
// The key of each column (by index; 0 where its header tag is no plain number), read once for all the
// rows of a list.
std::vector<int> ListColumnKeys(const grid::Spread& g);
// Widens column `col` so that the columns fill the grid less `spareTwips`; rows get `rowHeight` (when > 0).
void FitColumnToGrid(grid::Spread& g, int spareTwips, int col, int rowHeight);
// Switches a grid's drawing off until it goes out of scope.
class RedrawOff {
 public:
  explicit RedrawOff(grid::Spread& g);
  ~RedrawOff();
 private:
  grid::Spread& g_;
};

}  // namespace freight
