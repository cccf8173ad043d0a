-- The daily dispatch report: one row per trip. 일련번호 is 'yyyymmdd-nnnn' (the record's date and its
-- sequence within that date); while a save is numbering it the row stands under the workstation's
-- provisional key (32 hexadecimal digits), inside that save's transaction only.
CREATE TABLE IF NOT EXISTS 배차일보 (
  일련번호 VARCHAR(32) NOT NULL PRIMARY KEY,
  날짜 VARCHAR(10) NOT NULL DEFAULT '',
  매출처 VARCHAR(100) NOT NULL DEFAULT '',
  매입처 VARCHAR(100) NOT NULL DEFAULT '',
  차량번호 VARCHAR(50) NOT NULL DEFAULT '',
  차량여부 INTEGER NOT NULL DEFAULT 0,
  상차지 VARCHAR(300) NOT NULL DEFAULT '',
  하차지 VARCHAR(300) NOT NULL DEFAULT '',
  차량톤수 VARCHAR(50) NOT NULL DEFAULT '',
  차종 VARCHAR(50) NOT NULL DEFAULT '',
  중량 VARCHAR(50) NOT NULL DEFAULT '',
  품목 VARCHAR(100) NOT NULL DEFAULT '',
  비고 VARCHAR(300) NOT NULL DEFAULT '',
  차량연락처 VARCHAR(50) NOT NULL DEFAULT '',
  매출금액 BIGINT NOT NULL DEFAULT 0,
  매입금액 BIGINT NOT NULL DEFAULT 0,
  매출부가세 BIGINT NOT NULL DEFAULT 0,
  매입부가세 BIGINT NOT NULL DEFAULT 0,
  착불금 BIGINT NOT NULL DEFAULT 0,
  수수료 BIGINT NOT NULL DEFAULT 0,
  보관료 BIGINT NOT NULL DEFAULT 0,
  입력자 VARCHAR(100),
  입금일 VARCHAR(10),
  출금일 VARCHAR(10),
  입금액 BIGINT,
  출금액 BIGINT,
  예금주 VARCHAR(100),
  인수증 VARCHAR(10) NOT NULL DEFAULT '',
  메모 VARCHAR(300),
  완결여부 INTEGER NOT NULL DEFAULT 0,
  길이 VARCHAR(50),
  입금일련번호 BIGINT,
  출금일련번호 BIGINT,
  작성자 VARCHAR(50),
  작성시각 VARCHAR(19),
  수정자 VARCHAR(50),
  수정시각 VARCHAR(19),
  은행명 VARCHAR(100),
  계좌번호 VARCHAR(100),
  상차일자 VARCHAR(10),
  하차일자 VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_배차일보_날짜 ON 배차일보 (날짜);
CREATE INDEX IF NOT EXISTS ix_배차일보_입금일련번호 ON 배차일보 (입금일련번호);
CREATE INDEX IF NOT EXISTS ix_배차일보_출금일련번호 ON 배차일보 (출금일련번호);

-- The last sequence number handed out for each date. The numbering takes this row's lock for the rest
-- of its save, so two workstations numbering the same date wait for each other instead of colliding.
CREATE TABLE IF NOT EXISTS 배차일보번호 (
  날짜 VARCHAR(10) NOT NULL PRIMARY KEY,
  마지막번호 INTEGER NOT NULL DEFAULT 0
);

-- The rate of a client, route and goods: the amounts of the latest save with both amounts set.
CREATE TABLE IF NOT EXISTS 단가표 (
  일련번호 IDENTITY_PK,
  거래처명 VARCHAR(100) NOT NULL DEFAULT '',
  상차지 VARCHAR(300) NOT NULL DEFAULT '',
  하차지 VARCHAR(300) NOT NULL DEFAULT '',
  품목 VARCHAR(100) NOT NULL DEFAULT '',
  매출금액 BIGINT NOT NULL DEFAULT 0,
  매입금액 BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_단가표_키 ON 단가표 (거래처명, 상차지, 하차지, 품목);

-- The names the entry lists offer: 구분 1 loading places, 2 unloading places, 3 goods.
CREATE TABLE IF NOT EXISTS 발지착지품목 (
  구분 SMALLINT NOT NULL,
  명칭 VARCHAR(300) NOT NULL,
  거래처명 VARCHAR(100) NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_발지착지품목_구분_명칭 ON 발지착지품목 (구분, 명칭);
