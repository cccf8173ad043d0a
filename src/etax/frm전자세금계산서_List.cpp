// The invoice list of the electronic tax-invoice screen and the live states the service reports for it.
#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <stdexcept>

#include "etax/frm전자세금계산서.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/SharedState.h"

namespace col = etax_col;
using namespace etax_colour;

namespace {

// The service is asked for the states of this many invoices at a time.
constexpr int kStatesPerCall = 10;

// 연동일자 as the list shows it: month-day hour:minute.
QString LinkedAtText(const QString& stored) {
  // An empty or blank stored value shows as an empty cell.
  const QString t = stored.trimmed();
  if (t.isEmpty()) return QString();
  // Each format is tried on the first 19 characters only, so a value with a longer tail can still
  // be read by the first format. Text that no format reads is shown as stored.
  for (const char* f : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-ddThh:mm:ss"}) {
    const QDateTime at = QDateTime::fromString(t.left(19), QString::fromLatin1(f));
    if (at.isValid()) return at.toString("MM-dd hh:mm");
  }
  return t;
}

}  // namespace

// Guarded by loading_ and a missing company database. During the refresh the window may be closed
// while events run. self is checked afterwards so nothing is touched on a destroyed form.
void frm전자세금계산서::sp_load() {
  // The refresh lets window events run: a second search waits for this one.
  if (loading_ || !gCompanyDb) return;
  loading_ = true;
  QPointer<frm전자세금계산서> self(this);
  RunWithErrorRule([this] {
    sp->SetMaxRows(0);
    sp->SetReDraw(false);
    QDate from = fndEday[0]->Value();
    const QDate to = fndEday[1]->Value();
    // Both sides are compared as text. The search start moves forward to the linking start date
    // only when linkStartDate_ has exactly 10 characters and parses as yyyy-MM-dd. The moved date
    // is also written back into the date box.
    if (linkStartDate_.size() == 10 && text::DateText(from) < linkStartDate_) {
      const QDate start = QDate::fromString(linkStartDate_, "yyyy-MM-dd");
      if (start.isValid()) {
        fndEday[0]->SetValue(start);
        from = start;
      }
    }
    QString sql = QStringLiteral("select * from 세금계산서 where eday >= ? and eday <= ?");
    // eday is stored as yyMMdd text, so both bounds are formatted the same way. Both ends are
    // inclusive.
    QVariantList params{from.toString("yyMMdd"), to.toString("yyMMdd")};
    const QString name = 검색거래처->Text();
    if (!name.isEmpty()) {
      // The typed name goes through db::LikeEscape and is matched anywhere in rightCompname. The
      // escape clause names the backslash as the escape character.
      sql += QStringLiteral(" and rightCompname like ? escape '\\'");
      params << "%" + db::LikeEscape(name) + "%";
    }
    sql += QStringLiteral(" order by eday desc, ID");
    // Rows are appended newest eday first, with ties ordered by ID. Each row is built by
    // AddInvoiceRow.
    for (db::Recordset rs = gCompanyDb->Query(sql, params); !rs.IsEOF(); rs.MoveNext()) AddInvoiceRow(rs);
    SumGridColumns(*sp, *spb);
    sp->SetReDraw(true);
    // Without a corporate number no states or balance are asked for. The rows stay as the database
    // gave them.
    if (gBaroCorpNum.isEmpty()) return;
    RefreshStates();
    QCoreApplication::processEvents();
    ShowServiceBalance();
    sp->setFocus();
  });
  if (!self) return;
  // Redraw is switched on here as well, in case the lambda ended before its own SetReDraw(true).
  sp->SetReDraw(true);
  loading_ = false;
}

void frm전자세금계산서::AddInvoiceRow(const db::Recordset& rs) {
  const QString email = rs["담당이메일"].text().trimmed();
  const QString eday = rs["eday"].text();
  const int r = sp->MaxRows() + 1;
  sp->SetMaxRows(r);

  QStringList v(col::Count + 1);
  // The century comes from today's year. For example, eday "AABBCC" with a current year starting
  // "20" becomes "20AA-BB-CC".
  v[col::날짜] = sys::Today().toString("yyyy").left(2) + eday.left(2) + "-" + eday.mid(2, 2) + "-" + eday.right(2);
  v[col::거래처명] = rs["rightCompname"].text();
  v[col::사업자명] = rs["rightCompname"].text();
  v[col::사업자번호] = rs["rightNumber"].text();
  v[col::담당자] = rs["계산서담당"].text();
  v[col::이메일] = rs["담당이메일"].text();
  v[col::품목] = rs["item1"].text();
  v[col::공급가] = rs["stotal"].text();
  v[col::세액] = rs["svat"].text();
  // 합계 is recomputed from stotal plus svat with no decimals rather than read. For example, 1000
  // and 100 give "1100".
  v[col::합계] = QString::number(text::Val(rs["stotal"].text()) + text::Val(rs["svat"].text()), 'f', 0);
  v[col::발생일자] = LinkedAtText(rs["연동일자"].text());
  v[col::주소] = rs["rightAddr"].text();
  v[col::업종] = rs["rightJongmok"].text();
  v[col::업태] = rs["rightUptae"].text();
  v[col::대표자명] = rs["rightUsername"].text();
  v[col::받는자사업자번호] = rs["rightNumber"].text();
  for (int k = 0; k < 4; ++k) {
    const QString n = QString::number(k + 1);
    v[col::Item1 + k] = rs["item" + n].text();
    v[col::cnt1 + k] = rs["cnt" + n].text();
    v[col::price1 + k] = rs["price" + n].text();
    v[col::money1 + k] = rs["money" + n].text();
    v[col::vat1 + k] = rs["vat" + n].text();
  }
  v[col::영수청구] = rs["spart"].text();
  v[col::비고] = rs["비고"].text();
  v[col::공급자사업자번호] = rs["leftNumber"].text();
  v[col::공급자명] = rs["leftCompname"].text();
  v[col::공급자업태] = rs["leftUptae"].text();
  v[col::공급자종목] = rs["leftJongmok"].text();
  v[col::공급자대표] = rs["leftUsername"].text();
  v[col::공급자주소] = rs["leftAddr"].text();
  v[col::Num] = rs["ID"].text();
  v[col::등록번호] = rs["바로빌코드"].text();
  // v holds Count + 1 entries, so index col::Count is valid. Every column from 날짜 through Count is
  // written.
  for (int c = col::날짜; c <= col::Count; ++c) sp->SetText(c, r, v[c]);
  sp->SetRowHeightUnits(r, gGridRowHeight > 0 ? gGridRowHeight : 18);

  // A purchase invoice names the company as the buyer: the company cannot issue it under its own number.
  const bool issuable = !email.isEmpty() && rs["gubun"].text().trimmed() == QStringLiteral("매출");
  // A row without an email or not marked 매출 gets the excluded colour and loses its check box. An
  // issuable row without a 바로빌코드 is tinted as unregistered.
  if (!issuable) {
    sp->Block(1, r, col::Count, r).ForeColor(kExcluded);
    TakeCheckBoxAway(r);
  } else if (rs["바로빌코드"].text().trimmed().isEmpty()) {
    sp->Block(1, r, col::Count, r).BackColor(kUnregistered);
  }
}

// The cell becomes locked static text and is emptied, so IsChecked can no longer report it as
// ticked.
void frm전자세금계산서::TakeCheckBoxAway(int row) {
  sp->Cell(col::선택, row)
      .CellType(grid::CellType::StaticText)
      .TypeHAlign(grid::HAlign::Center)
      .TypeVAlign(grid::VAlign::Center)
      .Lock(true);
  sp->SetText(col::선택, row, QString());
}

// Only rows holding a key are asked about, in batches. For example, 23 keyed rows give calls of 10
// and 10, both letting events run, then a last call of 3 that does not.
void frm전자세금계산서::RefreshStates() {
  QCoreApplication::processEvents();
  QList<int> rows;
  QStringList keys;
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    const QString key = sp->GetText(col::등록번호, r).trimmed();
    if (key.isEmpty()) continue;
    rows << r;
    keys << key;
    if (keys.size() == kStatesPerCall) {
      AskStates(rows, keys, true);
      rows.clear();
      keys.clear();
    }
  }
  if (!keys.isEmpty()) AskStates(rows, keys, false);
}

void frm전자세금계산서::AskStates(const QList<int>& rows, const QStringList& keys, bool letEventsRun) {
  sp->SetReDraw(false);
  // Each call names only its own invoices; the answers come in the order of the keys.
  const QList<std::shared_ptr<etax::TaxInvoiceState>> states =
      ti_->GetTaxInvoiceStates(etax::BaroCertKey(), gBaroCorpNum, keys);
  // rows and keys are parallel, so the i-th state belongs to rows[i]. Events are processed twice
  // per row only for full batches.
  for (int i = 0; i < rows.size(); ++i) {
    if (letEventsRun) {
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
    }
    // A shorter answer leaves the rest of the batch without a state.
    if (i >= states.size()) break;
    if (states[i]) WriteState(rows[i], *states[i]);
  }
  sp->SetReDraw(true);
}

// The tax office states 4, 5 and 3 take precedence, then a key of 수기작성. Every case except the last
// one takes the row's check box away, so such a row can no longer be ticked for issuing.
void frm전자세금계산서::WriteState(int row, const etax::TaxInvoiceState& state) {
  static const QColor kRed(255, 0, 0), kTeal(0, 128, 128);
  QString text;
  QColor colour;
  bool final = true;
  if (state.NTSSendState == 4) {
    text = QStringLiteral("국세청 전송완료");
    colour = kRed;
  } else if (state.NTSSendState == 5) {
    text = QStringLiteral("국세청 전송실패");
    colour = kRed;
  } else if (state.NTSSendState == 3) {
    text = QStringLiteral("국세청 전송중");
  } else if (sp->GetText(col::등록번호, row).trimmed() == QStringLiteral("수기작성")) {
    // An invoice written by hand directly at the service.
    text = QStringLiteral("바로빌 직접작성");
    colour = kTeal;
  } else {
    // A code missing from the table yields an empty text, because QHash::value returns a
    // default-constructed QString.
    text = BaroStateText(QString::number(state.BaroBillState));
    final = false;
  }
  sp->SetText(col::발행상태, row, text);
  if (colour.isValid()) sp->Cell(col::발행상태, row).ForeColor(colour);
  if (final) TakeCheckBoxAway(row);
}

// The service's state codes map to display texts. Several codes share one text, for example 3030
// and 3040.
QString frm전자세금계산서::BaroStateText(const QString& code) {
  static const QHash<QString, QString> texts = {
      {"2010", "미개봉"},
      {"2012", "승인완료"},
      {"2013", "진행중 자체취소"},
      {"2014", "진행중 국세청 전송을 위해 강제승인 또는 취소됨"},
      {"3011", "발행완료"},
      {"3012", "발행거부"},
      {"3013", "발행중 자체취소"},
      {"3014", "발행중 국세청 전송을 위해 강제승인 또는 취소됨"},
      {"3030", "발행취소중"},
      {"3040", "발행취소중"},
      {"3032", "취소거부"},
      {"3042", "취소거부"},
      {"3033", "발행후 자체취소"},
      {"3034", "발행후 국세청 전송을 위해 강제승인 또는 취소됨"},
      {"4012", "승인거부"},
      {"5013", "자체취소"},
      {"5031", "발행취소"},
      {"5041", "발행취소"},
  };
  return texts.value(code);
}

// A row without a key counts as not registered and needs no call.
bool frm전자세금계산서::IsAlreadyRegistered(int row) {
  const QString key = sp->GetText(col::등록번호, row).trimmed();
  if (key.isEmpty()) return false;
  const auto states = ti_->GetTaxInvoiceStates(etax::BaroCertKey(), gBaroCorpNum, {key});
  // Without an answer nobody can tell whether issuing again would issue twice.
  if (states.isEmpty() || !states.first())
    throw std::runtime_error(QStringLiteral("바로빌 서비스가 계산서의 상태를 알려주지 않았습니다. (%1)").arg(key).toStdString());
  // Any state code above 1000 counts as already registered. For example, 2010 (미개봉) returns true.
  return states.first()->BaroBillState > 1000;
}
