-- Monthly amounts per party, one row per party and month ('yyyy-mm'). 거래처명 is the party's name as
-- in 거래처정보 and follows a client's rename.
CREATE TABLE IF NOT EXISTS 월별금액 (
  거래처명 VARCHAR(100) NOT NULL DEFAULT '',
  년월 VARCHAR(7) NOT NULL DEFAULT '',
  매출금액 BIGINT NOT NULL DEFAULT 0,
  매입금액 BIGINT NOT NULL DEFAULT 0,
  입금액 BIGINT NOT NULL DEFAULT 0,
  출금액 BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_월별금액_거래처명 ON 월별금액 (거래처명, 년월);
