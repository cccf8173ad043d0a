-- The broker's own vehicles, registered (차량구분 0) and other (1); the vehicle number is the key and
-- the vehicle's name in the dispatch and money records. 운송구분: 0 직영, 1 위수탁. 주소번 is the
-- business address the vehicle screen keeps; 주소1/주소2 are read by the consignment receipt but
-- written by no screen. 설치일자 ('yyyy-mm-dd') is the day the row was entered, written by the
-- inserting program from its own clock.
CREATE TABLE IF NOT EXISTS 차량정보 (
  차량번호 VARCHAR(50) NOT NULL PRIMARY KEY,
  기사명 VARCHAR(100),
  전화번호 VARCHAR(50),
  톤수 VARCHAR(50),
  차종 VARCHAR(50),
  주민번호 VARCHAR(20),
  사업자번호 VARCHAR(50),
  사업자명 VARCHAR(100),
  대표자명 VARCHAR(100),
  업태 VARCHAR(100),
  종목 VARCHAR(100),
  차고지 VARCHAR(100),
  운송구분 INTEGER NOT NULL DEFAULT 0,
  차량구분 INTEGER NOT NULL DEFAULT 0,
  사업장우편번호 VARCHAR(20),
  주소번 VARCHAR(300),
  이메일주소 VARCHAR(200),
  은행명 VARCHAR(100),
  예금주 VARCHAR(100),
  계좌번호 VARCHAR(100),
  경리담당자 VARCHAR(100),
  차량담당자 VARCHAR(100),
  위수탁시작 VARCHAR(10),
  위수탁종료 VARCHAR(10),
  메모 TEXT,
  부가세사용 INTEGER NOT NULL DEFAULT 0,
  설치일자 VARCHAR(10),
  주소1 VARCHAR(300),
  주소2 VARCHAR(300)
);
CREATE INDEX IF NOT EXISTS ix_차량정보_차량구분 ON 차량정보 (차량구분, 차량번호);
