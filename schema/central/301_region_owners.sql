-- Which company added a user place of the region table: the regions serve every company, and a user
-- deletes only the places that the own company added.
CREATE TABLE IF NOT EXISTS 우편주소등록 (
  SIDO VARCHAR(20) NOT NULL DEFAULT '',
  GUGUN VARCHAR(100) NOT NULL DEFAULT '',
  DONG VARCHAR(100) NOT NULL DEFAULT '',
  회사아이디 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_우편주소등록_이름 ON 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디);

-- The cargo links of orders as the service keeps them (SENDERID the company, SID the order's number,
-- CSID the linked cargo row, 배차전표 the linked vehicle dispatch number).
CREATE TABLE IF NOT EXISTS CARGO_INFO_ZUK (
  SENDERID VARCHAR(50) NOT NULL DEFAULT '',
  SID BIGINT NOT NULL DEFAULT 0,
  PHONEID VARCHAR(50),
  CSID BIGINT NOT NULL DEFAULT 0,
  배차전표 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_cargo_info_zuk ON CARGO_INFO_ZUK (SENDERID, SID);
CREATE TABLE IF NOT EXISTS CARGO_INFO (
  SID BIGINT NOT NULL PRIMARY KEY
);
