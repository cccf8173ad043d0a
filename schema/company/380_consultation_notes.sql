-- Consultation notes on the company's member drivers: 일련번호 is the member's phone number (the key of
-- the central 차량관리), 순서 the note's number within the member (one more than the highest when it is
-- written; the key refuses a number another workstation took first). 입력일자 is 'yyyy-mm-dd'.
CREATE TABLE IF NOT EXISTS 화물정보_상담 (
  일련번호 VARCHAR(50) NOT NULL,
  순서 INTEGER NOT NULL,
  입력일자 VARCHAR(10) NOT NULL DEFAULT '',
  입력자 VARCHAR(100) NOT NULL DEFAULT '',
  상담내용 TEXT,
  PRIMARY KEY (일련번호, 순서)
);
