-- Freight orders of the service: one row per order, written by the broker's entry screen and by the
-- shipper's own order screen. A new row stands under its workstation's provisional key (32 hexadecimal
-- digits) until the numbering gives it its final key 'yyyymmdd-nnnn'. The dispatch columns (배차...) are
-- filled by the service when a vehicle takes the order. Dates and times are text written by the program.
CREATE TABLE IF NOT EXISTS 화물오더 (
  일련번호 VARCHAR(40) NOT NULL PRIMARY KEY,
  작성회사아이디 VARCHAR(50) NOT NULL DEFAULT '',
  작성회사명 VARCHAR(100) NOT NULL DEFAULT '',
  작성아이디 VARCHAR(50) NOT NULL DEFAULT '',
  작성회사연락처 VARCHAR(50) NOT NULL DEFAULT '',
  작성구분 INTEGER NOT NULL DEFAULT 0,
  주선사아이디 VARCHAR(50) NOT NULL DEFAULT '',
  주선사명 VARCHAR(100) NOT NULL DEFAULT '',
  기록시간 VARCHAR(19),
  상차권역 VARCHAR(50) NOT NULL DEFAULT '',
  상차지 VARCHAR(200) NOT NULL DEFAULT '',
  상차지주소 VARCHAR(300),
  하차권역 VARCHAR(50) NOT NULL DEFAULT '',
  하차지 VARCHAR(200) NOT NULL DEFAULT '',
  하차지주소 VARCHAR(300),
  상차요청일시 VARCHAR(16),
  하차요청일시 VARCHAR(16),
  차량톤수 VARCHAR(20),
  차종 VARCHAR(20),
  상하차방법 VARCHAR(20),
  중량 VARCHAR(50),
  품목 VARCHAR(100),
  길이 VARCHAR(50),
  화물정보1 VARCHAR(300) NOT NULL DEFAULT '',
  화물정보2 VARCHAR(300),
  메모 VARCHAR(1000),
  메모2 VARCHAR(1000),
  적재구분 INTEGER NOT NULL DEFAULT 0,
  운임구분 INTEGER NOT NULL DEFAULT 0,
  후불 BIGINT NOT NULL DEFAULT 0,
  착불 BIGINT NOT NULL DEFAULT 0,
  수수료 BIGINT NOT NULL DEFAULT 0,
  포인트 BIGINT NOT NULL DEFAULT 0,
  인수 INTEGER NOT NULL DEFAULT 0,
  선착 INTEGER NOT NULL DEFAULT 0,
  거래처명 VARCHAR(100) NOT NULL DEFAULT '',
  입력자명 VARCHAR(100),
  연락처 VARCHAR(50),
  결제일 VARCHAR(10),
  계산서발행일 VARCHAR(10),
  수정자명 VARCHAR(100),
  수정일시 VARCHAR(19),
  화물취소 INTEGER NOT NULL DEFAULT 0,
  차주명 VARCHAR(100),
  은행계좌 VARCHAR(200),
  배차차량번호 VARCHAR(50),
  배차차주명 VARCHAR(100),
  배차차주연락번호 VARCHAR(50),
  배차차종 VARCHAR(20),
  배차차량톤수 VARCHAR(20),
  배차시간 VARCHAR(19),
  주선사확인 INTEGER NOT NULL DEFAULT 0,
  확인일자 VARCHAR(10),
  읽음 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_화물오더_거래처_기록 ON 화물오더 (거래처명, 기록시간);
CREATE INDEX IF NOT EXISTS ix_화물오더_거래처_상차 ON 화물오더 (거래처명, 상차요청일시);
CREATE INDEX IF NOT EXISTS ix_화물오더_작성회사 ON 화물오더 (작성회사아이디, 기록시간);

-- The last sequence handed out per day: the numbering takes this row's lock, so two workstations
-- numbering on the same day wait for each other instead of colliding.
CREATE TABLE IF NOT EXISTS 화물오더순번 (
  날짜 VARCHAR(8) NOT NULL PRIMARY KEY,
  순번 INTEGER NOT NULL DEFAULT 0
);

-- The broker's order list.
CREATE VIEW IF NOT EXISTS vw_화물오더 AS
  SELECT o.* FROM 화물오더 o;

-- The orders with the data of the shipper account that wrote them.
CREATE VIEW IF NOT EXISTS vw_화주오더 AS
  SELECT o.*, h.거래처명 AS 화주거래처명, CAST('' AS VARCHAR(20)) AS 사업자번호, h.전화번호 AS 전화번호,
         h.휴대폰 AS 휴대폰
    FROM 화물오더 o LEFT JOIN 화주아이디 h ON h.화주아이디 = o.작성아이디;

-- The memo of the day of each shipper account (one row per account and day).
CREATE TABLE IF NOT EXISTS 하루메모 (
  화주아이디 VARCHAR(50) NOT NULL,
  날짜 VARCHAR(10) NOT NULL,
  메모 VARCHAR(2000) NOT NULL DEFAULT '',
  PRIMARY KEY (화주아이디, 날짜)
);
