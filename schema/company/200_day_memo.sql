-- The memo of the daily dispatch report: one row per day.
CREATE TABLE IF NOT EXISTS 하루메모 (
  날짜 VARCHAR(10) NOT NULL PRIMARY KEY,
  메모 TEXT
);
