-- The text messages received on the company's numbers, one row per message under the key the
-- caller-id service gives it. 수신시각 is 'yyyy-mm-dd hh:mm' (its first 10, 7 and 4 characters are the
-- day, month and year); 구분 is the direction ('수신'); 결과 is '발신', '수신', '실패' or '부재중'.
-- 수신번호 joins the address book (cid사용자리스트).
CREATE TABLE IF NOT EXISTS sms수발신내역 (
  일련번호 VARCHAR(100) NOT NULL PRIMARY KEY,
  수신시각 VARCHAR(19) NOT NULL DEFAULT '',
  구분 VARCHAR(10) NOT NULL DEFAULT '',
  발신번호 VARCHAR(50) NOT NULL DEFAULT '',
  수신번호 VARCHAR(50) NOT NULL DEFAULT '',
  문자내용 TEXT,
  메모 TEXT,
  결과 VARCHAR(10)
);
CREATE INDEX IF NOT EXISTS ix_sms수발신내역_수신시각 ON sms수발신내역 (수신시각);
CREATE INDEX IF NOT EXISTS ix_sms수발신내역_수신번호 ON sms수발신내역 (수신번호);
-- The message templates of the caller-id console, in the order they were stored.
CREATE TABLE IF NOT EXISTS 문자서식함 (
  일련번호 IDENTITY_PK,
  문자내용 TEXT NOT NULL DEFAULT ''
);
