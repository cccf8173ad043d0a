-- The caller-id address book: a known number (digits only, no "-" or ")") and its owner. 구분 is
-- '주선사' for a client or other business, '차량' for a vehicle, whose 업체명 is then the vehicle
-- number. One number may stand for several owners, so there is no unique key; the remaining columns
-- are the console's contact card.
CREATE TABLE IF NOT EXISTS cid사용자리스트 (
  수신번호 VARCHAR(50) NOT NULL DEFAULT '',
  구분 VARCHAR(20),
  업체명 VARCHAR(100),
  담당자 VARCHAR(100),
  메모 TEXT,
  차량번호 VARCHAR(50),
  차종 VARCHAR(50),
  톤수 VARCHAR(50),
  활동상태 VARCHAR(20),
  차고지 VARCHAR(100),
  주소 VARCHAR(300),
  우편번호 VARCHAR(20),
  이메일 VARCHAR(200),
  추천 VARCHAR(100),
  만난상황 TEXT
);
CREATE INDEX IF NOT EXISTS ix_cid사용자리스트_수신번호 ON cid사용자리스트 (수신번호, 업체명);
CREATE INDEX IF NOT EXISTS ix_cid사용자리스트_업체명 ON cid사용자리스트 (업체명, 구분);
