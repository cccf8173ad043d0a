#include "freight_entry/ShipperOrderInquiry.h"

#include "freight_entry/FreightOrder.h"
#include "platform/grid/Spread.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/SharedState.h"

namespace freight {

namespace {

struct ColumnDesign {
  const char* header;
  double width;  // 0: the grid's standard width
  grid::HAlign align;
};
constexpr grid::HAlign L = grid::HAlign::Left, C = grid::HAlign::Center, R = grid::HAlign::Right;
const ColumnDesign kDesign[kInquiryColumns] = {
    {"입력일시", 19.12, C}, {"거래처명", 15.58, L}, {"사업자번호", 13.33, C}, {"연락처", 11.75, L},
    {"핸드폰번호", 11.75, L}, {"운행상태", 0, C},   {"상차지", 17.25, L},     {"하차지", 17.25, L},
    {"운송료", 12, R},        {"포인트", 12, R},    {"운송구분", 0, C},       {"차량톤수", 6.75, C},
    {"차종", 0, C},           {"화물구분", 0, C},   {"하차구분", 0, C},       {"화물정보", 34.25, L},
    {"차량번호", 10.25, C},   {"차주명", 8.5, C},   {"차주연락처", 13.58, L}, {"톤수", 7.37, C},
    {"차종", 8.75, C},        {"입력자", 0, C},
};

QString AmountText(const QString& v) { return text::Val(v) != 0 ? QString::number(qint64(text::Val(v))) : QString(); }

}  // namespace

void SetUpInquiryColumns(grid::Spread& sp) {
  sp.SetMaxCols(kInquiryColumns);
  for (int c = 1; c <= kInquiryColumns; ++c) {
    const ColumnDesign& d = kDesign[c - 1];
    sp.SetText(c, 0, QString::fromUtf8(d.header));
    sp.SetCellTag(c, 0, QString::number(c));
    if (d.width > 0) sp.SetColWidthUnits(c, d.width);
    sp.Block(c, -1, c, -1).TypeHAlign(d.align);
  }
  sp.Block(9, -1, 10, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true);
}

bool ListShipperOrders(grid::Spread& sp, const InquiryFilter& f, const QDateTime& now) {
  sp.SetMaxRows(0);
  sp.SetReDraw(false);
  const bool done = RunWithErrorRule([&] {
    db::Connection& c = Db(gCentralDb);
    if (c.Query("select 화주아이디 from 화주아이디 where 회사아이디 = ?", {gCompanyId}).IsEOF()) return;
    QString sql = "select * from vw_화주오더 where 작성회사아이디 = ?";
    QVariantList params{gCompanyId};
    if (f.state == Confirmation::Confirmed) sql += " and 주선사확인 = 1";
    else if (f.state == Confirmation::Unconfirmed) sql += " and 주선사확인 = 0";
    const QString from = f.from.toString("yyyy-MM-dd"), to = f.to.toString("yyyy-MM-dd");
    sql += " and ((substr(기록시간,1,10) >= ? and substr(기록시간,1,10) <= ?)"
           " or (substr(상차요청일시,1,10) >= ? and substr(상차요청일시,1,10) <= ?))";
    params << from << to << from << to;
    if (!f.clientName.isEmpty()) {
      sql += " and 화주거래처명 like ? escape '\\'";
      params << "%" + db::LikeEscape(f.clientName) + "%";
    }
    if (!f.businessNumber.isEmpty()) {
      sql += " and replace(사업자번호,'-','') like ? escape '\\'";
      params << "%" + db::LikeEscape(f.businessNumber) + "%";
    }
    sql += " order by 수정일시, 기록시간";
    db::Recordset rs = c.Query(sql, params);
    const int cols = sp.MaxCols();
    int number = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      sp.SetMaxRows(sp.MaxRows() + 1);
      sp.InsertRows(1, 1);
      sp.SetText(0, 1, QString::number(++number));
      int statusCol = 0;
      for (int col = 1; col <= cols; ++col) {
        const QString key = sp.CellTag(col, 0);
        const int k = key.toInt();
        QString v;
        switch (QString::number(k) == key ? k : 0) {
          case 1: v = rs["기록시간"].text(); break;
          case 2: v = rs["거래처명"].text(); break;
          case 3: v = rs["사업자번호"].text(); break;
          case 4: v = rs["전화번호"].text(); break;
          case 5: v = FormatPhoneNumber(rs["휴대폰"].text()); break;
          case 6: statusCol = col; break;
          case 7: v = rs["상차지"].text(); break;
          case 8: v = rs["하차지"].text(); break;
          case 9: v = AmountText(rs["후불"].text()); break;
          case 10: v = AmountText(rs["수수료"].text()); break;
          case 11: v = PaymentKindText(rs["인수"].text(), rs["선착"].text()); break;
          case 12: v = rs["차량톤수"].text(); break;
          case 13: v = rs["차종"].text(); break;
          case 14: v = LoadKindText(rs["적재구분"].text()); break;
          case 15:
            // A missing or unreadable date counts as a later day.
            v = ArrivalKindText(rs["상차요청일시"].text(), rs["하차요청일시"].text());
            if (v.isEmpty()) v = QStringLiteral("후착");
            break;
          case 16: v = (rs["화물정보1"].text() + " " + rs["메모"].text()).trimmed(); break;
          case 17: v = rs["배차차량번호"].text(); break;
          case 18: v = rs["배차차주명"].text(); break;
          case 19: v = FormatPhoneNumber(rs["배차차주연락번호"].text()); break;
          case 20: v = rs["배차차량톤수"].text(); break;
          case 21: v = rs["배차차종"].text(); break;
          case 22: v = rs["입력자명"].text(); break;
          default: break;
        }
        if (!v.isEmpty()) sp.SetText(col, 1, v);
      }
      const OrderStatus s =
          DeriveOrderStatus({rs["화물취소"].text(), rs["배차차량번호"].text(), rs["상차요청일시"].text()}, now, false);
      sp.Block(1, 1, cols, 1).ForeColor(grid::VbColor(OrderStatusColor(s)));
      if (statusCol) sp.SetText(statusCol, 1, OrderStatusText(s));
      sp.SetCellTag(1, 1, rs["일련번호"].text().trimmed());
    }
  });
  sp.SetReDraw(true);
  if (sp.isVisible()) sp.setFocus();
  return done;
}

}  // namespace freight
