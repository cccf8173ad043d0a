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

// This key names the saved layout. The save, width and reset handlers all use it.
const QString kLayout = QStringLiteral("화물정보입력");

using C = freight::ListColumn;
// The 19 columns of the design, by key.
const QList<C> kColumns{
    {"입력일시", 19.12, C::Centre},  {"운행상태", 0, C::Centre},     {"상차지", 17.25, C::Left},
    {"하차지", 17.25, C::Left},      {"운송료", 12, C::Number},      {"수수료", 12, C::Number},
    {"운송구분", 0, C::Centre},      {"차량톤수", 6.75, C::Centre},  {"중량", 0, C::Left},
    {"차종", 0, C::Centre},          {"화물구분", 0, C::Centre},     {"하차구분", 0, C::Centre},
    {"화물정보", 34.25, C::Left},    {"차량번호", 10.25, C::Centre}, {"차주명", 8.5, C::Centre},
    {"차주연락처", 13.58, C::Left},  {"톤수", 7.37, C::Centre},      {"차종", 8.75, C::Centre},
    {"입력자", 0, C::Centre}};

// The fields the list reads of each order.
const QString kListFields = QStringLiteral(
    "일련번호, 기록시간, 상차지, 하차지, 후불, 수수료, 인수, 선착, 차량톤수, 중량, 차종, 적재구분, 상차요청일시, "
    "하차요청일시, 화물정보1, 메모, 배차차량번호, 배차차주명, 배차차주연락번호, 배차차량톤수, 배차차종, 입력자명, 화물취소");

// 기록시간 as the list shows it: 'yyyy-mm-dd hh:mm'.
QString RecordedText(const QString& stored) {
  // A stored "yyyy-mm-dd hh:mm:ss" of 19 characters keeps its first 16. A shorter value is shown
  // whole after trimming.
  const QString v = stored.trimmed();
  return v.size() >= 16 ? v.left(16) : v;
}

}  // namespace

void frm화물정보입력::BuildListGrid(grid::Spread& g) { freight::BuildOrderListGrid(g, kColumns); }

const ColumnKeyFormats& frm화물정보입력::ListFormats() {
  // The formats are built from kColumns on the first call, and the same object is returned after
  // that.
  static const ColumnKeyFormats formats = freight::ListColumnFormats(kColumns);
  return formats;
}

void frm화물정보입력::불러오기(bool keepEntry) {
  // The grid is emptied before redraw is switched off, so no old rows survive a failed read.
  sp->SetMaxRows(0);
  // The optional lets redraw come back on at the reset below, before focus moves and the entry
  // panel is reset.
  std::optional<freight::RedrawOff> redraw(std::in_place, *sp);
  const bool done = Rule([&] {
    db::Connection& c = freight::Db(gCentralDb);
    // Status boxes 0 and 1 hold all vehicles and the company's own vehicles.
    freight::ShowCount(상태판[0], c.Scalar("select count(*) as vCnt from 차량관리").toInt64(), false);
    freight::ShowCount(상태판[1], c.Scalar("select count(*) as vCnt from 차량관리 where 소속회사 = ?", {gCompanyId}).toInt64(),
                       false);
    // `number` counts rows as they are read and places each one in the grid.
    qint64 cancelled = 0, dispatched = 0, held = 0, open = 0, all = 0, number = 0;

    // The company's own orders and those its shipper accounts wrote.
    QString owners = "작성회사아이디 = ?";
    QVariantList ownerParams{gCompanyId};
    db::Recordset ids = c.Query("select 화주아이디 from 화주아이디 where 회사아이디 = ? group by 화주아이디", {gCompanyId});
    QStringList marks;
    for (; !ids.IsEOF(); ids.MoveNext()) {
      marks << "?";
      ownerParams << ids["화주아이디"].text();
    }
    // With two shipper ids this becomes "(작성회사아이디 = ? or 작성아이디 in (?,?))", bound to the company id
    // and then both ids. With none, the plain company test stays.
    if (!marks.isEmpty()) owners = "(" + owners + " or 작성아이디 in (" + marks.join(',') + "))";
    // The dates are compared as "yyyy-MM-dd" text with the first ten characters of the stored
    // values. Zero padding keeps that order the same as date order.
    const QString from = 조회기간[0]->Value().toString("yyyy-MM-dd");
    const QString to = 조회기간[1]->Value().toString("yyyy-MM-dd");
    // Recorded in the period, or to be loaded in it. Only the fields the list reads are fetched: the rows
    // are held while the grid fills.
    const QString sql = "select " + kListFields + " from vw_화물오더 where (" + owners +
                        " and substr(기록시간,1,10) >= ? and substr(기록시간,1,10) <= ?) or (" + owners +
                        " and substr(상차요청일시,1,10) >= ? and substr(상차요청일시,1,10) <= ?)"
                        " order by " + freight::kOrderListOrder;
    // The parameters follow the placeholders: the owner values, from and to, and then the same
    // again for the loading-date half.
    QVariantList params = ownerParams;
    params << from << to;
    params += ownerParams;
    params << from << to;
    const QDateTime now = sys::Now();
    // One clock from a single `now` judges every row against the same instant.
    const freight::OrderStatusClock clock(now);
    db::Recordset rs = c.Query(sql, params);
    rs.SetForwardOnly();  // a row read into the grid is let go
    const int cols = sp->MaxCols();
    // The record count sizes the grid and places each row.
    const int total = rs.RecordCount();
    sp->SetMaxRows(total);
    // The keys are indexed by grid column, so a moved column still gets its own field.
    const std::vector<int> keys = freight::ListColumnKeys(*sp);
    const db::RowReader f(rs);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      // Each record goes on top of those before it: the first ends at the bottom.
      const int row = total - int(number);
      sp->SetText(0, row, QString::number(++number));
      int statusCol = 0;
      // The fields read more than once in a row.
      const QString loading = f["상차요청일시"].text(), vehicle = f["배차차량번호"].text();
      for (int col = 1; col <= cols; ++col) {
        QString v;
        switch (keys[size_t(col)]) {
          case 1: v = RecordedText(f["기록시간"].text()); break;
          // The status column is only remembered here and filled once the row's status is derived.
          case 2: statusCol = col; break;
          case 3: v = f["상차지"].text(); break;
          case 4: v = f["하차지"].text(); break;
          // A zero freight amount or fee is left blank instead of showing "0".
          case 5: if (const QString t = f["후불"].text(); text::Val(t) != 0) v = t; break;
          case 6: if (const QString t = f["수수료"].text(); text::Val(t) != 0) v = t; break;
          case 7: v = freight::PaymentKindText(f["인수"].text(), f["선착"].text()); break;
          case 8: v = f["차량톤수"].text(); break;
          case 9: v = f["중량"].text(); break;
          case 10: v = f["차종"].text(); break;
          case 11: v = freight::LoadKindText(f["적재구분"].text()); break;
          case 12: {
            // A request date that is no date counts as a later day, instead of ending the list.
            v = freight::ArrivalKindText(loading, f["하차요청일시"].text());
            if (v.isEmpty()) v = QStringLiteral("후착");
            break;
          }
          case 13: v = (f["화물정보1"].text() + " " + f["메모"].text()).trimmed(); break;
          case 14: v = vehicle; break;
          case 15: v = f["배차차주명"].text(); break;
          case 16: v = FormatPhoneNumber(f["배차차주연락번호"].text()); break;
          case 17: v = f["배차차량톤수"].text(); break;
          case 18: v = f["배차차종"].text(); break;
          case 19: v = f["입력자명"].text(); break;
          default: break;
        }
        // An empty value writes nothing, so that cell stays blank.
        if (!v.isEmpty()) sp->SetText(col, row, v);
      }
      // The order's serial is kept in column 1's tag, which LoadOrder and the grid handlers read
      // back.
      sp->SetCellTag(1, row, f["일련번호"].text().trimmed());
      // The status comes from the cancel flag, the dispatched vehicle and the loading time against
      // the shared clock. It colours the whole row.
      const freight::OrderStatus s = freight::DeriveOrderStatus(
          {f["화물취소"].text(), vehicle, loading}, clock, false);
      sp->Block(1, row, cols, row).ForeColor(grid::VbColor(freight::OrderStatusColor(s)));
      if (statusCol) sp->SetText(statusCol, row, freight::OrderStatusText(s));
      switch (s) {
        case freight::OrderStatus::Cancelled: ++cancelled; break;
        case freight::OrderStatus::Dispatched: ++dispatched; break;
        case freight::OrderStatus::Held: ++held; break;
        // Any status other than cancelled, dispatched or held counts as an open order.
        default: ++open; break;
      }
      ++all;
    }
    freight::ShowCount(상태판[2], all, true);
    freight::ShowCount(상태판[3], dispatched, true);
    freight::ShowCount(상태판[4], held, true);
    freight::ShowCount(상태판[5], cancelled, true);
    일반오더상태->setText(QString("일반오더 (%1)건").arg(open));
    배차완료상태->setText(QString("배차완료 (%1)건").arg(dispatched));
    화물취소상태->setText(QString("화물취소 (%1)건").arg(cancelled));
    오더보류상태->setText(QString("오더보류 (%1)건").arg(held));
    전체오더상태->setText(QString("전체오더 (%1)건").arg(all));
  });
  redraw.reset();
  // When Rule does not finish, focus and the entry panel are left as they were.
  if (!done) return;
  if (isVisible()) sp->setFocus();
  // The panel is reset with noFocus set, so the focus stays on the grid it just got.
  if (!keepEntry) 신규(false, true);
}

void frm화물정보입력::SaveGridLayout() { ::SaveGridLayout(*sp, kLayout); }

void frm화물정보입력::ResetGridLayout() {
  // When the reset is not done, nothing is reloaded. Otherwise the list is read again into the
  // reset layout and the entry panel is cleared.
  if (!::ResetGridLayout(this, *sp, *sp_org, kLayout)) return;
  불러오기(false);
}

void frm화물정보입력::WireListEvents() {
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { LoadOrder(col, row); });
  connect(sp, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    // Key codes 40 and 38 are the down and up arrows. The next or previous row is loaded as the
    // cursor moves.
    if (sp->MaxRows() < 1) return;
    const int row = sp->ActiveRow();
    if (keyCode == 40) {
      // Down loads the next row only when one exists. Up passes row - 1, which LoadOrder ignores
      // when it is 0.
      if (row + 1 <= sp->MaxRows()) LoadOrder(sp->ActiveCol(), row + 1);
      sp->setFocus();
    } else if (keyCode == 38) {
      LoadOrder(sp->ActiveCol(), row - 1);
    }
  });
  // Mouse-up saves the whole layout, which catches column moves. Width changes save only the
  // widths.
  connect(sp, &grid::Spread::MouseUp, this, [this](int, int, int, int) { SaveGridLayout(); });
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveGridWidths(*sp, kLayout); });
}

void frm화물정보입력::LoadOrder(int, int row) {
  // The header row carries column keys, not orders: it loads nothing.
  if (row < 1 || row > sp->MaxRows()) return;
  // The serial from the row's tag is put into 일련번호, and the query below reads it back from there.
  일련번호->setText(sp->CellTag(1, row).trimmed());
  orderLoading_ = true;
  // Cleared however the load ends, so that the arrival options work again afterwards.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{orderLoading_};
  Rule([this] {
    db::Recordset rs = freight::Db(gCentralDb).Query("select * from 화물오더 where 일련번호 = ?", {일련번호->text().trimmed()});
    if (!rs.IsEOF()) {
      // `t` reads one column of the record as text by its UTF-8 name.
      auto t = [&rs](const char* c) { return rs[QString::fromUtf8(c)].text(); };
      // A zero amount shows as an empty box, as in the list.
      auto amount = [](const QString& v) { return text::Val(v) != 0 ? v : QString(); };
      상차권역->SetText(t("상차권역"));
      상차지->SetText(t("상차지"));
      하차권역->SetText(t("하차권역"));
      하차지->SetText(t("하차지"));
      freight::SetRequestDateTime(t("상차요청일시"), 상차희망일, 상차시각, 상차분);
      freight::SetRequestDateTime(t("하차요청일시"), 하차희망일, 하차시각, 하차분);
      // A value outside a group's captions clears the group: the previous order's choice must not be
      // saved into this one.
      auto choose = [](OptionArray* group, const QString& caption) {
        if (!group->SelectCaption(caption)) group->ClearAll();
      };
      choose(톤수배열, t("차량톤수"));
      choose(차종배열, t("차종"));
      const int kind = static_cast<int>(text::Val(t("적재구분")));
      // Kinds 1 and 2 are kept. Any other stored value, for example 3, selects option 0.
      적재구분->SetValue(kind == 1 || kind == 2 ? kind : 0, true);
      choose(상하차배열, t("상하차방법"));
      // Each payment option is on only when its stored value is exactly 1.
      결제구분->SetValue(0, text::Val(t("인수")) == 1);
      결제구분->SetValue(1, text::Val(t("선착")) == 1);
      화물정보1->SetText(t("화물정보1"));
      후불->SetText(amount(t("후불")));
      수수료->SetText(amount(t("수수료")));
      메모->SetText(t("메모"));
      메모->SetForeColor(Qt::black);
      거래처명->SetText(t("거래처명"));
      연락처->SetText(t("연락처"));
    }
  });
  // The arrival options are recomputed from the dates now shown. This runs even when no order was
  // found.
  SetArrivalOptions();
}
