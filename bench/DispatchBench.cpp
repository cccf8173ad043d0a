// Saving a new dispatch record on the embedded engine (numbering, master data, rate, the receipt row and
// its link, in one transaction), on an empty day and on a day that already holds 500 records, beside a
// floor: the same writes by a plain C sequence on libsqlite3 (statements prepared once, values bound,
// one transaction), against its own copy of the same catalog. Processor time.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "BenchCommon.h"
#include "dispatch/DispatchStore.h"
#include "shell/Database.h"

namespace {

// The fixed key a new record is first inserted under, before its number is known; both sides
// delete any row with it, insert under it and then rename that row to the real key.
const QString kProvisional = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// The same record for every save; the plain side binds its amounts as the integers 150000 and
// 120000 instead of these texts.
DispatchRecord Record() {
  DispatchRecord r;
  r.날짜 = "2024-03-15";
  r.매출처 = "대한물류";
  r.차량번호 = "서울12가3456";
  r.상차지 = "부산";
  r.하차지 = "서울";
  r.품목 = "철강";
  r.매출금액 = "150000";
  r.매입금액 = "120000";
  r.입금일 = "2024-03-15";
  r.입금액 = "150000";
  return r;
}

// A catalog made by the program, with `existing` records of the day saved by the program.
QString MakeCatalog(const QTemporaryDir& dir, const QString& name, int existing) {
  // Both sides build their catalog with the program's own CreateCatalog and SaveDispatchRecord, so
  // they start from the same schema and the same rows of the day.
  const QString file = dir.filePath(name);
  auto c = db::Connection::Open("sqlite:" + file);
  CreateCatalog(*c, "company");
  const dispatch::SaveContext ctx{kProvisional, "kim", "김", "2024-03-15 10:00:00"};
  for (int i = 0; i < existing; ++i) dispatch::SaveDispatchRecord(*c, {Record(), {}, 0, 0}, ctx);
  return file;
}

// state.range(0) is the count of records already saved that day (0 or 500); each iteration saves
// one more, so the day keeps growing while the benchmark runs.
void BM_SaveNewRecord(benchmark::State& state) {
  QTemporaryDir dir;
  auto c = db::Connection::Open("sqlite:" + MakeCatalog(dir, "company.db", int(state.range(0))));
  const DispatchRecord r = Record();
  const dispatch::SaveContext ctx{kProvisional, "kim", "김", "2024-03-15 10:00:00"};
  for (auto _ : state) {
    // A key is "20240315-" plus four digits, 13 characters; any other length marks the run failed.
    if (dispatch::SaveDispatchRecord(*c, {r, {}, 0, 0}, ctx).key.size() != 13) state.SkipWithError("no key");
  }
}

// The floor's statements, prepared once on its connection.
class Plain {
 public:
  // Opens the catalog read-write without creating it; the busy timeout makes a locked database
  // wait up to 15 s instead of failing at once.
  explicit Plain(const QString& file) {
    sqlite3_open_v2(file.toUtf8().constData(), &h_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(h_, 15000);
  }
  // Every cached statement is finalized before the close, since a connection with unfinalized
  // statements stays open.
  ~Plain() {
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    sqlite3_close(h_);
  }
  // Runs a statement with its values; the first column of its first row as text (empty for none).
  QByteArray Run(const char* sql, std::initializer_list<QVariant> values) {
    // The cache is keyed by the address of the SQL literal, not its text; the reference lets
    // prepare fill the cached slot the first time that literal is seen.
    sqlite3_stmt*& st = statements_[sql];
    if (!st) sqlite3_prepare_v2(h_, sql, -1, &st, nullptr);
    int i = 0;
    for (const QVariant& v : values) {
      ++i;
      // An invalid QVariant binds NULL, int and qint64 bind as integers, anything else as UTF-8
      // text that SQLITE_TRANSIENT copies, because the buffer dies at the end of its branch.
      if (!v.isValid()) {
        sqlite3_bind_null(st, i);
      } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        sqlite3_bind_int64(st, i, v.toLongLong());
      } else {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      }
    }
    QByteArray first;
    // A single step: for a query it yields the first row, for a write it runs the statement and
    // yields no row, so the result is empty.
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
      first = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
    // Resetting and clearing the bindings leaves the statement ready for its next call with no
    // value left over from this one.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return first;
  }
  // The rowid of the last insert on this connection; used below right after the receipt insert.
  qint64 LastRow() const { return sqlite3_last_insert_rowid(h_); }
  // Unlike Run, only an int binds as an integer here; every other value, qint64 included, binds as
  // text.
  bool Exists(const char* sql, std::initializer_list<QVariant> values) {
    sqlite3_stmt*& st = statements_[sql];
    if (!st) sqlite3_prepare_v2(h_, sql, -1, &st, nullptr);
    int i = 0;
    for (const QVariant& v : values) {
      const QByteArray t = v.toString().toUtf8();
      if (v.typeId() == QMetaType::Int) sqlite3_bind_int64(st, ++i, v.toLongLong());
      else sqlite3_bind_text(st, ++i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    // True when the query returns at least one row; the row itself is not read.
    const bool row = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return row;
  }

 private:
  sqlite3* h_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

// The save's writes and look-ups for a new record, in the program's order.
QString PlainSave(Plain& db, const DispatchRecord& r) {
  const QString now = "2024-03-15 10:00:00", date = r.날짜;
  // IMMEDIATE takes the write lock at the start of the transaction rather than at its first write.
  db.Run("BEGIN IMMEDIATE", {});
  db.Run("delete from 배차일보 where 일련번호 = ?", {kProvisional});
  const qint64 vehicle = db.Exists("select 차량번호 from 차량정보 where 차량번호 = ?", {r.매입처}) ? 1 : 0;
  db.Run("INSERT INTO 배차일보 (일련번호, 날짜, 매출처, 매입처, 차량번호, 차량여부, 상차지, 하차지, 차량톤수, 차종, 중량, "
         "품목, 비고, 차량연락처, 매출금액, 매입금액, 매출부가세, 매입부가세, 착불금, 수수료, 보관료, 입력자, 입금일, 출금일, "
         "입금액, 출금액, 예금주, 인수증, 메모, 완결여부, 길이, 입금일련번호, 출금일련번호, 은행명, 계좌번호, 상차일자, "
         "하차일자, 작성자, 작성시각) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
         "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {kProvisional, date, r.매출처, r.매입처, r.차량번호, vehicle, r.상차지, r.하차지, r.차량톤수, r.차종, r.중량, r.품목, r.비고,
          r.차량연락처, qint64(150000), qint64(120000), qint64(0), qint64(0), qint64(0), qint64(0), qint64(0), r.입력자, r.입금일,
          r.출금일, qint64(150000), qint64(0), r.예금주, r.인수증, r.메모, qint64(0), r.길이, QVariant(), QVariant(), r.은행명,
          r.계좌번호, r.상차일자, r.하차일자, QStringLiteral("kim"), now});
  // The number: the day's counter, and past every key of the day already taken.
  db.Run("select 날짜 from 배차일보 where 일련번호 = ?", {kProvisional});
  // The first save of a day creates its counter at 1; each later one adds 1.
  db.Run("INSERT INTO 배차일보번호 (날짜, 마지막번호) VALUES (?, 1) ON CONFLICT (날짜) DO UPDATE SET 마지막번호 = "
         "배차일보번호.마지막번호 + 1",
         {date});
  qint64 n = db.Run("select 마지막번호 from 배차일보번호 where 날짜 = ?", {date}).toLongLong();
  // For example "2024-03-15" gives the prefix "20240315-".
  const QString prefix = QString(date).remove('-') + '-';
  // The highest key already taken that day, found within prefix0000 to prefix9999.
  const QByteArray top = db.Run("select 일련번호 from 배차일보 where 일련번호 >= ? and 일련번호 <= ? "
                                "order by 일련번호 desc limit 1",
                                {prefix + "0000", prefix + "9999"});
  // For example "20240315-0500" gives 500; an empty day gives 0.
  const qint64 used = top.isEmpty() ? 0 : top.mid(prefix.size()).toLongLong();
  // When the counter does not pass the taken keys, for example n = 1 and used = 500, n becomes 501
  // and is stored, so the next save continues from there.
  if (used >= n) db.Run("update 배차일보번호 set 마지막번호 = ? where 날짜 = ?", {n = used + 1, date});
  // 501 gives "0501", so the key is "20240315-0501".
  const QString key = prefix + QString::number(n).rightJustified(4, '0');
  // Moves the inserted row from the provisional key to its real one.
  db.Run("update 배차일보 set 일련번호 = ? where 일련번호 = ?", {key, kProvisional});
  // The names the record brings.
  if (!db.Exists("select 거래처명 from 거래처정보 where 거래처명 = ?", {r.매출처}))
    db.Run("insert into 거래처정보 (거래처명, 거래처구분, 부가세사용) values (?, ?, 1)", {r.매출처, qint64(0)});
  // A known vehicle has its phone and bank details overwritten; an unknown one is inserted.
  if (db.Exists("select 차량번호 from 차량정보 where 차량번호 = ?", {r.차량번호}))
    db.Run("update 차량정보 set 전화번호 = ?, 은행명 = ?, 계좌번호 = ? where 차량번호 = ?", {r.차량연락처, r.예금주, r.계좌번호, r.차량번호});
  else
    db.Run("insert into 차량정보 (차량번호, 전화번호, 부가세사용, 차량구분, 은행명, 계좌번호) values (?, ?, 1, 1, ?, ?)",
           {r.차량번호, r.차량연락처, r.예금주, r.계좌번호});
  // Kinds 1, 2 and 3 stand for the loading place, the unloading place and the item; each name is
  // inserted only when absent for its kind.
  const QString names[3] = {r.상차지, r.하차지, r.품목};
  for (int kind = 1; kind <= 3; ++kind)
    if (!db.Exists("select 명칭 from 발지착지품목 where 구분 = ? and 명칭 = ?", {kind, names[kind - 1]}))
      db.Run("insert into 발지착지품목 (구분, 명칭) values (?, ?)", {qint64(kind), names[kind - 1]});
  // The rate.
  if (db.Exists("select 일련번호 from 단가표 where 거래처명 = ? and 상차지 = ? and 하차지 = ? and 품목 = ?",
                {r.매출처, r.상차지, r.하차지, r.품목}))
    db.Run("update 단가표 set 매출금액 = ?, 매입금액 = ? where 거래처명 = ? and 상차지 = ? and 하차지 = ? and 품목 = ?",
           {qint64(150000), qint64(120000), r.매출처, r.상차지, r.하차지, r.품목});
  else
    db.Run("insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) values (?, ?, ?, ?, ?, ?)",
           {r.매출처, r.상차지, r.하차지, r.품목, qint64(150000), qint64(120000)});
  // The receipt row and its link.
  db.Run("select 입금결제번호, 출금결제번호 from 배차일보 where 일련번호 = ?", {key});
  // The receipt row, with its month taken from the date, for example "2024-03".
  db.Run("INSERT INTO 수불자료 (날짜, 배차월, 구분, 거래처명, 수금구분, 금액, 메모, 처리자아이디, 처리자명) "
         "VALUES (?, ?, ?, ?, 2, ?, ?, ?, ?)",
         {r.입금일, date.left(7), qint64(0), r.매출처, qint64(150000), date + " 배차", QStringLiteral("kim"), QStringLiteral("김")});
  // The receipt's rowid is linked to the record; this must come right after the receipt insert,
  // because LastRow reads the latest insert.
  db.Run("UPDATE 배차일보 SET 입금일련번호 = ? where 일련번호 = ?", {db.LastRow(), key});
  db.Run("COMMIT", {});
  return key;
}

// The floor gets its own file built the same way, so neither side sees the other's writes.
void BM_PlainSave(benchmark::State& state) {
  QTemporaryDir dir;
  Plain db(MakeCatalog(dir, "plain.db", int(state.range(0))));
  const DispatchRecord r = Record();
  for (auto _ : state) {
    if (PlainSave(db, r).size() != 13) state.SkipWithError("no key");
  }
}

// Arg(0) and Arg(500) name the runs "/0" and "/500", the names the pairs in main look up; MinTime
// keeps each repetition going for at least half a second.
BENCHMARK(BM_SaveNewRecord)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PlainSave)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

// Both pairs set cpuTime, so the table compares the processor time of this process.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::RunAndReport(argc, argv,
                             {{"saving a new dispatch record, an empty day", "BM_SaveNewRecord/0", "BM_PlainSave/0",
                               "the same writes by a plain C sequence on libsqlite3", false, true},
                              {"saving a new dispatch record, a day of 500 records", "BM_SaveNewRecord/500",
                               "BM_PlainSave/500", "the same writes by a plain C sequence on libsqlite3", false, true}});
}
