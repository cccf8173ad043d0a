-- The program writes the installation date from its own clock; SQLite's clock (UTC) is not a default.
-- SQLite cannot drop a default, so the table is rebuilt.
CREATE TABLE 거래처정보_new (
  거래처명 VARCHAR(100) NOT NULL PRIMARY KEY,
  전화번호 VARCHAR(50),
  팩스번호 VARCHAR(50),
  휴대폰번호 VARCHAR(50),
  상차지 VARCHAR(300),
  품목 VARCHAR(100),
  사업자번호 VARCHAR(50),
  사업자명 VARCHAR(100),
  대표자명 VARCHAR(100),
  업태 VARCHAR(100),
  종목 VARCHAR(100),
  법인번호 VARCHAR(50),
  운송구분 INTEGER DEFAULT 0,
  거래처구분 INTEGER DEFAULT 0,
  사업장우편번호 VARCHAR(20),
  사업장주소1 VARCHAR(300),
  이메일주소 VARCHAR(200),
  담당자명 VARCHAR(100),
  배차담당자 VARCHAR(100),
  부가세사용 INTEGER DEFAULT 1,
  은행명 VARCHAR(100),
  예금주 VARCHAR(100),
  계좌번호 VARCHAR(100),
  계약시작 VARCHAR(10),
  계약종료 VARCHAR(10),
  메모 TEXT,
  화주사용여부 INTEGER DEFAULT 0,
  화주아이디 VARCHAR(50),
  화주비밀번호 VARCHAR(200),
  설치일자 VARCHAR(10),
  사업장주소2 VARCHAR(300)
);
INSERT INTO 거래처정보_new (거래처명, 전화번호, 팩스번호, 휴대폰번호, 상차지, 품목, 사업자번호, 사업자명, 대표자명, 업태,
    종목, 법인번호, 운송구분, 거래처구분, 사업장우편번호, 사업장주소1, 이메일주소, 담당자명, 배차담당자, 부가세사용, 은행명,
    예금주, 계좌번호, 계약시작, 계약종료, 메모, 화주사용여부, 화주아이디, 화주비밀번호, 설치일자, 사업장주소2)
  SELECT 거래처명, 전화번호, 팩스번호, 휴대폰번호, 상차지, 품목, 사업자번호, 사업자명, 대표자명, 업태,
    종목, 법인번호, 운송구분, 거래처구분, 사업장우편번호, 사업장주소1, 이메일주소, 담당자명, 배차담당자, 부가세사용, 은행명,
    예금주, 계좌번호, 계약시작, 계약종료, 메모, 화주사용여부, 화주아이디, 화주비밀번호, 설치일자, 사업장주소2 FROM 거래처정보;
DROP TABLE 거래처정보;
ALTER TABLE 거래처정보_new RENAME TO 거래처정보;
