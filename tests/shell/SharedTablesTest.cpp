// The tables several screens share: each is created by the catalog scripts on both engines, takes a row
// with Korean text, gives it back by its key, and refuses a second row under a key that must be unique.
#include <gtest/gtest.h>

#include "support/TestDatabases.h"
#include "shell/Database.h"

using testing_support::EngineName;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// Creates both catalogs with CreateCatalog on the chosen engine, so each test starts from the full
// scripted schema. On PostgreSQL the test is skipped when no server is available.
class SharedTables : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs_ = std::make_unique<TestDatabases>(GetParam());
    central_ = db::Connection::Open(dbs_->Create("central"));
    company_ = db::Connection::Open(dbs_->Create("company"));
    CreateCatalog(*central_, "central");
    CreateCatalog(*company_, "company");
  }
  // Any catalog name other than "central" gives the company connection.
  db::Connection& On(const char* catalog) { return QString::fromUtf8(catalog) == "central" ? *central_ : *company_; }

  std::unique_ptr<TestDatabases> dbs_;
  db::ConnectionPtr central_, company_;
};

struct RowCase {
  const char* catalog;
  const char* table;
  const char* insert;    // one row; the first value is the key
  QVariantList values;
  // Used to read the row back by values.first(), so it must be the first column of the insert.
  const char* keyColumn;
  const char* textColumn;  // a Korean text column read back
  // When true, running the same insert again must throw db::Error.
  bool uniqueKey;
};

TEST_P(SharedTables, EachTableStoresAndReadsARowByItsKey) {
  // A 2000-syllable memo checks that the memo column keeps long Korean text whole.
  const QString longMemo = QString(QStringLiteral("가")).repeated(2000);
  // The amounts 12345678901 and 3000000000 are beyond 32 bits. The sms text is 200 copies of one
  // Hangul syllable.
  const RowCase cases[] = {
      {"central", "차량관리",
       "insert into 차량관리 (전화번호, 차량번호, 소속회사, 기사명, 활동상태, chk통장사본, 최초등록일자, C2DM)"
       " values (?, ?, ?, ?, ?, ?, ?, ?)",
       {QStringLiteral("01012345678"), QStringLiteral("서울12가3456"), QStringLiteral("ACME"),
        QStringLiteral("홍길동"), QStringLiteral("임시회원"), 1, QStringLiteral("2026-03-15 10:00:00"),
        QStringLiteral("")},
       "전화번호", "기사명", true},
      {"central", "우편번호",
       "insert into 우편번호 (SEQ, ZIPCODE, SIDO, GUGUN, DONG, RI, BLDG, BUNJI) values (?, ?, ?, ?, ?, ?, ?, ?)",
       {7, QStringLiteral("08590"), QStringLiteral("서울"), QStringLiteral("금천구"), QStringLiteral("가산동"),
        QStringLiteral(""), QStringLiteral("대륭테크노타운"), QStringLiteral("123-4")},
       "SEQ", "DONG", true},
      {"central", "우편주소", "insert into 우편주소 (SIDO, GUGUN, DONG, 삭제가능) values (?, ?, ?, ?)",
       {QStringLiteral("경기"), QStringLiteral("수원시"), QStringLiteral("영통동"), 1}, "SIDO", "DONG", false},
      {"company", "하루메모", "insert into 하루메모 (날짜, 메모) values (?, ?)",
       {QStringLiteral("2026-03-15"), longMemo}, "날짜", "메모", true},
      {"company", "수불자료",
       "insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 수금구분, 금액, 메모, 메모2, 처리자아이디, 처리자명)"
       " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
       {QStringLiteral("2026-03-15"), QStringLiteral("2026-02"), 1, QStringLiteral("대한물류"), 2,
        Q_INT64_C(12345678901), QStringLiteral("운송료 지급"), QStringLiteral("메모 둘"), QStringLiteral("kim"),
        QStringLiteral("김철수")},
       "날짜", "거래처명", false},
      {"company", "화주배차일보",
       "insert into 화주배차일보 (일련번호, 날짜, 매출처, 상차일, 매출금액, 차량여부, 작성자)"
       " values (?, ?, ?, ?, ?, ?, ?)",
       {QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("2026-03-15"), QStringLiteral("대한물류"),
        QStringLiteral("2026-03-16,09,30"), Q_INT64_C(3000000000), 1, QStringLiteral("")},
       "일련번호", "매출처", true},
      {"company", "차량정보",
       "insert into 차량정보 (차량번호, 기사명, 위수탁시작, 부가세사용, 차량구분, 설치일자) values (?, ?, ?, ?, ?, ?)",
       {QStringLiteral("경기90바1234"), QStringLiteral("이순신"), QStringLiteral("2026-01-01"), 1, 1,
        QStringLiteral("2026-03-15")},
       "차량번호", "기사명", true},
      {"company", "cid사용자리스트", "insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자, 메모) values (?, ?, ?, ?, ?)",
       {QStringLiteral("0212345678"), QStringLiteral("주선사"), QStringLiteral("대한물류"), QStringLiteral("박과장"),
        QStringLiteral("")},
       "수신번호", "업체명", false},
      {"company", "sms수발신내역",
       "insert into sms수발신내역 (일련번호, 수신시각, 구분, 발신번호, 수신번호, 문자내용) values (?, ?, ?, ?, ?, ?)",
       {QStringLiteral("20260315140501-0001"), QStringLiteral("2026-03-15 14:05"), QStringLiteral("수신"),
        QStringLiteral("01055556666"), QStringLiteral("0212345678"), QString(200, QChar(0xAC00))},
       "일련번호", "문자내용", true},
  };
  for (const RowCase& c : cases) {
    // Names the table in any failure inside this iteration.
    SCOPED_TRACE(c.table);
    db::Connection& conn = On(c.catalog);
    const QString table = QString::fromUtf8(c.table);
    const QString key = QString::fromUtf8(c.keyColumn);
    const QString text = QString::fromUtf8(c.textColumn);
    ASSERT_NO_THROW(conn.Execute(QString::fromUtf8(c.insert), c.values));
    // Exactly one row is expected, so each case's key value must be new to the freshly created
    // catalog.
    db::Recordset rs = conn.Query("select * from " + table + " where " + key + " = ?", {c.values.first()});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[key].text(), c.values.first().toString());
    // The inserted value of the text column, wherever it stood in the insert's column list.
    const QString insert = QString::fromUtf8(c.insert);
    // Takes the text between the first '(' and the next ')', splits it on commas and strips
    // spaces. For "insert into 하루메모 (날짜, 메모) values" this gives [날짜, 메모], so 메모 is at index 1 and
    // is compared with values[1].
    const QStringList columns =
        insert.section('(', 1, 1).section(')', 0, 0).split(',', Qt::SkipEmptyParts).replaceInStrings(" ", "");
    const qsizetype at = columns.indexOf(text);
    ASSERT_GE(at, 0);
    // Both sides are compared as text, so numeric and string columns are checked the same way.
    EXPECT_EQ(rs[text].text(), c.values.at(at).toString());
    if (c.uniqueKey) {
      EXPECT_THROW(conn.Execute(insert, c.values), db::Error);
    }
  }
}

TEST_P(SharedTables, AmountsKeepWholeWonBeyond32Bits) {
  // 98765432100 is beyond the 32-bit range, and sum must still return it exactly.
  company_->Execute("insert into 수불자료 (날짜, 구분, 거래처명, 금액) values (?, ?, ?, ?)",
                    {QStringLiteral("2026-03-15"), 0, QStringLiteral("대한물류"), Q_INT64_C(98765432100)});
  EXPECT_EQ(company_->Scalar("select sum(금액) from 수불자료 where 거래처명 = ?", {QStringLiteral("대한물류")})
                .toInt64(),
            Q_INT64_C(98765432100));
}

TEST_P(SharedTables, ReceiptRowsAreNumberedOnInsertWithTheirDefaults) {
  company_->Execute("insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 금액) values (?, ?, ?, ?, ?)",
                    {QStringLiteral("2026-03-15"), QStringLiteral("2026-03"), 0, QStringLiteral("가"), 1000});
  // 일련번호 is not named in the insert; the database assigns it, and LastInsertId returns it. The
  // later row gets the larger number, which is also the table's maximum.
  const qint64 first = company_->LastInsertId();
  company_->Execute("insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 금액) values (?, ?, ?, ?, ?)",
                    {QStringLiteral("2026-03-15"), QStringLiteral("2026-03"), 1, QStringLiteral("나"), 2000});
  const qint64 second = company_->LastInsertId();
  EXPECT_GT(first, 0);
  EXPECT_GT(second, first);
  EXPECT_EQ(company_->Scalar("select MAX(일련번호) as vNum from 수불자료").toInt64(), second);
  db::Recordset rs = company_->Query("select * from 수불자료 where 일련번호 = ?", {first});
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["거래처명"].text(), "가");
  // 수금구분 was not named in the insert, so 2 is its default.
  EXPECT_EQ(rs["수금구분"].num(), 2);
}

TEST_P(SharedTables, RowsInsertedWithFewColumnsTakeTheDefaultsTheReadersExpect) {
  // The dispatch save's vehicle and member copies and the intake insert name only some columns.
  company_->Execute("insert into 차량정보 (차량번호, 전화번호, 부가세사용, 차량구분, 은행명, 계좌번호) values (?, ?, 1, 1, ?, ?)",
                    {QStringLiteral("서울80사1111"), QStringLiteral("01099998888"), QStringLiteral("국민 홍길동"),
                     QStringLiteral("123-45")});
  db::Recordset v = company_->Query("select * from 차량정보 where 차량번호 = ?", {QStringLiteral("서울80사1111")});
  // Columns the copies leave out read back as 0 for flags and kinds and as NULL for dates and
  // addresses.
  EXPECT_EQ(v["운송구분"].num(), 0);
  EXPECT_TRUE(v["위수탁시작"].isNull());
  EXPECT_TRUE(v["주소1"].isNull());

  central_->Execute("insert into 차량관리 (전화번호, 차량번호, 소속회사, 은행명, 계좌번호) values (?, ?, ?, ?, ?)",
                    {QStringLiteral("01099998888"), QStringLiteral("서울80사1111"), QStringLiteral("ACME"),
                     QStringLiteral("국민"), QStringLiteral("123-45")});
  db::Recordset m = central_->Query("select * from 차량관리 where 전화번호 = ?", {QStringLiteral("01099998888")});
  EXPECT_EQ(m["chk가입신청서"].num(), 0);
  EXPECT_TRUE(m["아이디"].isNull());

  company_->Execute("insert into 화주배차일보 (일련번호, 날짜, 매출처) values (?, ?, ?)",
                    {QStringLiteral("K1"), QStringLiteral("2026-03-15"), QStringLiteral("대한물류")});
  db::Recordset i = company_->Query("select * from 화주배차일보 where 일련번호 = ?", {QStringLiteral("K1")});
  // The intake row's unnamed 삭제 and 수수료 read 0, and 배차전표 reads as empty text.
  EXPECT_EQ(i["삭제"].num(), 0);
  EXPECT_TRUE(i["배차전표"].text().isEmpty());
  EXPECT_EQ(i["수수료"].num(), 0);
}

TEST_P(SharedTables, OneCallerNumberMayBelongToSeveralOwners) {
  const QString number = QStringLiteral("0212345678");
  const char* insert = "insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자, 메모) values (?, ?, ?, '', '')";
  company_->Execute(insert, {number, QStringLiteral("주선사"), QStringLiteral("대한물류")});
  company_->Execute(insert, {number, QStringLiteral("차량"), QStringLiteral("서울80사1111")});
  // 수신번호 is not unique, so one number keeps rows for two owners of different kinds.
  EXPECT_EQ(company_->Scalar("select count(*) from cid사용자리스트 where 수신번호 = ?", {number}).toInt64(), 2);
  db::Recordset rs = company_->Query("select * from cid사용자리스트 where 업체명 = ? and 구분 = '차량'",
                                     {QStringLiteral("서울80사1111")});
  ASSERT_EQ(rs.RecordCount(), 1);
  // 만난상황 is not named by the insert, but every row still carries it.
  EXPECT_TRUE(rs.HasField("만난상황"));
}

TEST_P(SharedTables, RegionViewOffersTheSearchColumns) {
  central_->Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 정렬순서) values (?, ?, ?, ?)",
                    {QStringLiteral("서울"), QStringLiteral("금천구"), QStringLiteral("가산동"), 5});
  central_->Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 삭제가능) values (?, ?, ?, 1)",
                    {QStringLiteral("서울"), QStringLiteral(""), QStringLiteral("가산디지털단지")});
  const QString word = QStringLiteral("서울금천");
  // "서울금천%" cannot match SIDO or GUGUN alone, so the match for 서울/금천구 must come from the view's
  // 간략검색어 or 검색어. The row with an empty city does not match.
  db::Recordset rs = central_->Query(
      "select SIDO, GUGUN, DONG, 정렬순서 from vw_우편주소 where SIDO like ? or GUGUN like ? or 간략검색어 like ?"
      " or 검색어 like ? order by 정렬순서 desc, SIDO, GUGUN, DONG",
      {word + "%", word + "%", "%" + word + "%", word + "%"});
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["DONG"].text(), "가산동");
  EXPECT_EQ(rs["정렬순서"].num(), 5);

  // Places are found by their three names; a city-less place has the empty city, not NULL.
  EXPECT_EQ(central_->Scalar("select count(*) from 우편주소 where SIDO = ? and GUGUN = ? and DONG = ?",
                             {QStringLiteral("서울"), QStringLiteral(""), QStringLiteral("가산디지털단지")})
                .toInt64(),
            1);
  // Both rows contain 가산. The row given 정렬순서 5 sorts first, ahead of the row inserted without it.
  db::Recordset both = central_->Query("select DONG from vw_우편주소 where 간략검색어 like ? order by 정렬순서 desc",
                                       {QStringLiteral("%가산%")});
  ASSERT_EQ(both.RecordCount(), 2);
  EXPECT_EQ(both["DONG"].text(), "가산동");
}

TEST_P(SharedTables, CreatingTheCatalogsAgainKeepsTheRows) {
  company_->Execute("insert into 하루메모 (날짜, 메모) values (?, ?)", {QStringLiteral("2026-03-15"), QStringLiteral("배차 메모")});
  central_->Execute("insert into 우편주소 (SIDO, GUGUN, DONG) values (?, ?, ?)",
                    {QStringLiteral("제주"), QStringLiteral("제주시"), QStringLiteral("노형동")});
  // Running the scripts again must not throw and must not drop the rows inserted above.
  ASSERT_NO_THROW(CreateCatalog(*central_, "central"));
  ASSERT_NO_THROW(CreateCatalog(*company_, "company"));
  EXPECT_EQ(company_->Scalar("select 메모 from 하루메모 where 날짜 = ?", {QStringLiteral("2026-03-15")}).text(),
            "배차 메모");
  // Only the one address inserted in this test shows through the view.
  EXPECT_EQ(central_->Scalar("select count(*) from vw_우편주소").toInt64(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, SharedTables, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
