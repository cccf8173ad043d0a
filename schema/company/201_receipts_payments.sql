-- Receipts (구분 0) and payments (구분 1) of money between the broker and its parties. 거래처명 is a
-- client's name or a vehicle number; 배차월 ('yyyy-mm', '' when none) is the dispatch month the money
-- settles, by which balances match it to dispatch records. Dispatch records link to a row by 일련번호.
CREATE TABLE IF NOT EXISTS 수불자료 (
  일련번호 IDENTITY_PK,
  날짜 VARCHAR(10) NOT NULL DEFAULT '',
  배차월 VARCHAR(7) NOT NULL DEFAULT '',
  구분 INTEGER NOT NULL DEFAULT 0,
  거래처명 VARCHAR(100) NOT NULL DEFAULT '',
  수금구분 INTEGER NOT NULL DEFAULT 2,
  금액 BIGINT NOT NULL DEFAULT 0,
  메모 TEXT,
  메모2 TEXT,
  처리자아이디 VARCHAR(50),
  처리자명 VARCHAR(100)
);
CREATE INDEX IF NOT EXISTS ix_수불자료_날짜 ON 수불자료 (날짜);
CREATE INDEX IF NOT EXISTS ix_수불자료_거래처명_배차월 ON 수불자료 (거래처명, 배차월);
