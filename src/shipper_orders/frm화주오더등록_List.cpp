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

// The fields the list reads of each order.
const QString kListFields = QStringLiteral(
    "일련번호, 기록시간, 화주거래처명, 작성아이디, 상차요청일시, 하차요청일시, 상차지, 하차지, 후불, 착불, 수수료, 인수, "
    "선착, 차량톤수, 중량, 차종, 적재구분, 화물정보1, 메모, 배차차량번호, 배차차주명, 배차차주연락번호, 배차차량톤수, "
    "배차차종, 입력자명, 결제일, 계산서발행일, 차주명, 은행계좌, 화물취소, 읽음");

using C = freight::ListColumn;
using F = freight::ListCell;
// The 29 columns of the design, by key; 일보등록 carries the row's status, or "1" once a row is changed.
const QList<C> kColumns =
    QList<C>{{"입력일시", 19.12, C::Centre, {F::Text, "기록시간"}},
             {"운행상태", 0, C::Centre, {F::Status}},
             {"일보등록", 0, C::Centre, {}},
             {"거래처명", 16.62, C::Left, {F::Text, "화주거래처명"}},
             {"아이디", 18.37, C::Left, {F::Text, "작성아이디"}},
             {"상차일시", 15.5, C::Centre, {F::Text, "상차요청일시"}},
             {"하차일시", 15.5, C::Centre, {F::Text, "하차요청일시"}}} +
    freight::PlaceColumns() +
    QList<C>{{"운송료", 12, C::Number, {F::Amount, "후불"}},
             {"선/착불", 12, C::Number, {F::Amount, "착불"}},
             {"수수료", 12, C::Number, {F::Amount, "수수료"}}} +
    freight::CargoColumns(true, F::Arrival) + freight::VehicleColumns() +
    QList<C>{{"결제일", 12, C::Centre, {F::Text, "결제일"}},
             {"계산서발행일", 12, C::Centre, {F::Text, "계산서발행일"}},
             {"차주명", 0, C::Left, {F::Text, "차주명"}},
             {"은행/계좌번호", 20, C::Left, {F::Text, "은행계좌"}}};

}  // namespace

void frm화주오더등록::BuildListGrid(grid::Spread& g) {
  freight::BuildOrderListGrid(g, kColumns);
  for (int c : {3, 4, 12, 25}) g.SetColHidden(c, true);
}

const ColumnKeyFormats& frm화주오더등록::ListFormats() {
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
  WireSharedListEvents();
  connect(sp, &grid::Spread::EditChange, this, [this](int, int row) {
    if (row >= 1) sp->SetCellTag(3, row, "1");
  });
  connect(sp, &grid::Spread::MouseDown, this, [this](int, int, int x, int y) {
    const QPoint cell = sp->CellAtTwips(x, y);
    // The owner's name and bank account are typed into the list, wherever their columns stand.
    const QString key = cell.x() >= 1 ? sp->CellTag(cell.x(), 0) : QString();
    if (cell.y() >= 1 && (key == "28" || key == "29")) {
      sp->SetOperationMode(grid::OperationMode::Normal);
      sp->SetEditMode(true);
    } else {
      sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
      sp->SetEditMode(false);
    }
  });
  for (ui::DTPicker* d : 조회기간)
    d->Change = [this] {
      if (IsLoaded()) 불러오기(false);
    };
  opt구분->Click = [this](int) { 불러오기(false); };
}

freight::StatusCounts frm화주오더등록::FillList() {
  const QString from = 조회기간[0]->Value().toString("yyyy-MM-dd");
  const QString to = 조회기간[1]->Value().toString("yyyy-MM-dd");
  const QDateTime now = sys::Now();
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
  QVariantList params{clientName_, gCompanyId, from};
  params += firstParams;
  params << to << from;
  params += secondParams;
  db::Recordset rs = freight::Db(gCentralDb).Query(sql, params);
  const int cols = sp->MaxCols();
  qint64 postpaid = 0;
  const freight::StatusCounts n = freight::FillOrderRows(
      *sp, rs, kColumns, freight::OrderStatusClock(now), true,
      [&](const db::RowReader& f, int row, freight::OrderStatus s) {
        sp->SetCellTag(3, row, freight::OrderStatusText(s));
        if (s == freight::OrderStatus::Dispatched) postpaid += static_cast<qint64>(text::Val(f["후불"].text()));
        if (text::Val(f["읽음"].text()) == 0) sp->Block(1, row, cols, row).ForeColor(grid::VbColor(freight::kUnreadColor));
      });
  운송료합계->SetText(postpaid == 0 ? QString() : QString::number(postpaid));
  return n;
}

void frm화주오더등록::ExportOrders() {
  if (sp->MaxRows() < 1) {
    ui::MsgBox(QStringLiteral("변환할 내용이 없습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  if (!HasRight(objectName(), "출력")) return;
  const QDate from = 조회기간[0]->Value(), to = 조회기간[1]->Value();
  ExportGridToCsv(*sp, from.toString("yyyy-MM-dd"), to.toString("yyyy-MM-dd"),
                  "화주오더_" + from.toString("yyyyMMdd") + "~" + to.toString("yyyyMMdd"));
}
