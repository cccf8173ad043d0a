-- Freight information posted from a member company's order intake log: one row per intake record
-- (화주배차일보.화물전표 names it). A new row stands under the workstation's provisional key (32
-- hexadecimal digits) until it is numbered 'yyyymmdd-nnnn' on the day of posting. 배차차량번호 is filled
-- by the service when a vehicle takes the posting; from then on the intake log no longer rewrites it.
-- 상차요청일시/하차요청일시 are 'yyyy-mm-dd hh:mm' text, 수정일시 'yyyy-mm-dd hh:mm:ss' from the program.
CREATE TABLE IF NOT EXISTS 화물정보 (
  일련번호 VARCHAR(40) NOT NULL PRIMARY KEY,
  작성회사아이디 VARCHAR(50) NOT NULL DEFAULT '',
  작성회사명 VARCHAR(100) NOT NULL DEFAULT '',
  작성아이디 VARCHAR(50) NOT NULL DEFAULT '',
  작성회사연락처 VARCHAR(50) NOT NULL DEFAULT '',
  주선사아이디 VARCHAR(50) NOT NULL DEFAULT '',
  주선사명 VARCHAR(100) NOT NULL DEFAULT '',
  상차권역 VARCHAR(50) NOT NULL DEFAULT '',
  상차지 VARCHAR(300) NOT NULL DEFAULT '',
  하차권역 VARCHAR(50) NOT NULL DEFAULT '',
  하차지 VARCHAR(300) NOT NULL DEFAULT '',
  상차요청일시 VARCHAR(16),
  하차요청일시 VARCHAR(16),
  차량톤수 VARCHAR(50) NOT NULL DEFAULT '',
  차종 VARCHAR(50) NOT NULL DEFAULT '',
  품목 VARCHAR(100) NOT NULL DEFAULT '',
  중량 VARCHAR(100) NOT NULL DEFAULT '',
  적재구분 INTEGER NOT NULL DEFAULT 0,
  상하차방법 VARCHAR(50) NOT NULL DEFAULT '',
  화물정보1 VARCHAR(400) NOT NULL DEFAULT '',
  화물정보2 TEXT,
  운임구분 INTEGER NOT NULL DEFAULT 0,
  후불 BIGINT NOT NULL DEFAULT 0,
  착불 BIGINT NOT NULL DEFAULT 0,
  수수료 BIGINT NOT NULL DEFAULT 0,
  수신번호 VARCHAR(50) NOT NULL DEFAULT '',
  수신자명 VARCHAR(100) NOT NULL DEFAULT '',
  입력자명 VARCHAR(100) NOT NULL DEFAULT '',
  입력자전화번호 VARCHAR(50) NOT NULL DEFAULT '',
  수정자명 VARCHAR(100),
  수정일시 VARCHAR(19),
  배차차량번호 VARCHAR(50)
);

-- The last sequence handed out for each posting day. The numbering takes this row's lock for the rest
-- of its transaction, so two workstations posting on the same day wait for each other.
CREATE TABLE IF NOT EXISTS 화물정보번호 (
  날짜 VARCHAR(10) NOT NULL PRIMARY KEY,
  마지막번호 INTEGER NOT NULL DEFAULT 0
);
