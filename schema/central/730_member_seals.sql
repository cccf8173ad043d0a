-- The service's members with the file name of each one's registered seal picture ("stamp." and the
-- extension; NULL when none). The rows are kept by the service; the seal window writes 도장이미지.
CREATE TABLE IF NOT EXISTS 회원정보 (
  아이디 VARCHAR(50) NOT NULL PRIMARY KEY,
  도장이미지 VARCHAR(20)
);
