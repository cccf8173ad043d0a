-- The company's own titles of the order intake log's numbered columns (T<n> is the title of item n);
-- only the first row is read.
CREATE TABLE IF NOT EXISTS 주선사타이틀 (
  T1 VARCHAR(50),
  T2 VARCHAR(50),
  T3 VARCHAR(50),
  T4 VARCHAR(50),
  T5 VARCHAR(50),
  T6 VARCHAR(50),
  T7 VARCHAR(50),
  T8 VARCHAR(50),
  T9 VARCHAR(50),
  T10 VARCHAR(50),
  T11 VARCHAR(50),
  T12 VARCHAR(50),
  T13 VARCHAR(50),
  T14 VARCHAR(50),
  T15 VARCHAR(50),
  T16 VARCHAR(50),
  T17 VARCHAR(50),
  T18 VARCHAR(50),
  T19 VARCHAR(50),
  T20 VARCHAR(50),
  T21 VARCHAR(50),
  T22 VARCHAR(50),
  T23 VARCHAR(50),
  T24 VARCHAR(50),
  T25 VARCHAR(50)
);

-- The client ledger: one row per ledger entry of a client. A client's opening balance is a row dated
-- '1900-01-01'; the balance is the sum of 차변 - 대변 over its rows.
CREATE TABLE IF NOT EXISTS 거래처원장 (
  날짜 VARCHAR(10) NOT NULL DEFAULT '',
  거래처명 VARCHAR(100) NOT NULL DEFAULT '',
  순서 INTEGER NOT NULL DEFAULT 0,
  수금일 VARCHAR(10) NOT NULL DEFAULT '',
  적요 VARCHAR(200) NOT NULL DEFAULT '',
  차변 BIGINT NOT NULL DEFAULT 0,
  대변 BIGINT NOT NULL DEFAULT 0
);

CREATE INDEX IF NOT EXISTS ix_거래처원장_거래처명_날짜 ON 거래처원장 (거래처명, 날짜);
