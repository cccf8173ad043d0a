// The order list of the shipper order screen: its design, reading it, its layout and its export.
#include <QApplication>
#include <QLabel>

#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include <optional>

#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/db/RowReader.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shipper_orders/frm화주오더등록.h"

namespace {

// This is the name under which the list's column layout and widths are saved and reset.
const QString kLayout = QStringLiteral("화주오더등록양식");

// The fields the list reads of each order.
const QString kListFields = QStringLiteral(
    "일련번호, 기록시간, 화주거래처명, 작성아이디, 상차요청일시, 하차요청일시, 상차지, 하차지, 후불, 착불, 수수료, 인수, "
    "선착, 차량톤수, 중량, 차종, 적재구분, 화물정보1, 메모, 배차차량번호, 배차차주명, 배차차주연락번호, 배차차량톤수, "
    "배차차종, 입력자명, 결제일, 계산서발행일, 차주명, 은행계좌, 화물취소, 읽음");

using C = freight::ListColumn;
// The 29 columns of the design, by key.
const QList<C> kColumns{
    {"입력일시", 19.12, C::Centre},   {"운행상태", 0, C::Centre},      {"일보등록", 0, C::Centre},
    {"거래처명", 16.62, C::Left},     {"아이디", 18.37, C::Left},      {"상차일시", 15.5, C::Centre},
    {"하차일시", 15.5, C::Centre},    {"상차지", 17.25, C::Left},      {"하차지", 17.25, C::Left},
    {"운송료", 12, C::Number},        {"선/착불", 12, C::Number},      {"수수료", 12, C::Number},
    {"운송구분", 0, C::Centre},       {"차량톤수", 6.75, C::Centre},   {"중량", 0, C::Left},
    {"차종", 0, C::Centre},           {"화물구분", 0, C::Centre},      {"하차구분", 0, C::Centre},
    {"화물정보", 34.25, C::Left},     {"차량번호", 10.25, C::Centre},  {"차주명", 8.5, C::Centre},
    {"차주연락처", 13.58, C::Left},   {"톤수", 7.37, C::Centre},       {"차종", 8.75, C::Centre},
    {"입력자", 0, C::Centre},         {"결제일", 12, C::Centre},       {"계산서발행일", 12, C::Centre},
    {"차주명", 0, C::Left},           {"은행/계좌번호", 20, C::Left}};

bool In(int key, std::initializer_list<int> keys) {
  for (int k : keys)
    if (k == key) return true;
  return false;
}

}  // namespace

void frm화주오더등록::BuildListGrid(grid::Spread& g) {
  // The grid's columns come from kColumns through BuildOrderListGrid, and four of them are then
  // hidden.
  freight::BuildOrderListGrid(g, kColumns);
  for (int c : {3, 4, 12, 25}) g.SetColHidden(c, true);
}

const ColumnKeyFormats& frm화주오더등록::ListFormats() {
  // The formats are built once, on the first call, and then shared: keys 4, 5, 8, 9, 18 and 21 are
  // left-aligned, 10 and 11 are numbers with no alignment given, every other key from 1 to 26 is
  // centred, and keys 27 to 29 have no entry.
  static const ColumnKeyFormats formats = [] {
    ColumnKeyFormats f;
    for (int k : {1, 2, 3, 6, 7, 12, 13, 14, 15, 16, 17, 19, 20, 22, 23, 24, 25, 26})
      f.insert(QString::number(k), {ColumnKeyFormat::Text, grid::HAlign::Center});
    for (int k : {4, 5, 8, 9, 18, 21}) f.insert(QString::number(k), {ColumnKeyFormat::Text, grid::HAlign::Left});
    for (int k : {10, 11}) f.insert(QString::number(k), {ColumnKeyFormat::Number, std::nullopt});
    return f;
  }();
  return formats;
}

void frm화주오더등록::WireListEvents() {
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { LoadOrder(col, row); });
  connect(sp, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    // On an empty list these keys do nothing.
    if (sp->MaxRows() < 1) return;
    const int row = sp->ActiveRow();
    // Code 40 loads the next row when there is one and keeps focus on the list; code 38 loads the
    // previous row only from row 2 on, so it stops at row 1.
    if (keyCode == 40) {
      if (row + 1 <= sp->MaxRows()) LoadOrder(1, row + 1);
      sp->setFocus();
    } else if (keyCode == 38 && row >= 2) {
      LoadOrder(1, row - 1);
    }
  });
  connect(sp, &grid::Spread::EditChange, this, [this](int, int row) {
    // Any edit writes "1" into the row's column-3 tag, replacing the status text, so that
    // SaveOwnerDetails picks the row up.
    if (row >= 1) sp->SetCellTag(3, row, "1");
  });
  connect(sp, &grid::Spread::MouseDown, this, [this](int, int, int x, int y) {
    const QPoint cell = sp->CellAtTwips(x, y);
    // The owner's name and bank account are typed into the list, wherever their columns stand.
    const QString key = cell.x() >= 1 ? sp->CellTag(cell.x(), 0) : QString();
    // Only a press on a data row of the owner-name or account column (keys 28 and 29) switches the
    // list into editing; any other press returns to row selection without editing.
    if (cell.y() >= 1 && (key == "28" || key == "29")) {
      sp->SetOperationMode(grid::OperationMode::Normal);
      sp->SetEditMode(true);
    } else {
      sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
      sp->SetEditMode(false);
    }
  });
  // Every mouse release saves the layout, so a column moved by dragging is kept; a width change
  // saves the widths under the same name.
  connect(sp, &grid::Spread::MouseUp, this, [this](int, int, int, int) { SaveGridLayout(); });
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveGridWidths(*sp, kLayout); });
  for (ui::DTPicker* d : 조회기간)
    d->Change = [this] {
      // A change of the period rereads the list only once the screen has loaded.
      if (IsLoaded()) 불러오기(false);
    };
  // Each status option rereads the list, and the entry panel is then cleared.
  opt구분->Click = [this](int) { 불러오기(false); };
}

void frm화주오더등록::불러오기(bool keepEntry) {
  // The rows are dropped before drawing is switched off; the guard is held in an optional so that
  // drawing can be restored before focus moves and the panel is cleared.
  sp->SetMaxRows(0);
  std::optional<freight::RedrawOff> redraw(std::in_place, *sp);
  const bool done = Rule([&] {
    qint64 allMembers = 0, ownMembers = 0;
    // The counts of all vehicles and of this company's vehicles go to the first two status panels.
    allMembers = freight::Db(gCentralDb).Scalar("select count(*) as vCnt from 차량관리").toInt64();
    ownMembers = freight::Db(gCentralDb).Scalar("select count(*) as vCnt from 차량관리 where 소속회사 = ?", {gCompanyId}).toInt64();
    freight::ShowCount(상태판[0], allMembers, false);
    freight::ShowCount(상태판[1], ownMembers, false);
    qint64 cancelled = 0, dispatched = 0, held = 0, open = 0, all = 0, number = 0;
    qint64 postpaid = 0;

    const QString from = 조회기간[0]->Value().toString("yyyy-MM-dd");
    const QString to = 조회기간[1]->Value().toString("yyyy-MM-dd");
    const QDateTime now = sys::Now();
    // One clock, made from a single instant, judges the status of every row, so rows read later in
    // a long list are not judged against a later time.
    const freight::OrderStatusClock clock(now);
    // The option's conditions: the first goes with the recording date, the second with the loading date.
    QString first, second;
    QVariantList firstParams, secondParams;
    const QString dispatchedTest = " and length(trim(coalesce(배차차량번호,''))) <> 0 and 화물취소 = 0";
    // Open: no vehicle, not cancelled, loading today or before, not earlier in the day than now, or
    // with no time given.
    const QString openTest =
        " and length(trim(coalesce(배차차량번호,''))) = 0 and 화물취소 = 0 and substr(상차요청일시,1,10) <= ?"
        " and (substr(상차요청일시,12,5) >= ? or substr(상차요청일시,12,5) = '00:00'"
        " or length(trim(coalesce(상차요청일시,''))) <= 10)";
    const QVariantList openParams{now.toString("yyyy-MM-dd"), now.toString("HH:mm")};
    // Option 2 shows cancelled orders, option 1 dispatched ones and option 3 open ones; any other
    // choice shows the whole period. With option 1, for example, an order recorded in the period
    // or loading in it must also have a vehicle, not be cancelled, and load by the end date.
    if (opt구분->Value(2)) {
      first = " and 화물취소 = 1";
      second = " and 화물취소 = 1 and substr(상차요청일시,1,10) <= ?";
      secondParams = {to};
    } else if (opt구분->Value(1)) {
      first = second = dispatchedTest + " and substr(상차요청일시,1,10) <= ?";
      firstParams = secondParams = {to};
    } else if (opt구분->Value(3)) {
      first = second = openTest;
      firstParams = secondParams = openParams;
    } else {
      second = " and substr(상차요청일시,1,10) <= ?";
      secondParams = {to};
    }
    // The signed-in company's orders of the client: recorded in the period, or loading in it. A NULL sorts
    // as the lowest value on both engines; the key settles orders of the same second. Only the fields the
    // list reads are fetched: the rows are held while the grid fills.
    const QString sql =
        "select " + kListFields + " from vw_화주오더 where 거래처명 = ? and 작성회사아이디 = ? and ("
        "(substr(기록시간,1,10) >= ?" + first + " and substr(기록시간,1,10) <= ?) or "
        "(substr(상차요청일시,1,10) >= ?" + second + ")) order by 기록시간 nulls first, 수정일시 desc nulls last, 일련번호";
    // The parameters follow the placeholders in order: client, company, from, the first
    // condition's, to, from again, then the second condition's. With option 1 this gives client,
    // company, from, to, to, from, to.
    QVariantList params{clientName_, gCompanyId, from};
    params += firstParams;
    params << to << from;
    params += secondParams;
    db::Recordset rs = freight::Db(gCentralDb).Query(sql, params);
    rs.SetForwardOnly();  // a row read into the grid is let go
    const int cols = sp->MaxCols();
    // The record count is taken before reading and becomes the row count, so rows can be filled
    // from the bottom up.
    const int total = rs.RecordCount();
    sp->SetMaxRows(total);
    const std::vector<int> keys = freight::ListColumnKeys(*sp);
    const db::RowReader f(rs);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      // Each record goes on top of those before it: the first ends at the bottom.
      const int row = total - int(number);
      ++number;
      sp->SetText(0, row, QString::number(number));
      int statusCol = 0;
      // The fields read more than once in a row.
      const QString loading = f["상차요청일시"].text(), vehicle = f["배차차량번호"].text(),
                    postpaidText = f["후불"].text();
      for (int c = 1; c <= cols; ++c) {
        QString v;
        // Each column's key, not its position, picks the field, so moved columns still get their
        // values; key 3 and any other key not listed stay empty, and key 2 only records where the
        // status goes.
        switch (keys[size_t(c)]) {
          case 1: v = f["기록시간"].text(); break;
          case 2: statusCol = c; break;
          case 4: v = f["화주거래처명"].text(); break;
          case 5: v = f["작성아이디"].text(); break;
          case 6: v = loading; break;
          case 7: v = f["하차요청일시"].text(); break;
          case 8: v = f["상차지"].text(); break;
          case 9: v = f["하차지"].text(); break;
          // Zero amounts are shown as empty cells.
          case 10: if (text::Val(postpaidText) != 0) v = postpaidText; break;
          case 11: if (const QString t = f["착불"].text(); text::Val(t) != 0) v = t; break;
          case 12: if (const QString t = f["수수료"].text(); text::Val(t) != 0) v = t; break;
          case 13: v = freight::PaymentKindText(f["인수"].text(), f["선착"].text()); break;
          case 14: v = f["차량톤수"].text(); break;
          case 15: v = f["중량"].text(); break;
          case 16: v = f["차종"].text(); break;
          case 17: v = freight::LoadKindText(f["적재구분"].text()); break;
          case 18: v = freight::ArrivalKindText(loading, f["하차요청일시"].text()); break;
          // The cargo information and the memo are joined by a space; trimming removes the space
          // left at the edge when one of them is empty.
          case 19: v = (f["화물정보1"].text() + " " + f["메모"].text()).trimmed(); break;
          case 20: v = vehicle; break;
          case 21: v = f["배차차주명"].text(); break;
          case 22: v = FormatPhoneNumber(f["배차차주연락번호"].text()); break;
          case 23: v = f["배차차량톤수"].text(); break;
          case 24: v = f["배차차종"].text(); break;
          case 25: v = f["입력자명"].text(); break;
          case 26: v = f["결제일"].text(); break;
          case 27: v = f["계산서발행일"].text(); break;
          case 28: v = f["차주명"].text(); break;
          case 29: v = f["은행계좌"].text(); break;
          default: break;
        }
        // Empty values are not written at all.
        if (!v.isEmpty()) sp->SetText(c, row, v);
      }
      // The column-1 tag carries the order key that SaveOwnerDetails writes back with.
      sp->SetCellTag(1, row, f["일련번호"].text().trimmed());
      const freight::OrderStatus s = freight::DeriveOrderStatus(
          {f["화물취소"].text(), vehicle, loading}, clock, true);
      const QString statusText = freight::OrderStatusText(s);
      // The whole row takes its status colour; an unread order is recoloured below, so the unread
      // colour wins.
      sp->Block(1, row, cols, row).ForeColor(grid::VbColor(freight::OrderStatusColor(s)));
      if (statusCol) sp->SetText(statusCol, row, statusText);
      // Column 3's tag holds the status text until an edit replaces it with "1".
      sp->SetCellTag(3, row, statusText);
      switch (s) {
        case freight::OrderStatus::Cancelled: ++cancelled; break;
        case freight::OrderStatus::Dispatched:
          ++dispatched;
          // Only dispatched orders add to the freight total; for example, two dispatched orders of
          // 100000 and 50000 show 150000.
          postpaid += static_cast<qint64>(text::Val(postpaidText));
          break;
        case freight::OrderStatus::Held: ++held; break;
        case freight::OrderStatus::Open: ++open; break;
        case freight::OrderStatus::Reserved: break;
      }
      // Reserved orders are counted only in this total, so they appear in 전체오더 alone.
      ++all;
      // An order whose 읽음 value reads 0 gets the unread colour.
      if (text::Val(f["읽음"].text()) == 0) sp->Block(1, row, cols, row).ForeColor(grid::VbColor(freight::kUnreadColor));
    }
    // A zero total is shown as an empty field.
    auto emptyWhenZero = [](qint64 n) { return n == 0 ? QString() : QString::number(n); };
    freight::ShowCount(상태판[2], all, true);
    freight::ShowCount(상태판[3], dispatched, true);
    freight::ShowCount(상태판[4], held, true);
    freight::ShowCount(상태판[5], cancelled, true);
    일반오더상태->setText(QString("일반오더 (%1)건").arg(open));
    배차완료상태->setText(QString("배차완료 (%1)건").arg(dispatched));
    화물취소상태->setText(QString("화물취소 (%1)건").arg(cancelled));
    오더보류상태->setText(QString("오더보류 (%1)건").arg(held));
    전체오더상태->setText(QString("전체오더 (%1)건").arg(all));
    운송료합계->SetText(emptyWhenZero(postpaid));
  });
  // Drawing is restored whether or not the body finished; focus and the cleared panel follow only
  // when it did.
  redraw.reset();
  if (!done) return;
  if (isVisible()) sp->setFocus();
  // Unless the entry is to be kept, the panel is cleared for a new order after the list is read.
  if (!keepEntry) Rule([this] { 신규(false, true); });
}

void frm화주오더등록::SaveGridLayout() { ::SaveGridLayout(*sp, kLayout); }

void frm화주오더등록::ResetGridLayout() {
  // The list is reread only when the reset reports success.
  if (!::ResetGridLayout(this, *sp, *sp_org, kLayout)) return;
  불러오기(false);
}

void frm화주오더등록::ExportOrders() {
  // An empty list returns before any check for rights.
  if (sp->MaxRows() < 1) {
    ui::MsgBox(QStringLiteral("변환할 내용이 없습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  if (!HasRight(objectName(), "출력")) return;
  const QDate from = 조회기간[0]->Value(), to = 조회기간[1]->Value();
  // The file name carries the period as two yyyyMMdd dates joined by "~" after 화주오더_.
  ExportGridToCsv(*sp, from.toString("yyyy-MM-dd"), to.toString("yyyy-MM-dd"),
                  "화주오더_" + from.toString("yyyyMMdd") + "~" + to.toString("yyyyMMdd"));
}
