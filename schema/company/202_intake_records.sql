-- The order intake log: one row per accepted order and vehicle. A new row stands under the
-- workstation's provisional key (32 hex digits) until it is numbered. 상차일/하차일 hold
-- 'yyyy-mm-dd,hh,mm'. 배차전표 and 화물전표 link to the dispatch record and the freight information made
-- from the row (NULL or '' while none); 삭제 = 1 marks a cancelled order.
CREATE TABLE IF NOT EXISTS 화주배차일보 (
  일련번호 VARCHAR(50) NOT NULL PRIMARY KEY,
  날짜 VARCHAR(10) NOT NULL DEFAULT '',
  매출처 VARCHAR(100),
  매입처 VARCHAR(100),
  차량번호 VARCHAR(50),
  상차지 VARCHAR(300),
  상차일 VARCHAR(20),
  하차지 VARCHAR(300),
  하차일 VARCHAR(20),
  차량톤수 VARCHAR(50),
  차종 VARCHAR(50),
  중량 VARCHAR(100),
  품목 VARCHAR(100),
  비고 VARCHAR(300),
  차량연락처 VARCHAR(50),
  운송료 BIGINT NOT NULL DEFAULT 0,
  매출금액 BIGINT NOT NULL DEFAULT 0,
  매입금액 BIGINT NOT NULL DEFAULT 0,
  착불금 BIGINT NOT NULL DEFAULT 0,
  수수료 BIGINT NOT NULL DEFAULT 0,
  메모 TEXT,
  차량대수 VARCHAR(10),
  입력자 VARCHAR(100),
  입력자전화 VARCHAR(50),
  처리자 VARCHAR(100),
  처리자전화 VARCHAR(50),
  차량여부 INTEGER NOT NULL DEFAULT 0,
  작성자 VARCHAR(50),
  삭제 INTEGER NOT NULL DEFAULT 0,
  배차전표 VARCHAR(50),
  화물전표 VARCHAR(50)
);
CREATE INDEX IF NOT EXISTS ix_화주배차일보_날짜 ON 화주배차일보 (날짜);
CREATE INDEX IF NOT EXISTS ix_화주배차일보_배차전표 ON 화주배차일보 (배차전표);
