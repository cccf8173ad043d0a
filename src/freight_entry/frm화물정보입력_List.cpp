// The order list of the broker's order entry screen: its design, reading it with the status counts, and
// its column layout.
#include <QLabel>

#include "controls/rTextBox.h"
#include <optional>

#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "controls/OptionArray.h"
#include <QComboBox>
#include <QLineEdit>
#include "freight_entry/frm화물정보입력.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/db/RowReader.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/SharedState.h"

namespace {

using C = freight::ListColumn;
using F = freight::ListCell;
// The 19 columns of the design, by key.
const QList<C> kColumns =
    QList<C>{{"입력일시", 19.12, C::Centre, {F::Minute, "기록시간"}}, {"운행상태", 0, C::Centre, {F::Status}}} +
    freight::PlaceColumns() +
    QList<C>{{"운송료", 12, C::Number, {F::Amount, "후불"}}, {"수수료", 12, C::Number, {F::Amount, "수수료"}}} +
    freight::CargoColumns(true, F::ArrivalLater) + freight::VehicleColumns();

// The fields the list reads of each order.
const QString kListFields = QStringLiteral(
    "일련번호, 기록시간, 상차지, 하차지, 후불, 수수료, 인수, 선착, 차량톤수, 중량, 차종, 적재구분, 상차요청일시, "
    "하차요청일시, 화물정보1, 메모, 배차차량번호, 배차차주명, 배차차주연락번호, 배차차량톤수, 배차차종, 입력자명, 화물취소");

}  // namespace

void frm화물정보입력::BuildListGrid(grid::Spread& g) { freight::BuildOrderListGrid(g, kColumns); }

const ColumnKeyFormats& frm화물정보입력::ListFormats() {
  static const ColumnKeyFormats formats = freight::ListColumnFormats(kColumns);
  return formats;
}

freight::StatusCounts frm화물정보입력::FillList() {
  db::Connection& c = freight::Db(gCentralDb);
  // The company's own orders and those its shipper accounts wrote.
  QString owners = "작성회사아이디 = ?";
  QVariantList ownerParams{gCompanyId};
  db::Recordset ids = c.Query("select 화주아이디 from 화주아이디 where 회사아이디 = ? group by 화주아이디", {gCompanyId});
  QStringList marks;
  for (; !ids.IsEOF(); ids.MoveNext()) {
    marks << "?";
    ownerParams << ids["화주아이디"].text();
  }
  if (!marks.isEmpty()) owners = "(" + owners + " or 작성아이디 in (" + marks.join(',') + "))";
  const QString from = 조회기간[0]->Value().toString("yyyy-MM-dd");
  const QString to = 조회기간[1]->Value().toString("yyyy-MM-dd");
  // Recorded in the period, or to be loaded in it. Only the fields the list reads are fetched: the rows
  // are held while the grid fills.
  const QString sql = "select " + kListFields + " from vw_화물오더 where (" + owners +
                      " and substr(기록시간,1,10) >= ? and substr(기록시간,1,10) <= ?) or (" + owners +
                      " and substr(상차요청일시,1,10) >= ? and substr(상차요청일시,1,10) <= ?)"
                      " order by " + freight::kOrderListOrder;
  QVariantList params = ownerParams;
  params << from << to;
  params += ownerParams;
  params << from << to;
  const freight::OrderStatusClock clock(sys::Now());
  db::Recordset rs = c.Query(sql, params);
  return freight::FillOrderRows(*sp, rs, kColumns, clock, false);
}

void frm화물정보입력::ShowOrder(db::Recordset& rs) {
  if (!rs.IsEOF()) ShowSharedFields(rs, text::Val);
}

void frm화물정보입력::AfterLoad() { SetArrivalOptions(); }
