-- What a dispatch save still has to write after its record's commit: the vehicle's row (종류 0), the rate
-- (1) or the central member vehicle (2). Each row goes in with its record, in the record's transaction, and
-- the statement that writes the follow-up removes it: a follow-up outlives the program that saved, and the
-- next save or start of any workstation of the company writes it. 열쇠 names the row it writes, 내용 holds
-- the saved fields, 이전 what the row held when the record was saved (NULL: no row then), so that a
-- follow-up never writes over a value written after its save; 단말 is the saving workstation.
CREATE TABLE IF NOT EXISTS 배차후속 (
  일련번호 IDENTITY_PK,
  종류 INTEGER NOT NULL,
  열쇠 VARCHAR(1000) NOT NULL,
  내용 TEXT NOT NULL,
  이전 TEXT,
  회사아이디 VARCHAR(50) NOT NULL DEFAULT '',
  단말 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_배차후속_열쇠 ON 배차후속 (종류, 열쇠);
