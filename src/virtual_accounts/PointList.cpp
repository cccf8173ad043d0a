/*
 * Lays out what the two point screens share and keeps each list column tied to its data item. The
 * constructor builds the period bar, the list with one column per PointItem, the hidden footer
 * grid and search box, and the transfer desk. After the desk records a transfer, the subclass's
 * menu_find reads the list again. Form_Load sets the period to the current month and restores the
 * stored column layout. AppendRow then writes each value by its column's header tag, so a restored
 * column order still gets the right item. Form_Resize fits the bar and the list to the window and
 * hands the spare width to the columns the subclass picks.
 */
#include "virtual_accounts/PointList.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "controls/rTextBox.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MyText.h"
#include "platform/ui/Placing.h"
#include "shell/GridLayout.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "virtual_accounts/Transfer.h"

using ui::Named;
using ui::Place;

namespace vacs {

PointList::PointList(const QString& name, const QString& caption, const QString& layoutKey, QVector<PointItem> items)
    : ui::Form(name, caption), layoutKey_(layoutKey), items_(std::move(items)) {
  SSPanel7 = Named(new QFrame(this), "SSPanel7");
  SSPanel4 = Named(new QFrame(SSPanel7), "SSPanel4(3)");
  SSPanel4->setFrameShape(QFrame::Panel);
  Place(SSPanel4, 120, 120, 20025, 525);
  // Each label is stored in MyLabel1 under its index, so other code can reach it by index; it is
  // returned so the caller can hide it at once.
  auto label = [this](QWidget* parent, int index, const QString& caption, int left, int width) {
    auto* l = Named(new QLabel(caption, parent), QString("MyLabel1(%1)").arg(index));
    l->setAlignment(Qt::AlignCenter);
    Place(l, left, 60, width, 405);
    MyLabel1[index] = l;
    return l;
  };
  label(SSPanel4, 5, QStringLiteral("조회기간"), 60, 1125);
  for (int i = 0; i < 2; ++i) {
    auto* d = Named(new ui::DTPicker(QString("mskeday(%1)").arg(i), false, SSPanel4), QString("mskeday(%1)").arg(i));
    d->edit()->setDisplayFormat("yyyy-MM-dd");
    // The start picker sits at 1245 twips and the end picker at 2865, with the "~" label at 2745
    // between them.
    Place(d, i == 0 ? 1245 : 2865, 60, 1500, 405);
    mskeday.append(d);
  }
  Label1 = Named(new QLabel("~", SSPanel4), "Label1");
  Label1->setAlignment(Qt::AlignCenter);
  Place(Label1, 2745, 60, 120, 405);

  sp = Named(new grid::Spread(SSPanel7), "sp");
  Place(sp, 120, 720, 20025, 8000);
  // At build time, column c shows items_[c - 1]: its header text, its width when one is given, and
  // its alignment and number format.
  sp->SetMaxCols(items_.size());
  // Zero rows leaves only the header row until a query appends rows.
  sp->SetMaxRows(0);
  for (int c = 1; c <= items_.size(); ++c) {
    const PointItem& item = items_[c - 1];
    sp->SetText(c, 0, QString::fromUtf8(item.header));
    if (item.width > 0) sp->SetColWidthUnits(c, item.width);
    grid::BlockRef block = sp->Block(c, -1, c, -1);
    block.TypeVAlign(grid::VAlign::Center).TypeHAlign(item.align);
    if (item.number) block.CellType(grid::CellType::Number).TypeNumberDecimals(0).TypeNumberSeparator(true);
  }
  spb = Named(new grid::Spread(SSPanel7), "spb");
  spb->SetMaxCols(2);
  spb->SetMaxRows(1);
  spb->hide();
  label(SSPanel7, 0, QStringLiteral("검색품목"), 120, 1125)->hide();
  검색품목 = Named(new rTextBox(SSPanel7), "검색품목");
  검색품목->hide();
  // Key code 13 is Enter: the list is read again with the search text, and focus goes back to the
  // inner text box so another term can be typed.
  검색품목->KeyDown = [this](int& keyCode, int&) {
    if (keyCode != 13) return;
    menu_find();
    검색품목->MyText1->setFocus();
  };
  Winsock1 = new TransferDesk(this);
  // After a transfer is accepted and written, the list is read again so the new row shows.
  Winsock1->afterRecorded = [this] { menu_find(); };

  // A released mouse button keeps the arrangement the user made; a dragged border keeps the widths.
  connect(sp, &grid::Spread::MouseUp, this, [this](int, int, int, int) { SaveGridLayout(*sp, layoutKey_); });
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveGridWidths(*sp, layoutKey_); });
  // The footer grid scrolls sideways with the list, so its cells stay under the same columns.
  connect(sp, &grid::Spread::TopLeftChange, this, [this](int, int, int, int) { spb->SetLeftCol(sp->LeftCol()); });
  ColourBoxes(this, kGreyedBoxColours);
}

// Every button goes on the top bar at the same height and size. A click passes its index to
// cmdArr_Click. The button is kept in cmdArr so Form_Resize can move button 3.
QPushButton* PointList::AddButton(int index, const QString& caption, int left, bool shown) {
  auto* b = Named(new QPushButton(caption, SSPanel4), QString("cmdArr(%1)").arg(index));
  Place(b, left, 60, 1125, 405);
  b->setVisible(shown);
  connect(b, &QPushButton::clicked, this, [this, index] { cmdArr_Click(index); });
  cmdArr[index] = b;
  return b;
}

void PointList::Form_Load() {
  sp->SetRowHeightUnits(-1, 18);
  sp->SetUserColResize(true);
  const QDate today = sys::Today();
  // The period runs from the 1st of the current month to today; on the 17th it covers the 1st to
  // the 17th.
  mskeday[0]->SetValue(QDate(today.year(), today.month(), 1));
  mskeday[1]->SetValue(today);
  // Redraw is off while the layout is restored, so the list repaints once at the end.
  sp->SetReDraw(false);
  sp->SetMaxRows(0);
  // The formats are keyed by item number as text ("1" for items_[0]). They tell the layout loader
  // whether each item's column is a number or text and how it is aligned.
  ColumnKeyFormats formats;
  for (int i = 0; i < items_.size(); ++i)
    formats.insert(QString::number(i + 1), {items_[i].number ? ColumnKeyFormat::Number : ColumnKeyFormat::Text,
                                           items_[i].align});
  LoadGridLayout(*sp, layoutKey_, formats);
  sp->SetReDraw(true);
}

void PointList::Form_Unload(int&) { TabUnloadHook(); }

int PointList::ItemOf(int col) const {
  bool ok = false;
  // The tag is trimmed and read as an integer. With 5 items, a tag " 3 " gives 3, while "7", "x"
  // or an empty tag give 0.
  const int item = sp->CellTag(col, 0).trimmed().toInt(&ok);
  return ok && item >= 1 && item <= items_.size() ? item : 0;
}

int PointList::ColumnOf(int item) const {
  // This is a linear scan and the first matching column wins; it returns 0 when no column shows
  // the item.
  for (int c = 1; c <= sp->MaxCols(); ++c)
    if (ItemOf(c) == item) return c;
  return 0;
}

void PointList::AppendRow(const db::Recordset& rs, const std::function<QString(int item)>& value) {
  // Each call adds one row at the end. value is called once for each column whose tag names an
  // item; other columns stay empty.
  const int row = sp->MaxRows() + 1;
  sp->SetMaxRows(row);
  for (int c = 1; c <= sp->MaxCols(); ++c)
    if (const int item = ItemOf(c)) sp->SetText(c, row, value(item));
  // The record's trimmed ID goes into the tag of the row's first cell, not into its text.
  sp->SetCellTag(1, row, rs["ID"].text().trimmed());
}

QString PointList::PeriodStart() const { return mskeday[0]->Value().toString("yyyy-MM-dd"); }
QString PointList::PeriodEnd() const { return mskeday[1]->Value().toString("yyyy-MM-dd"); }

void PointList::Form_Resize() {
  // W and H are in twips, the unit of every layout constant here; ui::Px turns them back into
  // pixels.
  const int W = ui::Twips(width()), H = ui::Twips(height());
  SSPanel7->setGeometry(0, 0, width(), height());
  // Widths change only when the window is wider than the 255-twip margin. The footer grid sits 495
  // twips above the bottom edge, and button 3 is held 1185 twips to the left of the bar's right
  // end.
  if (W - 255 > 0) {
    SSPanel4->resize(ui::Px(W - 255), SSPanel4->height());
    sp->resize(ui::Px(W - 255), sp->height());
    spb->setGeometry(spb->x(), ui::Px(H - 495), ui::Px(W - 255), spb->height());
    if (cmdArr.contains(3)) cmdArr[3]->move(ui::Px(W - 255 - 1185), cmdArr[3]->y());
  }
  // The list's height is the window height less 810 twips.
  if (H - 810 > 0) sp->resize(sp->width(), ui::Px(H - 810));
  // The header row's height is saved here and put back after the row heights are set below.
  const int header = sp->RowHeight(0);
  sp->SetReDraw(false);
  // The named columns share what the list has to spare, or give up what it lacks.
  int total = 0;
  // Column 0 counts too, so the total includes the row-header column.
  for (int c = 0; c <= sp->MaxCols(); ++c) total += sp->ColWidth(c);
  const QVector<int> spareColumns = SpareColumns();
  // Example: a list 10000 twips wide, columns totalling 8000, a margin of 450 and 3 spare columns
  // give (10000 − 8000 − 450) / 3 = 516 each. A negative share shrinks those columns instead. qMax
  // keeps the division defined when there are no spare columns.
  const int share = (ui::Twips(sp->width()) - total - SpareMargin()) / qMax(1, int(spareColumns.size()));
  // A shrinking share stops at width 0.
  for (int c : spareColumns) sp->SetColWidth(c, qMax(0, sp->ColWidth(c) + share));
  if (gGridRowHeight > 0) sp->SetRowHeightUnits(-1, gGridRowHeight);
  sp->SetRowHeight(0, header);
  sp->SetReDraw(true);
}

}  // namespace vacs
