-- The places a company added to the origin and destination picker, and the picker's view: the base
-- regions (COMPID empty) with every company's own places under their COMPID. 검색어 runs province,
-- city and place together; Seoul is searched by its full name.
CREATE TABLE IF NOT EXISTS 발지착지사용자 (
  COMPID VARCHAR(50) NOT NULL DEFAULT '',
  SIDO VARCHAR(20) NOT NULL DEFAULT '',
  GUGUN VARCHAR(100) NOT NULL DEFAULT '',
  DONG VARCHAR(100) NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_발지착지사용자 ON 발지착지사용자 (COMPID, SIDO, GUGUN, DONG);

CREATE VIEW IF NOT EXISTS vw_발지착지정보 AS
  SELECT CAST('' AS VARCHAR(50)) AS COMPID, SIDO, GUGUN, DONG,
         (CASE WHEN SIDO = '서울' THEN '서울특별시' ELSE SIDO END) || GUGUN || DONG AS 검색어
  FROM 우편주소 WHERE 삭제가능 = 0
  UNION ALL
  SELECT COMPID, SIDO, GUGUN, DONG,
         (CASE WHEN SIDO = '서울' THEN '서울특별시' ELSE SIDO END) || GUGUN || DONG AS 검색어
  FROM 발지착지사용자;
