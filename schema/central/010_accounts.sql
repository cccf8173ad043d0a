-- Member companies of the service: where each company's own database is, its business details, its
-- virtual account and its membership of the electronic tax-invoice service.
CREATE TABLE IF NOT EXISTS 거래처 (
  회사아이디 VARCHAR(50) NOT NULL PRIMARY KEY,
  거래처명 VARCHAR(100) NOT NULL DEFAULT '',
  디비주소 VARCHAR(200) NOT NULL DEFAULT '',
  디비명 VARCHAR(100) NOT NULL DEFAULT '',
  디비아이디 VARCHAR(100) NOT NULL DEFAULT '',
  디비비밀번호 VARCHAR(200) NOT NULL DEFAULT '',
  전화번호 VARCHAR(50),
  팩스번호 VARCHAR(50),
  휴대폰번호 VARCHAR(50),
  법인번호 VARCHAR(50),
  사업자번호 VARCHAR(50),
  사업자명 VARCHAR(100),
  대표자명 VARCHAR(100),
  업태 VARCHAR(100),
  종목 VARCHAR(100),
  담당자 VARCHAR(100),
  사업장우편번호 VARCHAR(20),
  주소1 VARCHAR(300),
  이메일주소 VARCHAR(200),
  우편물우편번호 VARCHAR(20),
  주소동 VARCHAR(300),
  은행 VARCHAR(100),
  계좌번호 VARCHAR(100),
  가상계좌은행 VARCHAR(100),
  가상계좌 VARCHAR(100),
  바로빌사업자 VARCHAR(50),
  바로빌아이디 VARCHAR(100),
  바로빌비밀번호 VARCHAR(200),
  연동개시일자 VARCHAR(10),
  email VARCHAR(200)
);

-- Shipper accounts: one id for the whole service. The password is a salted hash, empty until the
-- account's first sign-in sets one.
CREATE TABLE IF NOT EXISTS 화주아이디 (
  화주아이디 VARCHAR(50) NOT NULL PRIMARY KEY,
  회사아이디 VARCHAR(50) NOT NULL DEFAULT '',
  거래처명 VARCHAR(100) NOT NULL DEFAULT '',
  화주비밀번호 VARCHAR(200),
  휴대폰 VARCHAR(50),
  전화번호 VARCHAR(50),
  등록일시 VARCHAR(19) DEFAULT (substr(CAST(CURRENT_TIMESTAMP AS TEXT), 1, 19))
);
CREATE INDEX IF NOT EXISTS ix_화주아이디_회사 ON 화주아이디 (회사아이디, 거래처명);

-- The sign-in writes the password through this name; it is the same rows, so the next sign-in reads
-- the new password from 화주아이디 (PostgreSQL updates a plain view by itself, SQLite through a trigger).
CREATE VIEW IF NOT EXISTS 화주로그인 AS
  SELECT 화주아이디, 회사아이디, 거래처명, 화주비밀번호, 휴대폰, 전화번호, 등록일시 FROM 화주아이디;

-- Private notices of the service to member companies, and which company has read which.
CREATE TABLE IF NOT EXISTS NOTICE_PRIVATE (
  INO IDENTITY_PK,
  SENDERID VARCHAR(50) NOT NULL DEFAULT '',
  EDAY VARCHAR(10) NOT NULL DEFAULT '',
  EDAY2 VARCHAR(10) NOT NULL DEFAULT '',
  TITLE VARCHAR(300) NOT NULL DEFAULT '',
  CONT TEXT,
  SHOW INTEGER NOT NULL DEFAULT 1
);
CREATE VIEW IF NOT EXISTS vw_notice_private AS
  SELECT INO, SENDERID, EDAY, EDAY2, TITLE, CONT, SHOW FROM NOTICE_PRIVATE;
CREATE TABLE IF NOT EXISTS NOTICE_PRIVATE_READ (
  PHONEID VARCHAR(50) NOT NULL,
  INO BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_notice_private_read ON NOTICE_PRIVATE_READ (PHONEID, INO);
