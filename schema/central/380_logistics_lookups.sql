-- The vehicle types and tonnage classes the service offers for its member vehicles, in the order of
-- 번호. The service fills them; the program only reads them (the member screen lists the tonnages above
-- 번호 1).
CREATE TABLE IF NOT EXISTS 물류차종 (
  번호 INTEGER NOT NULL DEFAULT 0,
  차종 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS 물류톤수 (
  번호 INTEGER NOT NULL DEFAULT 0,
  톤수 VARCHAR(50) NOT NULL DEFAULT ''
);
