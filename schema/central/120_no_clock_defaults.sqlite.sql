-- The program writes the registration time from its own clock; SQLite's clock (UTC) is not a default.
-- SQLite cannot drop a default, so the table is rebuilt; the view and its trigger over it are made again.
DROP VIEW IF EXISTS 화주로그인;
CREATE TABLE 화주아이디_new (
  화주아이디 VARCHAR(50) NOT NULL PRIMARY KEY,
  회사아이디 VARCHAR(50) NOT NULL DEFAULT '',
  거래처명 VARCHAR(100) NOT NULL DEFAULT '',
  화주비밀번호 VARCHAR(200),
  휴대폰 VARCHAR(50),
  전화번호 VARCHAR(50),
  등록일시 VARCHAR(19)
);
INSERT INTO 화주아이디_new (화주아이디, 회사아이디, 거래처명, 화주비밀번호, 휴대폰, 전화번호, 등록일시)
  SELECT 화주아이디, 회사아이디, 거래처명, 화주비밀번호, 휴대폰, 전화번호, 등록일시 FROM 화주아이디;
DROP TABLE 화주아이디;
ALTER TABLE 화주아이디_new RENAME TO 화주아이디;
CREATE INDEX IF NOT EXISTS ix_화주아이디_회사 ON 화주아이디 (회사아이디, 거래처명);
CREATE VIEW 화주로그인 AS
  SELECT 화주아이디, 회사아이디, 거래처명, 화주비밀번호, 휴대폰, 전화번호, 등록일시 FROM 화주아이디;
CREATE TRIGGER 화주로그인_수정 INSTEAD OF UPDATE ON 화주로그인
BEGIN
  UPDATE 화주아이디
     SET 화주비밀번호 = NEW.화주비밀번호, 회사아이디 = NEW.회사아이디, 거래처명 = NEW.거래처명,
         휴대폰 = NEW.휴대폰, 전화번호 = NEW.전화번호
   WHERE 화주아이디 = OLD.화주아이디;
END;
