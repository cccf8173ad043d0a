-- The money row of the settlement that holds each side of a dispatch record (transport status), apart
-- from the record's own receipt and payment rows that the entry panel keeps in 입금일련번호/출금일련번호.
-- A side is settled while its number names a row; one row is named by every record its batch settled.
ALTER TABLE 배차일보 ADD COLUMN 입금결제번호 BIGINT;
ALTER TABLE 배차일보 ADD COLUMN 출금결제번호 BIGINT;
CREATE INDEX IF NOT EXISTS ix_배차일보_입금결제번호 ON 배차일보 (입금결제번호);
CREATE INDEX IF NOT EXISTS ix_배차일보_출금결제번호 ON 배차일보 (출금결제번호);

-- Records settled before: a settled side carried its settlement date and the settlement's row as link.
UPDATE 배차일보 SET 입금결제번호 = 입금일련번호
 WHERE 완결여부 = 1 AND length(trim(coalesce(입금일, ''))) = 10 AND 입금일련번호 IS NOT NULL;
UPDATE 배차일보 SET 출금결제번호 = 출금일련번호
 WHERE 완결여부 = 1 AND length(trim(coalesce(출금일, ''))) = 10 AND 출금일련번호 IS NOT NULL;

-- The transport view lists every column of the records on both engines.
DROP VIEW IF EXISTS vw_배차일보;
CREATE VIEW vw_배차일보 AS
SELECT a.*, coalesce(v.차량구분, 1) AS 차량구분
FROM 배차일보 a
LEFT JOIN 차량정보 v ON v.차량번호 = a.차량번호;
