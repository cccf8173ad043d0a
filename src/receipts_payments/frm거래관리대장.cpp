/*
 * Builds the transaction ledger on PeriodReportScreen with two grids in one place: sp for clients,
 * forwarders and registered vehicles, one row per party, and sp1 for other vehicles, one row per
 * dispatch record. The 조회종별 combo picks the kind. SwitchLedgerKind shows the matching grid,
 * relabels sp's headings and reloads. LoadTransactionLedger builds one statement per kind from the
 * period that PeriodValues derives, fills the shown grid and sums it into spb. loading_ keeps the
 * combo filling in Form_Load from starting a load.
 */
#include "receipts_payments/frm거래관리대장.h"

#include <QComboBox>
#include <QCoreApplication>

#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/TransportView.h"

namespace {

const ScreenRightsKey kRightsKey("frm거래관리대장");
// The order sets the indices used throughout: 0 clients, 1 forwarders, 2 registered vehicles, 3
// other vehicles.
const QStringList kKinds = {"거래처", "주선사", "등록차량", "기타차량"};

// The correlated look-ups of a party's row (the party column is spliced from a fixed list, the values
// bound): its last invoice of the direction in the invoice window, the money of one kind in the months,
// and the last date of that money.
QString LastInvoice(const QString& gubun, const QString& side, const QString& party) {
  // gubun and side are spliced as text, and callers pass only literals. The two ? take the invoice
  // window as from, then to. With no invoice the column is null.
  return "(select t.eday from 세금계산서 t where t.eday >= ? and t.eday <= ? and t.gubun = '" + gubun + "' and t." +
         side + " = " + party + " order by t.eday desc limit 1)";
}
QString MonthsMoney(const QString& party, int kind) {
  // %2 is spliced as a number. The two ? take the first and last 'yyyy-mm' month, and coalesce
  // gives 0 when no money row matches.
  return QString("(select coalesce(sum(m.금액), 0) from 수불자료 m where m.거래처명 = %1 and m.배차월 >= ? and "
                 "m.배차월 <= ? and m.구분 = %2)")
      .arg(party)
      .arg(kind);
}
QString LastMoneyDate(const QString& party, int kind) {
  // coalesce yields an empty date text when no money row matches, so the cell shows blank rather
  // than null.
  return QString("(select coalesce(max(m.날짜), '') from 수불자료 m where m.거래처명 = %1 and m.배차월 >= ? and "
                 "m.배차월 <= ? and m.구분 = %2)")
      .arg(party)
      .arg(kind);
}

// Writes the freight, its VAT and the amount to settle into columns 5 to 7 of a row. The VAT is a tenth
// rounded half up; a negative freight (what is owed to a vehicle or a forwarder) mirrors a positive one.
void FreightCells(grid::Spread& g, int row, qint64 freight) {
  // With a freight of 12,345, the VAT is 1,234.5, rounded to 1,235, and the amount to settle is
  // 13,580.
  const qint64 vat = text::RoundHalfUpToInt(double(freight) / 10.0);
  g.SetText(5, row, QString::number(freight));
  g.SetText(6, row, QString::number(vat));
  g.SetText(7, row, QString::number(freight + vat));
}

// "bank/holder", or whichever of the two is not blank.
QString BankAndHolder(const QString& bank, const QString& holder) {
  // Blankness ignores whitespace, but the joined text keeps each part as given.
  const bool b = !bank.trimmed().isEmpty(), h = !holder.trimmed().isEmpty();
  if (b && h) return bank + "/" + holder;
  return b ? bank : h ? holder : QString();
}

void NumberColumns(grid::Spread& g) {
  // Both grids share this layout, with freight, VAT and settle in columns 5 to 7 and the money in
  // column 10.
  report::AmountColumns(g, 5, 7);
  report::AmountColumns(g, 10, 10);
}

}  // namespace

frm거래관리대장::frm거래관리대장()
    : PeriodReportScreen({.name = "frm거래관리대장",
                          .caption = QStringLiteral("거래관리대장"),
                          .rightsKey = kRightsKey,
                          .title = QStringLiteral("거래관리대장"),
                          .nameBox = QStringLiteral("compname"),
                          .layoutRows = false}) {
  // The kind selector sits in the panel strip. Any change of index switches the ledger kind, and
  // outside loading it also reloads.
  StripLabel("rLabel3", "조회종별", 11950, 135, 900);
  조회종별 = new QComboBox(SSPanel2);
  InStrip(조회종별, "조회종별", 12880, 135, 1400);
  connect(조회종별, &QComboBox::currentIndexChanged, this, [this](int) { SwitchLedgerKind(); });

  // The headings follow the columns that LoadTransactionLedger writes for kinds 0 to 2.
  // SwitchLedgerKind rewrites headings 1, 10 and 11 per kind.
  const char* heads[] = {"매출처명", "연락번호", "사업자번호", "계산서발행일자", "운송료", "부가세",
                         "정산대상액", "은행/예금주", "계좌번호", "입금액", "입금일자"};
  const double widths[] = {14.08, 11.75, 10.75, 11.75, 11, 11, 11, 14.5, 14.33, 11, 10};
  sp->SetMaxCols(11);
  for (int c = 1; c <= 11; ++c) {
    sp->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
    sp->SetColWidthUnits(c, widths[c - 1]);
  }
  NumberColumns(*sp);
  // sp1 is read-only, has twelve columns with a memo at the end, and stays hidden until kind 3 is
  // chosen.
  sp1 = ui::Named(new grid::Spread(backPanel), "sp1");
  sp1->SetOperationMode(grid::OperationMode::ReadOnly);
  const char* heads1[] = {"배차일자", "차량번호", "차량연락처", "인수증일자", "운송료", "부가세",
                          "정산대상액", "은행/예금주", "계좌번호", "출금액", "입/출금일자", "비고"};
  const double widths1[] = {10, 12.5, 11.33, 10.83, 11, 11, 11, 17.37, 14.75, 11, 10, 26.87};
  sp1->SetMaxCols(12);
  for (int c = 1; c <= 12; ++c) {
    sp1->SetText(c, 0, QString::fromUtf8(heads1[c - 1]));
    sp1->SetColWidthUnits(c, widths1[c - 1]);
  }
  NumberColumns(*sp1);
  sp1->hide();
  connect(sp1, &grid::Spread::DblClick, this, [this](int, int row) { OpenOtherVehicleTransport(row); });
}

void frm거래관리대장::Form_Load() {
  // The base load runs first so that sp has its geometry before sp1 is laid over it.
  PeriodReportScreen::Form_Load();
  sp1->SetMaxRows(0);
  sp1->setGeometry(sp->geometry());
  // clear, addItems and setCurrentIndex each fire currentIndexChanged. With loading_ set,
  // SwitchLedgerKind relabels but skips the load.
  loading_ = true;
  조회종별->clear();
  조회종별->addItems(kKinds);
  조회종별->setCurrentIndex(0);
  loading_ = false;
  // Both grids take their row height from sp's header row.
  const int header = sp->RowHeight(0);
  SizeRows(*sp, header);
  SizeRows(*sp1, header);
}

bool frm거래관리대장::OtherVehicles() const { return 조회종별->currentIndex() == 3; }

grid::Spread& frm거래관리대장::ShownList() const { return OtherVehicles() ? *sp1 : *sp; }

// sp1 is moved over sp on every layout, so whichever grid is shown fills the same area.
void frm거래관리대장::LayoutMore(int, int) {
  sp1->setGeometry(sp->geometry());
}

QString frm거래관리대장::NameListSql(const QString& text, QVariantList& params) const {
  return report::ClientNames(text, params);
}

void frm거래관리대장::PartyNameChanged() {
  // Name changes are ignored during loading. A blank name empties sp only, not sp1.
  if (loading_) return;
  if (업체명->Text().trimmed().isEmpty()) sp->SetMaxRows(0);
  ShowPartyNameList();
}

void frm거래관리대장::NameTaken() {
  for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
  LoadTransactionLedger();
}

void frm거래관리대장::SwitchLedgerKind() {
  const int kind = 조회종별->currentIndex();
  // The index is -1 while the combo is empty, for example during clear().
  if (kind < 0) return;
  const bool others = kind == 3;
  sp->setVisible(!others);
  sp1->setVisible(others);
  if (!others) {
    // The first heading names the party of kinds 0 to 2. Only clients have money in one direction,
    // so the other kinds read "입/출금".
    const char* first[] = {"매출처명", "거래처명", "차량번호"};
    sp->SetText(1, 0, QString::fromUtf8(first[kind]));
    sp->SetText(10, 0, kind == 0 ? "입금액" : "입/출금액");
    sp->SetText(11, 0, kind == 0 ? "입금일자" : "입/출금일자");
  }
  // The totals grid follows the shown grid's columns.
  MatchTotalsGridLayout(ShownList(), *spb);
  if (!loading_) LoadTransactionLedger();
}

frm거래관리대장::Period frm거래관리대장::PeriodValues() const {
  const QDate first = fndEday[0]->Value(), last = fndEday[1]->Value();
  QDate from = first, to = last;
  // The Day kind keeps the picks as they are. The Month kind widens picks of the 15th of one month
  // and the 10th of the next to the 1st of the first month and the last day of the second. The
  // Year kind takes 1 January to 31 December.
  if (Kind() == report::PeriodKind::Month) {
    from = QDate(first.year(), first.month(), 1);
    to = QDate(last.year(), last.month(), 1).addMonths(1).addDays(-1);
  } else if (Kind() == report::PeriodKind::Year) {
    from = QDate(first.year(), 1, 1);
    to = QDate(last.year(), 12, 31);
  }
  Period p;
  p.from = from.toString("yyyy-MM-dd");
  p.to = to.toString("yyyy-MM-dd");
  // left(7) of 'yyyy-MM-dd' gives the 'yyyy-MM' form that 배차월 is compared with.
  p.monthFrom = p.from.left(7);
  p.monthTo = p.to.left(7);
  // The invoices of the same days as the dispatch records: a month or a year kind takes the whole month
  // or year.
  p.invoiceFrom = from.toString("yyMMdd");
  p.invoiceTo = to.toString("yyMMdd");
  return p;
}

void frm거래관리대장::LoadTransactionLedger() {
  // Both grids are emptied whatever the kind, so a kind switch leaves no stale rows behind.
  sp->SetMaxRows(0);
  sp1->SetMaxRows(0);
  sp->SetReDraw(false);
  sp1->SetReDraw(false);
  const Period p = PeriodValues();
  const QString name = 업체명->TextVal();
  const QString like = "%" + db::LikeEscape(name) + "%";
  // Each pair is appended in the order its ? placeholders appear in the statement text.
  const QVariantList invoice = {p.invoiceFrom, p.invoiceTo}, months = {p.monthFrom, p.monthTo},
                     dates = {p.from, p.to};
  const int kind = 조회종별->currentIndex();
  QString sql;
  QVariantList params;
  // The side of a client (or forwarder) as the sales party: its freight, last issued invoice, receipts.
  auto salesSide = [&](int clientKind) {
    // The order follows the statement: the invoice window for LastInvoice, the months twice (money
    // sum, then last money date), then the dispatch dates of the where clause. clientKind is
    // spliced into 거래처구분.
    params << invoice << months << months << dates;
    return "select A.매출처 as 매출처, c.전화번호 as 전화번호, c.사업자번호 as 사업자번호, c.예금주 as 예금주, "
           "c.은행명 as 은행명, c.계좌번호 as 계좌번호, sum(A.매출금액 - A.보관료) as 운송료, " +
           LastInvoice("매출", "rightCompname", "A.매출처") + " as 계산서발행일, " + MonthsMoney("A.매출처", 0) +
           " as 입금액, " + LastMoneyDate("A.매출처", 0) +
           " as 입금일 from 배차일보 A inner join 거래처정보 c on A.매출처 = c.거래처명 "
           "where A.날짜 >= ? and A.날짜 <= ? and c.거래처구분 = " + QString::number(clientKind);
  };
  // Grouping by the party's detail columns, as well as its name, lets them be selected without
  // aggregates.
  const QString clientGroup = " group by A.매출처, c.전화번호, c.사업자번호, c.예금주, c.은행명, c.계좌번호";
  if (kind == 0) {
    sql = salesSide(0);
    if (!name.isEmpty()) {
      sql += " and A.매출처 like ? escape '\\'";
      params << like;
    }
    sql += clientGroup + " order by 매출처";
  } else if (kind == 1) {
    // The forwarder's sales side and purchase side, netted into one row.
    const QString sales = salesSide(1) + clientGroup;
    // The purchase side binds only invoice, months and dates, because its money date comes from
    // max(A.출금일) and not from LastMoneyDate.
    params << invoice << months << dates;
    // Freight and money are negated so that the outer sum nets the two sides. For example, sales
    // of 500,000 and purchases of 200,000 give 300,000.
    const QString purchases =
        "select A.매입처 as 매출처, c.전화번호, c.사업자번호, c.예금주, c.은행명, c.계좌번호, "
        "-sum(A.매입금액 - A.수수료) as 운송료, " + LastInvoice("매입", "leftCompname", "A.매입처") +
        " as 계산서발행일, -" + MonthsMoney("A.매입처", 1) +
        " as 입금액, max(A.출금일) as 입금일 from 배차일보 A inner join 거래처정보 c on A.매입처 = c.거래처명 "
        "where A.날짜 >= ? and A.날짜 <= ? and c.거래처구분 = 1 "
        "group by A.매입처, c.전화번호, c.사업자번호, c.예금주, c.은행명, c.계좌번호";
    // The name filter applies to the unioned rows, so it covers both sides. Its ? is appended
    // last, matching its place in the text.
    sql = "select 매출처, 전화번호, 사업자번호, 예금주, 은행명, 계좌번호, sum(운송료) as 운송료, "
          "max(계산서발행일) as 계산서발행일, sum(입금액) as 입금액, max(입금일) as 입금일 from (" +
          sales + " union all " + purchases + ") d where 1 = 1";
    if (!name.isEmpty()) {
      sql += " and 매출처 like ? escape '\\'";
      params << like;
    }
    sql += " group by 매출처, 전화번호, 사업자번호, 예금주, 은행명, 계좌번호 order by 매출처";
  } else if (kind == 2) {
    // Registered vehicles are those with 차량구분 0. Freight and money of 구분 1 are negated as on the
    // forwarder's purchase side.
    params << invoice << months << months << dates;
    sql = "select A.차량번호 as 매출처, v.전화번호 as 전화번호, v.사업자번호 as 사업자번호, v.예금주 as 예금주, "
          "v.은행명 as 은행명, v.계좌번호 as 계좌번호, -sum(A.매입금액 - A.수수료) as 운송료, " +
          LastInvoice("매입", "leftCompname", "A.차량번호") + " as 계산서발행일, -" + MonthsMoney("A.차량번호", 1) +
          " as 입금액, " + LastMoneyDate("A.차량번호", 1) +
          " as 입금일 from 배차일보 A inner join 차량정보 v on A.차량번호 = v.차량번호 "
          "where A.날짜 >= ? and A.날짜 <= ? and v.차량구분 = 0";
    if (!name.isEmpty()) {
      sql += " and A.차량번호 like ? escape '\\'";
      params << like;
    }
    sql += " group by A.차량번호, v.전화번호, v.사업자번호, v.예금주, v.은행명, v.계좌번호 order by 매출처";
  } else {
    // Other vehicles are not grouped and bind only the dates. Each dispatch record is one row,
    // ordered by date, serial and vehicle.
    params << dates;
    sql = "select A.차량번호 as 매출처, v.전화번호 as 전화번호, -(A.매입금액 - A.수수료) as 운송료, A.날짜 as 날짜, "
          "A.인수증 as 인수증, A.예금주 as 예금주2, A.계좌번호 as 계좌번호2, A.메모 as 메모2, A.은행명 as 은행명2, "
          "A.출금액 as 출금액, A.출금일 as 출금일 from 배차일보 A inner join 차량정보 v on A.차량번호 = v.차량번호 "
          "where A.날짜 >= ? and A.날짜 <= ? and v.차량구분 = 1";
    if (!name.isEmpty()) {
      sql += " and A.차량번호 like ? escape '\\'";
      params << like;
    }
    sql += " order by A.날짜, A.일련번호, A.차량번호";
  }
  RunWithErrorRule(
      [&] {
        for (db::Recordset rs = gCompanyDb->Query(sql, params); !rs.IsEOF(); rs.MoveNext()) {
          // The freight is read once for both branches, and FreightCells derives the VAT and the
          // amount to settle from it.
          const qint64 freight = rs["운송료"].toInt64();
          if (kind != 3) {
            const int r = AddRow(*sp);
            sp->SetText(1, r, rs["매출처"].text());
            sp->SetText(2, r, rs["전화번호"].text());
            sp->SetText(3, r, FormatBusinessNumber(rs["사업자번호"].text()));
            const QString eday = rs["계산서발행일"].text().trimmed();
            // A 'yymmdd' invoice date is shown as 'yy-mm-dd'. An empty value leaves column 4
            // blank.
            if (!eday.isEmpty()) sp->SetText(4, r, eday.left(2) + "-" + eday.mid(2, 2) + "-" + eday.mid(4, 2));
            FreightCells(*sp, r, freight);
            sp->SetText(8, r, BankAndHolder(rs["은행명"].text(), rs["예금주"].text()));
            sp->SetText(9, r, rs["계좌번호"].text());
            sp->SetText(10, r, QString::number(rs["입금액"].toInt64()));
            sp->SetText(11, r, rs["입금일"].text());
          } else {
            const int r = AddRow(*sp1);
            sp1->SetText(1, r, rs["날짜"].text());
            sp1->SetText(2, r, rs["매출처"].text());
            sp1->SetText(3, r, FormatPhoneNumber(rs["전화번호"].text()));
            sp1->SetText(4, r, rs["인수증"].text());
            FreightCells(*sp1, r, freight);
            sp1->SetText(8, r, rs["예금주2"].text());
            sp1->SetText(9, r, rs["계좌번호2"].text());
            sp1->SetText(10, r, rs["출금액"].text());
            sp1->SetText(11, r, rs["출금일"].text());
            // The memo and the bank name are joined with one space, so a row with neither still
            // holds a single space.
            sp1->SetText(12, r, rs["메모2"].text() + " " + rs["은행명2"].text());
          }
        }
        // The sums are taken after the last row, over whichever grid is shown.
        SumGridColumns(ShownList(), *spb);
      },
      ErrorTrap::Always);
  sp->SetReDraw(true);
  sp1->SetReDraw(true);
}

void frm거래관리대장::OpenPartyTransportStatus(int row) {
  if (row < 0 || row > sp->MaxRows()) return;
  // The row's first cell becomes active. The transport view opens for that party over the pickers'
  // dates as picked, not as widened by PeriodValues.
  sp->SetActiveCell(1, row);
  report::OpenPartyTransportView(sp->GetText(1, row).trimmed(), fndEday[0]->Value(), fndEday[1]->Value());
}

void frm거래관리대장::OpenOtherVehicleTransport(int row) {
  if (row < 1 || row > sp1->MaxRows()) return;
  // The vehicle number in column 2 is passed with an empty party, over the pickers' dates.
  shell::OpenTransportStatus(shell::kTransportOtherCaption, QString(), fndEday[0]->Value(), fndEday[1]->Value(),
                             sp1->GetText(2, row).trimmed());
}
