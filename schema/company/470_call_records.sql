-- The received calls of the caller-id list: one row per call under the key the caller-id source gives
-- it. 수신시각 is 'yyyy-mm-dd hh:mm:ss' (its first 10 characters are the day); 발신번호 is the number as
-- shown; 수신번호 may hold several numbers separated by ";". 결과 is 0 for a call registered by hand.
CREATE TABLE IF NOT EXISTS cid번호리스트 (
  일련번호 VARCHAR(50) NOT NULL PRIMARY KEY,
  수신시각 VARCHAR(19) NOT NULL DEFAULT '',
  발신번호 VARCHAR(50) NOT NULL DEFAULT '',
  수신번호 VARCHAR(200) NOT NULL DEFAULT '',
  업체명 VARCHAR(100),
  담당자 VARCHAR(100),
  메모 TEXT,
  결과 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_cid번호리스트_수신시각 ON cid번호리스트 (수신시각);
