-- The order intake log's memo: one row per day and author.
CREATE TABLE IF NOT EXISTS 화주하루메모 (
  날짜 VARCHAR(10) NOT NULL,
  작성자 VARCHAR(50) NOT NULL,
  메모 TEXT,
  PRIMARY KEY (날짜, 작성자)
);
-- The last number handed out to the intake records of a date.
CREATE TABLE IF NOT EXISTS 화주배차일보번호 (
  날짜 VARCHAR(10) NOT NULL PRIMARY KEY,
  마지막번호 BIGINT NOT NULL DEFAULT 0
);
