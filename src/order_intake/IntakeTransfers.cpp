#include "order_intake/IntakeTransfers.h"

#include "dispatch/DispatchStore.h"
#include "platform/sys/Sys.h"
#include "shell/SharedState.h"

namespace intake {

namespace {

// The intake columns a dispatch record takes, under the same names; the texts and then how each is read.
const QStringList kCopiedColumns = {"날짜",   "매출처", "매입처",   "차량번호", "차량여부", "상차지",
                                    "하차지", "차량톤수", "차종",   "중량",     "품목",     "비고",
                                    "차량연락처", "매출금액", "매입금액", "착불금", "수수료", "입력자"};
bool IsNumberColumn(const QString& col) {
  return col == "차량여부" || col == "매출금액" || col == "매입금액" || col == "착불금" || col == "수수료";
}

QVariantList CopiedValues(const db::Recordset& intake) {
  QVariantList values;
  for (const QString& col : kCopiedColumns) {
    if (IsNumberColumn(col))
      values << intake[col].toInt64();
    else
      values << db::NotNull(intake[col].text());
  }
  return values;
}

// The marks of a SET list or a VALUES list.
QString Marks(qsizetype n) {
  QStringList marks;
  for (qsizetype i = 0; i < n; ++i) marks << "?";
  return marks.join(", ");
}

QString Assignments(const QStringList& cols) {
  QStringList sets;
  for (const QString& col : cols) sets << col + " = ?";
  return sets.join(", ");
}

QString Trimmed(const db::Recordset& rs, const char* col) { return rs[QString::fromUtf8(col)].text().trimmed(); }

// A settled side has its 10-character date; a record marked complete is settled as a whole.
bool IsSettled(const db::Recordset& dispatch) {
  return Trimmed(dispatch, "입금일").size() == 10 || Trimmed(dispatch, "출금일").size() == 10 ||
         dispatch["완결여부"].num() == 1;
}

// The copied columns that a settlement of the record holds: those of each settled side, and the vehicle
// flag with the purchase party.
QStringList SettledColumns(const db::Recordset& record) {
  if (record.IsEOF()) return {};
  const dispatch::SettledSides settled = dispatch::SettledSidesOf(record);
  QStringList held;
  if (settled.receipt) held << dispatch::ReceiptSideColumns();
  if (settled.payment) held << dispatch::PaymentSideColumns() << "차량여부";
  return held;
}

// The intake record to pass on under the key; none (at its end) when it is missing or cancelled, a
// cancelled order being neither dispatched nor offered to vehicles.
db::Recordset ReadTransferable(db::Connection& c, const QString& key, TransferRun& run) {
  db::Recordset r = c.Query("select * from 화주배차일보 where 일련번호 = ?", {key});
  if (!r.IsEOF() && r["삭제"].num() == 1) {
    ++run.cancelled;
    r.Move(-1);
  }
  return r;
}

void InsertDispatchRecord(db::Connection& c, const db::Recordset& intake, const TransferContext& ctx) {
  // What a new record has beyond the copied values: no VAT, storage fee, settlement, memo or links yet.
  const QStringList extra = {"매출부가세", "매입부가세", "보관료", "입금일", "출금일", "입금액", "출금액",
                             "예금주",     "인수증",     "메모",   "완결여부", "작성자", "작성시각"};
  const QVariantList extraValues = {0, 0, 0, "", "", 0, 0, "", "", "", 0, ctx.loginId, ctx.now};
  const QStringList cols = QStringList{"일련번호"} + kCopiedColumns + extra;
  c.Execute("INSERT INTO 배차일보 (" + cols.join(", ") + ") VALUES (" + Marks(cols.size()) + ")",
            QVariantList{ctx.provisionalKey} + CopiedValues(intake) + extraValues);
}

}  // namespace

TransferContext TransferContext::Current() {
  return {dispatch::ProvisionalKey(), gLoginId, gUserName, gUserPhone, gCompanyId,
          sys::Now().toString("yyyy-MM-dd HH:mm:ss")};
}

TransferRun TransferToDispatch(db::Connection& c, const QStringList& keys, const TransferContext& ctx) {
  TransferRun run;
  db::Transaction t(c);
  // A record an interrupted run left under this workstation's key goes first.
  c.Execute("delete from 배차일보 where 일련번호 = ?", {ctx.provisionalKey});
  for (const QString& key : keys) {
    const db::Recordset intake = ReadTransferable(c, key, run);
    if (intake.IsEOF()) continue;
    const QString link = Trimmed(intake, "배차전표");
    if (!link.isEmpty()) {
      // A side that a settlement holds keeps its party and amounts: the settlement was made of them.
      const db::Recordset record = c.Query("select * from 배차일보 where 일련번호 = ?", {link});
      const QStringList held = SettledColumns(record);
      QStringList cols{"수정자", "수정시각"};
      QVariantList values{ctx.loginId, ctx.now};
      const QVariantList copied = CopiedValues(intake);
      bool differs = false;
      for (int i = 0; i < kCopiedColumns.size(); ++i) {
        const QString& col = kCopiedColumns[i];
        if (!held.contains(col)) {
          cols << col;
          values << copied[i];
        } else if (copied[i].toString() != record[col].text()) {
          differs = true;
        }
      }
      c.Execute("UPDATE 배차일보 SET " + Assignments(cols) + " WHERE 일련번호 = ?", values << link);
      if (differs) run.keptSettled << key;
    } else {
      InsertDispatchRecord(c, intake, ctx);
      const QString number = dispatch::usp_배차일보저장(c, ctx.provisionalKey);
      c.Execute("UPDATE 화주배차일보 SET 배차전표 = ? where 일련번호 = ?", {number, key});
    }
    run.done << key;
  }
  t.Commit();
  return run;
}

TransferRun UndoTransferToDispatch(db::Connection& c, const QStringList& keys, const TransferContext& ctx) {
  TransferRun run;
  db::Transaction t(c);
  for (const QString& key : keys) {
    const db::Recordset intake = c.Query("select 배차전표 from 화주배차일보 where 일련번호 = ?", {key});
    const QString link = Trimmed(intake, "배차전표");
    if (intake.IsEOF() || link.isEmpty()) continue;
    const db::Recordset record = c.Query(
        "select 입금일, 출금일, 완결여부, 입금일련번호, 출금일련번호 from 배차일보 where 일련번호 = ?", {link});
    if (!record.IsEOF() && IsSettled(record)) {
      run.refusal = "입금 또는 출금이 처리된 배차일보(" + link + ")입니다.\n배차일보취소를 하실 수 없습니다.";
      break;
    }
    // The dispatch report's own delete: its receipt and payment rows and every link to it go too.
    dispatch::DeleteDispatchRecord(c, link, record["입금일련번호"].toInt64(), record["출금일련번호"].toInt64(),
                                   ctx.provisionalKey);
    c.Execute("UPDATE 화주배차일보 SET 배차전표 = NULL where 일련번호 = ?", {key});
    run.done << key;
  }
  t.Commit();
  return run;
}

QString usp_화물정보저장(db::Connection& central, const QString& provisionalKey, const QString& date) {
  return dispatch::NumberOnDate(central, "화물정보", provisionalKey, date);
}

QString RequestTime(const QString& stored) {
  const QStringList parts = stored.trimmed().split(',');
  if (parts.size() != 3) return {};
  return parts[0] + " " + parts[1] + ":" + parts[2];
}

QString CargoSummary(const QString& goods, const QString& weight, const QString& kind) {
  QStringList parts;
  for (const QString& p : {goods, weight, kind})
    if (!p.isEmpty()) parts << p;
  return parts.join(',');
}

namespace {

// The columns a posting takes from the intake record on every run, in order, and their values.
const QStringList kPostedColumns = {"상차지", "상차권역", "하차지", "하차권역", "차량톤수", "차종", "품목", "중량",
                                    "화물정보1", "화물정보2", "후불", "착불", "수수료", "수신번호", "수신자명"};
QVariantList PostedValues(const db::Recordset& r, const TransferContext& ctx) {
  auto text = [&r](const char* col) { return db::NotNull(r[QString::fromUtf8(col)].text()); };
  return {text("상차지"), "", text("하차지"), "", text("차량톤수"), text("차종"), text("품목"), text("중량"),
          CargoSummary(text("품목"), text("중량"), text("차종")), text("메모"), r["매입금액"].toInt64(),
          r["착불금"].toInt64(), r["수수료"].toInt64(), db::NotNull(ctx.userPhone), db::NotNull(ctx.userName)};
}

// NULL for no requested time.
QVariant TimeValue(const QString& time) { return time.isNull() ? QVariant(QMetaType(QMetaType::QString)) : time; }

}  // namespace

TransferRun TransferToFreightInfo(db::Connection& central, db::Connection& company, const QStringList& keys,
                                  const TransferContext& ctx) {
  TransferRun run;
  QStringList inserted;  // the new postings, withdrawn again when their links cannot be kept
  db::Transaction centralUnit(central);
  db::Transaction companyUnit(company);
  // A posting an interrupted run left under this workstation's key goes first.
  central.Execute("delete from 화물정보 where 일련번호 = ?", {ctx.provisionalKey});
  for (const QString& key : keys) {
    const db::Recordset r = ReadTransferable(company, key, run);
    if (r.IsEOF()) continue;
    if (!Trimmed(r, "비고").isEmpty() || !Trimmed(r, "차량번호").isEmpty() || !Trimmed(r, "매입처").isEmpty()) {
      run.refusal = "이미 차량이 지정된 내용이므로 화물오더로 등록 하실 수 없습니다.";
      break;
    }
    const QString loading = RequestTime(r["상차일"].text()), unloading = RequestTime(r["하차일"].text());
    const QString link = Trimmed(r, "화물전표");
    if (!link.isEmpty()) {
      const db::Recordset posting = central.Query("select 배차차량번호 from 화물정보 where 일련번호 = ?", {link});
      if (!Trimmed(posting, "배차차량번호").isEmpty()) {
        run.refusal = "이미 차량이 지정된 내용이므로 수정하실 수 없습니다.";
        break;
      }
      // A malformed time leaves the posting's requested time as it was.
      QStringList cols = kPostedColumns;
      QVariantList values = PostedValues(r, ctx);
      for (const auto& [col, time] : {std::pair{"상차요청일시", loading}, std::pair{"하차요청일시", unloading}}) {
        if (time.isNull()) continue;
        cols << QString::fromUtf8(col);
        values << time;
      }
      cols << "수정자명" << "수정일시";
      values << db::NotNull(ctx.userName) << ctx.now << link;
      central.Execute("UPDATE 화물정보 SET " + Assignments(cols) + " WHERE 일련번호 = ?", values);
      run.done << key;
      continue;
    }
    const db::Recordset own = company.Query("select 사용자상호, 전화번호 from 주선사정보 where 기본사용자 = 1");
    const QString ownName = Trimmed(own, "사용자상호"), ownPhone = Trimmed(own, "전화번호");
    const QStringList cols = QStringList{"일련번호", "작성회사아이디", "작성회사명", "작성아이디", "작성회사연락처",
                                         "주선사아이디", "주선사명", "상차요청일시", "하차요청일시", "적재구분",
                                         "상하차방법", "운임구분", "입력자명", "입력자전화번호"} +
                             kPostedColumns;
    const QVariantList values =
        QVariantList{ctx.provisionalKey, db::NotNull(ctx.companyId), db::NotNull(ownName), db::NotNull(ctx.loginId),
                     db::NotNull(ownPhone), db::NotNull(ctx.companyId), db::NotNull(ownName), TimeValue(loading),
                     TimeValue(unloading), 0, "", 0, db::NotNull(ctx.userName), db::NotNull(ctx.userPhone)} +
        PostedValues(r, ctx);
    central.Execute("INSERT INTO 화물정보 (" + cols.join(", ") + ") VALUES (" + Marks(cols.size()) + ")", values);
    const QString number = usp_화물정보저장(central, ctx.provisionalKey, ctx.now.left(10));
    inserted << number;
    company.Execute("UPDATE 화주배차일보 SET 화물전표 = ? where 일련번호 = ?", {number, key});
    run.done << key;
  }
  // The postings go first: the links name them. When the links are lost after all, the new postings
  // are withdrawn so that posting again does not offer the same order twice.
  centralUnit.Commit();
  try {
    companyUnit.Commit();
  } catch (const db::Error&) {
    for (const QString& number : inserted) {
      try {
        central.Execute("delete from 화물정보 where 일련번호 = ?", {number});
      } catch (const db::Error&) {
      }
    }
    throw;
  }
  return run;
}

}  // namespace intake
